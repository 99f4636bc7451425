using System.Runtime.CompilerServices;

namespace RURIZODEVU
{
    // The host's time-stamped log. Interpreted code reaches the host's own Log through internal
    // calls; every extern here must have its row in the host's internal-call table (a test checks
    // the two against each other).
    public static class Log
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Info(string r_str);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Error(string r_str);
    }
}
