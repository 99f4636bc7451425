using System.Runtime.CompilerServices;

namespace GAME
{
    // The host's late-bound call table as game code reaches it: a row by class key and method key,
    // run with the instance and the arguments by position. False, with no result, for a pair
    // without a row and for a row that failed (the host logs the failure).
    public static class InterClassHelper
    {
        public static bool RunMethod(string r_class_name, string r_method_name, object r_instance, object[] r_params,
                                     out object r_result)
        {
            object[] answer = Run(r_class_name ?? "", r_method_name ?? "", r_instance, r_params);
            r_result = answer == null ? null : answer[0];
            return answer != null;
        }

        // null for a miss, else the result in a one-element array.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern object[] Run(string r_class_name, string r_method_name, object r_instance, object[] r_params);
    }
}
