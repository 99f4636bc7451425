using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using VORODE;

namespace GAME
{
    // Unpacks a ZIP archive into a folder on a host worker thread. The task completes on the main
    // thread, true when every entry was extracted, false after the failure was logged; files
    // written before a failure stay. Entries whose names would leave the folder fail the
    // extraction. A routine awaiting the task on the main thread resumes inside the completion.
    public static class ZIP
    {
        public static Task<bool> Unzip(string r_sourceFilePath, string r_unZipDir)
        {
            HostTask<bool> source = new HostTask<bool>();
            UnzipFile(r_sourceFilePath, r_unZipDir, source.Complete);
            return source.task;
        }

        public static Task<bool> Unzip(byte[] r_bytes, string r_unZipDir)
        {
            HostTask<bool> source = new HostTask<bool>();
            UnzipBytes(r_bytes, r_unZipDir, source.Complete);
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void UnzipFile(string r_sourceFilePath, string r_unZipDir, System.Action<bool> r_complete);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void UnzipBytes(byte[] r_bytes, string r_unZipDir, System.Action<bool> r_complete);
    }
}
