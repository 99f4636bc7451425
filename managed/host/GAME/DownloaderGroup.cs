using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // A list of blocks (whole files or byte ranges) downloaded by the host on the main thread with
    // a bounded number of requests at once (5 unless set). Unknown lengths are probed first;
    // progress is the fraction of all bytes; one failed block, or no byte for longer than the
    // token's time-out, fails the group. Add, SetConcurrent and Clear throw while it runs. The
    // callbacks are not guarded.
    public class DownloaderGroup
    {
        public sealed class Token : RURIZODEVU.Disposable
        {
            internal readonly long handle;

            public Token() { handle = TokenCreate(); }

            ~Token() { Release(handle); }

            public bool cancel { get { return TokenGetCancel(handle); } set { TokenSetCancel(handle, value); } }

            // The stall limit in seconds; 0 or less: no stall check.
            public float timeOut { get { return TokenGetTimeOut(handle); } set { TokenSetTimeOut(handle, value); } }

            public void Cancel() { cancel = true; }
            public void SetTimeOut(float r_timeOut) { timeOut = r_timeOut; }
        }

        // One file, or a byte range of one; length 0 is probed when the group starts.
        public sealed class Block : RURIZODEVU.Disposable, IDownloader, IDownloaderBlock, IDownloaderListener
        {
            internal readonly long handle;

            public Block() : this("", "", 0UL, null) {}
            public Block(string r_url, string r_save_path) : this(r_url, r_save_path, 0UL, null) {}
            public Block(string r_url, string r_save_path, ulong r_length) : this(r_url, r_save_path, r_length, null) {}

            public Block(string r_url, string r_save_path, ulong r_length, object r_arg)
            {
                handle = BlockCreate(r_url, r_save_path, r_length);
                arg = r_arg;
            }

            ~Block() { Release(handle); }

            public string url { get { return BlockGetUrl(handle); } set { BlockSetUrl(handle, value); } }
            public string savePath { get { return BlockGetSavePath(handle); } set { BlockSetSavePath(handle, value); } }
            public ulong length { get { return BlockGetLength(handle); } set { BlockSetLength(handle, value); } }
            // The caller's own value.
            public object arg { get; set; }

            // "url={0}, savePath={1}, length={2}"
            public override string ToString() { return BlockToString(handle); }

            public float time_out { get { return 0f; } }
            ulong IDownloaderBlock.start_pos { get { return BlockGetStartPos(handle); } }
            ulong IDownloaderBlock.end_pos { get { return BlockGetEndPos(handle); } }
            bool IDownloaderBlock.use_block { get { return BlockGetUseBlock(handle); } }

            void IDownloaderListener.OnUpdate(float r_process) { BlockOnUpdate(handle, r_process); }
            void IDownloaderListener.OnComplete(string r_exception) { BlockOnComplete(handle, r_exception); }
            bool IDownloaderListener.OnCancel() { return BlockOnCancel(handle); }
        }

        readonly long m_handle;
        readonly Token m_token;
        // The managed faces of the host's blocks, in the same order.
        readonly List<Block> m_blocks = new List<Block>();

        public DownloaderGroup() : this(null) {}

        public DownloaderGroup(Token r_token)
        {
            m_token = r_token ?? new Token();
            m_handle = Create(m_token.handle);
        }

        ~DownloaderGroup() { Release(m_handle); }

        public Action<DownloaderGroup, float> onUpdate { get; set; }
        public Action<DownloaderGroup, Block> onCompleteBlock { get; set; }
        public Action<DownloaderGroup, Exception> onCompleteAll { get; set; }

        public Token token { get { return m_token; } }
        public List<Block> blocks { get { return new List<Block>(m_blocks); } }

        public DownloaderGroup Add(Block r_block)
        {
            if (r_block == null) return Add(new Block[0]);
            AddBlock(m_handle, r_block.handle);
            m_blocks.Add(r_block);
            return this;
        }

        public DownloaderGroup Add(string r_url, string r_save_path) { return Add(r_url, r_save_path, 0UL, null); }
        public DownloaderGroup Add(string r_url, string r_save_path, ulong r_length)
        {
            return Add(r_url, r_save_path, r_length, null);
        }

        public DownloaderGroup Add(string r_url, string r_save_path, ulong r_length, object r_arg)
        {
            ThrowIfRunningAdd();
            return Add(new Block(r_url, r_save_path, r_length, r_arg));
        }

        // Null entries and a null sequence are skipped.
        public DownloaderGroup Add(IEnumerable<Block> r_blocks)
        {
            ThrowIfRunningAdd();
            if (r_blocks == null) return this;
            foreach (Block block in r_blocks)
                if (block != null) Add(block);
            return this;
        }

        public DownloaderGroup SetConcurrent(uint r_concurrent)
        {
            SetConcurrent(m_handle, r_concurrent);
            return this;
        }

        public void Clear()
        {
            Clear(m_handle);
            m_blocks.Clear();
        }

        // The total of all lengths, probing the blocks of length 0 (which keep what they got).
        public Task<ulong> GetLengthAsync()
        {
            HostTask<ulong> source = new HostTask<ulong>();
            GetLength(m_handle, source.Complete);
            return source.task;
        }

        public void Start() { Start(m_handle, OnHostUpdate, OnHostCompleteBlock, OnHostCompleteAll); }

        void ThrowIfRunningAdd() { AddBlock(m_handle, 0L); }

        void OnHostUpdate(float r_process)
        {
            Action<DownloaderGroup, float> callback = onUpdate;
            if (callback != null) callback(this, r_process);
        }

        void OnHostCompleteBlock(int r_index)
        {
            Action<DownloaderGroup, Block> callback = onCompleteBlock;
            if (callback != null && r_index >= 0 && r_index < m_blocks.Count) callback(this, m_blocks[r_index]);
        }

        void OnHostCompleteAll(string r_error)
        {
            Action<DownloaderGroup, Exception> callback = onCompleteAll;
            if (callback != null) callback(this, HostError.Of(r_error));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern long Create(long r_token);

        // Any thread (finalizers): the host object goes on the main thread later.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long r_handle);

        // Block 0: only the check that the group is not running.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void AddBlock(long r_handle, long r_block);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetConcurrent(long r_handle, uint r_concurrent);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Clear(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void GetLength(long r_handle, Action<ulong> r_done);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Start(long r_handle, Action<float> r_onUpdate, Action<int> r_onCompleteBlock,
                                 Action<string> r_onCompleteAll);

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
        static extern long BlockCreate(string r_url, string r_savePath, ulong r_length);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string BlockGetUrl(long r_block);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void BlockSetUrl(long r_block, string r_url);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string BlockGetSavePath(long r_block);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void BlockSetSavePath(long r_block, string r_savePath);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern ulong BlockGetLength(long r_block);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void BlockSetLength(long r_block, ulong r_length);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string BlockToString(long r_block);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern ulong BlockGetStartPos(long r_block);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern ulong BlockGetEndPos(long r_block);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool BlockGetUseBlock(long r_block);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void BlockOnUpdate(long r_block, float r_process);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void BlockOnComplete(long r_block, string r_exception);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool BlockOnCancel(long r_block);
    }
}
