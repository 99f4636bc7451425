using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // Reads one file of the app's packaged read-only content whole, as bytes or as text, through
    // the host's reader (the platform hook first, else the packaged-content folder). The task is
    // complete when Load returns, so an await goes straight on. An unreadable file gives an Info
    // that says FAILED, never an exception. Main thread only.
    public class StreamingAssetsLoader : RURIZODEVU.Disposable
    {
        public enum LoadResultType
        {
            SUCCESS = 0,
            FAILED = 2,
        }

        // The outcome of one load; the caller's once the task hands it over.
        public class Info : RURIZODEVU.Disposable
        {
            public List<byte> bytes = new List<byte>();  // byte form only
            public string text = "";                    // text form only
            public LoadResultType resultType = LoadResultType.SUCCESS;

            protected override void OnDispose()
            {
                bytes.Clear();
                text = "";
                base.OnDispose();
            }
        }

        // r_fileFullName is relative to the packaged-content root, e.g. "resources.cfg".
        public Task<Info> Load(string r_fileFullName, bool r_isByte)
        {
            HostTask<Info> source = new HostTask<Info>();
            Read(r_fileFullName, r_isByte, (data, text, type) =>
            {
                Info info = new Info { text = text ?? "", resultType = (LoadResultType)type };
                if (data != null) info.bytes = new List<byte>(data);
                source.Complete(info);
            });
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Read(string r_fileFullName, bool r_isByte, Action<byte[], string, int> r_complete);
    }
}
