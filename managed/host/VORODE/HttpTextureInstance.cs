using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using Engine;

namespace VORODE
{
    // Remote images as textures, run by the host on the main thread: loaded images stay in memory
    // for the run, concurrent requests for one address share one load (the first request's time
    // limit and retry choice hold), the raw bytes are cached on disk under "pic", and the web is
    // asked again every 500 ms while retries are wanted and the application has not quit. No image
    // gives null. r_timeOut in whole seconds (below 1: none).
    public static class HttpTextureInstance
    {
        // Set at quit: no further web attempts.
        public static bool abort { get { return GetAbort(); } set { SetAbort(value); } }

        // A routine awaiting it on the main thread resumes inside the load's completion; an image
        // already in memory completes it before GetTexture returns.
        public static Task<Texture2D> GetTexture(string r_url, int r_timeOut, bool r_repeatWhenFail)
        {
            HostTask<Texture2D> source = new HostTask<Texture2D>();
            Load(r_url, r_timeOut, r_repeatWhenFail, (r_handle, r_width, r_height) =>
                     source.Complete(Texture2D.FromHost(r_handle, r_width, r_height)));
            return source.task;
        }

        // The callback is guarded: what it throws is logged and the other waiters still run.
        public static void GetTexture(string r_url, int r_timeOut, Action<Texture2D> r_callback, bool r_repeatWhenFail)
        {
            Load(r_url, r_timeOut, r_repeatWhenFail, (r_handle, r_width, r_height) =>
            {
                Texture2D texture = Texture2D.FromHost(r_handle, r_width, r_height);
                if (r_callback != null) r_callback(texture);
            });
        }

        public static string GetPicDirectoryFullName() { return PicDirectory(); }

        // The cache file of an address: the MD5 text of the address under the "pic" folder.
        public static string GetPicFullName(string r_url) { return PicFile(r_url); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Load(string r_url, int r_timeOut, bool r_repeatWhenFail, Action<long, int, int> r_done);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetAbort();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetAbort(bool r_abort);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string PicDirectory();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string PicFile(string r_url);
    }
}
