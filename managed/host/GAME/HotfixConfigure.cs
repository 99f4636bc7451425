using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // The game's named configuration texts, fetched from the server's "game_configs.cfg" under the
    // current asset-bundle folder. Main thread only.
    public static class HotfixConfigure
    {
        // The base address of the configs on the server.
        public static string url_download { get { return GetUrl(); } set { SetUrl(value ?? ""); } }

        // Fetches the configs again. The task completes on the main thread with null when they were
        // read, else with an exception saying what failed; a failed fetch keeps the last good
        // configs. A Reload while a fetch runs answers that fetch's outcome.
        public static Task<Exception> Reload()
        {
            HostTask<Exception> source = new HostTask<Exception>();
            Fetch(r_error => source.Complete(HostError.Of(r_error)));
            return source.task;
        }

        // The config text under that name; "" when there is none.
        public static string Get(string r_file_name) { return r_file_name == null ? "" : GetConfig(r_file_name); }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetUrl();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetUrl(string r_url);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Fetch(Action<string> r_done);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string GetConfig(string r_file_name);
    }
}
