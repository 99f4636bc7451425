using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // One remote file into one local file, run by the host on the main thread. With the token's
    // defaults it is one request; a token that allows parts (SetThreadMax above 0) has a file longer
    // than block_max fetched in byte ranges at once and merged in order. The outcome is an exception
    // (null on success) for onComplete and for the task of StartAsync; progress runs from 0 to 1.
    // The callbacks are not guarded: what they throw ends the download with its message.
    public sealed class Downloader : IDownloader, IDownloaderListener
    {
        // Options and cancellation, shared by the host's downloader while it runs.
        public sealed class Token : RURIZODEVU.Disposable
        {
            internal readonly long handle;

            public Token() { handle = TokenCreate(); }

            ~Token() { Release(handle); }

            public bool cancel { get { return TokenGetCancel(handle); } set { TokenSetCancel(handle, value); } }

            // Stall limit in seconds of the single request, and of the parts' group.
            public float timeOut { get { return TokenGetTimeOut(handle); } set { TokenSetTimeOut(handle, value); } }

            // The caller's own value.
            public object arg { get; set; }

            internal ulong block_max { get { return TokenGetBlockMax(handle); } }
            internal uint thread_max { get { return TokenGetThreadMax(handle); } }

            public void Cancel() { cancel = true; }
            public void SetTimeOut(float r_timeOut) { timeOut = r_timeOut; }
            public void SetBlockMax(ulong r_block_max) { TokenSetBlockMax(handle, r_block_max); }
            // 0: never split.
            public void SetThreadMax(uint r_thread_max) { TokenSetThreadMax(handle, r_thread_max); }
        }

        readonly long m_handle;
        readonly Token m_token;
        readonly string m_url;
        readonly string m_savePath;

        public Downloader(string r_url, string r_save_path) : this(r_url, r_save_path, null) {}

        // A null token: a new default one.
        public Downloader(string r_url, string r_save_path, Token r_token)
        {
            m_url = r_url ?? "";
            m_savePath = r_save_path ?? "";
            m_token = r_token ?? new Token();
            m_handle = Create(m_url, m_savePath, m_token.handle);
        }

        ~Downloader() { Release(m_handle); }

        public Action<Downloader, Exception> onComplete { get; set; }
        public Action<Downloader, float> onUpdate { get; set; }

        public string url { get { return m_url; } }
        public string savePath { get { return m_savePath; } }
        public Token token { get { return m_token; } }
        public float time_out { get { return m_token.timeOut; } }

        // While a download runs: a task already holding the exception "下载已开始". A routine
        // awaiting it on the main thread resumes inside the download's completion.
        public Task<Exception> StartAsync()
        {
            HostTask<Exception> source = new HostTask<Exception>();
            StartAsync(m_handle, OnHostUpdate, OnHostComplete, r_error => source.Complete(HostError.Of(r_error)));
            return source.task;
        }

        public void Start() { Start(m_handle, OnHostUpdate, OnHostComplete); }

        // The remote length, 0 when it was not learnt.
        public Task<ulong> GetLengthAsync()
        {
            HostTask<ulong> source = new HostTask<ulong>();
            GetLength(m_handle, source.Complete);
            return source.task;
        }

        void IDownloaderListener.OnUpdate(float r_process) { OnHostUpdate(r_process); }
        void IDownloaderListener.OnComplete(string r_exception) { OnHostComplete(r_exception); }
        bool IDownloaderListener.OnCancel() { return m_token.cancel; }

        void OnHostUpdate(float r_process)
        {
            Action<Downloader, float> callback = onUpdate;
            if (callback != null) callback(this, r_process);
        }

        void OnHostComplete(string r_error)
        {
            Action<Downloader, Exception> callback = onComplete;
            if (callback != null) callback(this, HostError.Of(r_error));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long Create(string r_url, string r_savePath, long r_token);

        // Any thread (finalizers): the host object goes on the main thread later.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Start(long r_handle, Action<float> r_onUpdate, Action<string> r_onComplete);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void StartAsync(long r_handle, Action<float> r_onUpdate, Action<string> r_onComplete,
                                      Action<string> r_done);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetLength(long r_handle, Action<ulong> r_done);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long TokenCreate();

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool TokenGetCancel(long r_token);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void TokenSetCancel(long r_token, bool r_cancel);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float TokenGetTimeOut(long r_token);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void TokenSetTimeOut(long r_token, float r_timeOut);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern ulong TokenGetBlockMax(long r_token);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void TokenSetBlockMax(long r_token, ulong r_block_max);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern uint TokenGetThreadMax(long r_token);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void TokenSetThreadMax(long r_token, uint r_thread_max);
    }
}
