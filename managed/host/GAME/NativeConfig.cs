using System.Runtime.CompilerServices;

namespace GAME
{
    // The build configuration as game code reads it: where the seed lies, the content and app
    // versions, the server folder and prefix, the symbol switch. Every face reads the host's one
    // configuration, read once at its first use (on the main thread). The seed key is the host's
    // alone and has no getter here.
    public sealed class NativeConfig
    {
        static NativeConfig s_instance;

        public NativeConfig() {}

        public static NativeConfig instance
        {
            get
            {
                if (s_instance == null) s_instance = new NativeConfig();
                return s_instance;
            }
        }

        // Whether the build runs in test mode; asked anew on every call.
        public static bool IsTestMode() { return TestMode(); }

        public string seedUrl { get { return Text(0); } }
        public string seedName { get { return Text(1); } }
        public string scheme { get { return Text(2); } }
        public string versionType { get { return Text(3); } }
        public string apkVersion { get { return Text(4); } }
        public string assetbundleFolder { get { return Text(5); } }
        public string prefix { get { return Text(6); } }
        public int version { get { return Number(0); } }
        public int apkBuildNumber { get { return Number(1); } }
        public bool usePdb { get { return UsePdb(); } }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool TestMode();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Text(int r_field);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int Number(int r_field);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool UsePdb();
    }
}
