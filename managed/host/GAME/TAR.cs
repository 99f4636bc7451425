using System;
using System.Runtime.CompilerServices;

namespace GAME
{
    // Extracts a TAR archive held in memory into a folder on the main thread, one entry per step
    // with a short pause between entries (the first before Untar returns). At the end the success
    // callback runs, on failure the error callback (each only when given). Main thread only.
    public static class TAR
    {
        public static void Untar(byte[] r_bytes, string r_pathDir, Action r_onSuccessCallback = null,
                                 Action r_onErrorCallback = null)
        {
            Extract(r_bytes, r_pathDir, r_onSuccessCallback, r_onErrorCallback);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Extract(byte[] r_bytes, string r_pathDir, Action r_onSuccessCallback, Action r_onErrorCallback);
    }
}
