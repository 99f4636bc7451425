using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAMEPLATFORM
{
    // A native alert dialog, built by name and shown by the host, one at a time. The task completes
    // with the button pressed; without a dialog implementation, or while another dialog is open, it
    // completes at once with POSITION.
    public sealed partial class AlertDialog
    {
        // The button that closed a native dialog.
        public enum Result
        {
            POSITION = 0,
            NEGATIVE = 1,
            NEUTRA = 2,
        }

        readonly long m_handle;

        AlertDialog() { m_handle = NewBuilder(); }

        ~AlertDialog() { Release(m_handle); }

        public static AlertDialog Create() { return new AlertDialog(); }

        public AlertDialog Title(string r_title) { Set(m_handle, "title", r_title ?? ""); return this; }
        public AlertDialog Caption(string r_caption) { Set(m_handle, "caption", r_caption ?? ""); return this; }
        public AlertDialog Positive(string r_caption) { Set(m_handle, "positive", r_caption ?? ""); return this; }
        public AlertDialog Negative(string r_caption) { Set(m_handle, "negative", r_caption ?? ""); return this; }
        public AlertDialog Neutra(string r_caption) { Set(m_handle, "neutra", r_caption ?? ""); return this; }

        public Task<Result> Show()
        {
            HostTask<Result> source = new HostTask<Result>();
            Show(m_handle, r_result => source.Complete((Result)r_result));
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long NewBuilder();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Set(long r_handle, string r_key, string r_text);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Show(long r_handle, Action<int> r_done);
    }
}
