using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;

namespace VORODE
{
    // Small helpers of the host.
    public static class ZADozodi
    {
        // The MD5 digest of the text's UTF-8 bytes as 32 upper-case hexadecimal digits (cache file
        // names, content-pack keys). Thread-safe.
        public static string MD5Encrypt(string r_str)
        {
            if (r_str == null) throw new ArgumentNullException("r_str");
            return Md5Text(r_str);
        }

        // The exception's message, a line break and its stack trace; of the inner exception
        // instead when there is one (one level only). None gives the empty text.
        public static string ExceptionToString(Exception r_ex)
        {
            if (r_ex == null) return string.Empty;
            Exception shown = r_ex.InnerException ?? r_ex;
            return shown.Message + "\n" + shown.StackTrace;
        }

        // Awaits an engine operation: the awaiter of a task that completes, once, with the operation
        // itself when the operation completes (at once when it already has). An extension, so
        // `await op` works too. A routine awaiting it on the main thread resumes inside the
        // operation's completion. Main thread.
        public static TaskAwaiter<T> GetAwaiter<T>(this T r_asyncOp) where T : Engine.AsyncOperation
        {
            if (r_asyncOp == null) throw new ArgumentNullException("r_asyncOp");
            TaskCompletionSource<T> source = new TaskCompletionSource<T>(TaskCreationOptions.None);
            r_asyncOp.completed += r_done => source.TrySetResult(r_asyncOp);
            return source.Task.GetAwaiter();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Md5Text(string r_str);
    }
}
