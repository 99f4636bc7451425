using System;
using System.Runtime.CompilerServices;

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

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Md5Text(string r_str);
    }
}
