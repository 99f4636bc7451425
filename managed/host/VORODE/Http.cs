using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using Engine;

namespace VORODE
{
    // HTTP requests: a GET, or a POST of the form when one is given. Completion runs on the main
    // thread in the frame after the host's client finished the request; failures come as a result
    // with an error, never as exceptions. Main thread only.
    public static class Http
    {
        // Master switch of request logging; off, requests log only in test mode.
        public static bool log { get { return GetLog(); } set { SetLog(value); } }

        // Off: every request gets a certificate handler of its own.
        public static bool enableCertificate
        {
            get { return GetEnableCertificate(); }
            set { SetEnableCertificate(value); }
        }

        // r_timeOut in milliseconds; r_param comes back untouched in the result.
        public static void Request(string r_url, WebForm r_form, Action<HttpResult> r_callback, int r_timeOut = 6000,
                                   bool r_log = false, object r_param = null)
        {
            Action<string, string, long, string> done = null;
            if (r_callback != null) done = (url, error, code, reply) => r_callback(Result(url, error, code, reply, r_param));
            Send(r_url, r_form == null ? null : r_form.Fields(), done, r_timeOut, r_log);
        }

        // Completes with the result, never with a failure or a cancellation; a request still in
        // flight when the application quits never completes. A routine awaiting it on the main
        // thread resumes inside the request's completion.
        public static Task<HttpResult> RequestTask(string r_url, WebForm r_form, int r_timeOut = 6000, bool r_log = false,
                                                   object r_param = null)
        {
            HostTask<HttpResult> source = new HostTask<HttpResult>();
            SendTask(r_url, r_form == null ? null : r_form.Fields(),
                     (url, error, code, reply) => source.Complete(Result(url, error, code, reply, r_param)), r_timeOut,
                     r_log);
            return source.task;
        }

        // A remote image (HttpTextureInstance): r_timeOut in whole seconds; null when none could be had.
        public static Task<Texture2D> GetTexture(string r_url, int r_timeOut = 3, bool r_repeatWhenFail = true)
        {
            return HttpTextureInstance.GetTexture(r_url, r_timeOut, r_repeatWhenFail);
        }

        public static void GetTexture(string r_url, Action<Texture2D> r_callback, int r_timeOut = 3,
                                      bool r_repeatWhenFail = true)
        {
            HttpTextureInstance.GetTexture(r_url, r_timeOut, r_callback, r_repeatWhenFail);
        }

        static HttpResult Result(string r_url, string r_error, long r_code, string r_reply, object r_param)
        {
            return new HttpResult { url = r_url, error = r_error, response_code = r_code, reply = r_reply, param = r_param };
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Send(string r_url, string[] r_form, Action<string, string, long, string> r_done, int r_timeOut,
                                bool r_log);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SendTask(string r_url, string[] r_form, Action<string, string, long, string> r_complete,
                                    int r_timeOut, bool r_log);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetLog();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLog(bool r_value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool GetEnableCertificate();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetEnableCertificate(bool r_value);
    }
}
