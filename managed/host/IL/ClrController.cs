using System;
using System.Runtime.CompilerServices;

namespace IL
{
    // The script host's controller as game code reaches it: the update assembly's types by name,
    // and the release of the images the assembly was loaded from. Main thread only.
    public static class ClrController
    {
        // The loaded update assembly's type of that full name; null when it has none.
        public static Type GetIType(string r_className) { return r_className == null ? null : IType(r_className); }

        // Lets go of the assembly's image and symbols; what was loaded stays loaded.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Release();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern Type IType(string r_className);
    }
}
