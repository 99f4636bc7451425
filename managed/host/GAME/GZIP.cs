using System.Runtime.CompilerServices;

namespace GAME
{
    // Decompresses a GZIP stream held in memory, on the caller's thread.
    public static class GZIP
    {
        // The decompressed bytes; null for null or empty input, and for malformed data (after an
        // error line).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern byte[] Ungzip(byte[] bytesToDecompress);
    }
}
