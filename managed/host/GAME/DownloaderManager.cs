using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // The request runner of the download system, run by the host on the main thread. The object's
    // address, file, time limit and range are read when the transfer starts; its listener, when it
    // is one, is called on the main thread.
    public static class DownloaderManager
    {
        // GETs url straight into savePath (only the range when the object is a block asking for
        // one); the outcome goes to the object's IDownloaderListener, if it is one.
        public static void StartDownLoad(IDownloader r_downloader)
        {
            if (r_downloader == null) throw new ArgumentNullException("r_downloader");
            IDownloaderListener listener = r_downloader as IDownloaderListener;
            IDownloaderBlock block = r_downloader as IDownloaderBlock;
            bool useBlock = block != null && block.use_block;
            Start(r_downloader.url, r_downloader.savePath, r_downloader.time_out, useBlock,
                  useBlock ? block.start_pos : 0UL, useBlock ? block.end_pos : 0UL,
                  listener == null ? null : new Action<float>(listener.OnUpdate),
                  listener == null ? null : new Action<string>(listener.OnComplete),
                  listener == null ? null : new Func<bool>(listener.OnCancel));
        }

        // The remote length from a HEAD request's "Content-Length"; 0 when none was learnt. A
        // routine awaiting it on the main thread resumes inside the probe's completion.
        public static Task<ulong> TryGetLengthAsync(IDownloader r_downloader)
        {
            if (r_downloader == null) throw new ArgumentNullException("r_downloader");
            HostTask<ulong> source = new HostTask<ulong>();
            Probe(r_downloader.url, r_downloader.time_out, source.Complete);
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Start(string r_url, string r_savePath, float r_timeOut, bool r_useBlock, ulong r_startPos,
                                 ulong r_endPos, Action<float> r_onUpdate, Action<string> r_onComplete,
                                 Func<bool> r_onCancel);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Probe(string r_url, float r_timeOut, Action<ulong> r_complete);
    }
}
