using System;
using System.Runtime.CompilerServices;

namespace VORODE
{
    // HTTP requests. The callback runs on the main thread in the frame after the host's client
    // finished the request; failures come as a result with an error, never as exceptions. Main
    // thread only.
    public static class Http
    {
        // A GET of r_url; r_timeOut in milliseconds.
        public static void Request(string r_url, Action<HttpResult> r_callback, int r_timeOut = 6000, bool r_log = false)
        {
            Action<string, string, long, string> done = null;
            if (r_callback != null)
            {
                done = (url, error, code, reply) =>
                    r_callback(new HttpResult { url = url, error = error, response_code = code, reply = reply });
            }
            Get(r_url, done, r_timeOut, r_log);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Get(string r_url, Action<string, string, long, string> r_done, int r_timeOut, bool r_log);
    }
}
