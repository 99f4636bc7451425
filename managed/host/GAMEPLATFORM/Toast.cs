using System.Runtime.CompilerServices;

namespace GAMEPLATFORM
{
    // A long native message; nothing is shown without a toast implementation.
    public static class Toast
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Show(string r_context);
    }
}
