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

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Md5Text(string r_str);
    }
}
