using System.Runtime.CompilerServices;

namespace VORODE
{
    // The storage root under which every persistent file of the host lives. The host fixes it at
    // start-up, before interpreted code runs; any thread may read it.
    public static class PathController
    {
        // The storage root; the empty text until the host has fixed it.
        public static string persistentDataPath { get { return PersistentDataPath(); } }

        // The app's package identifier, or "app.<platform>.<version type>" when the platform gives
        // none. Main thread (it reads the build configuration).
        public static string identifier { get { return Identifier(); } }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string PersistentDataPath();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Identifier();
    }
}
