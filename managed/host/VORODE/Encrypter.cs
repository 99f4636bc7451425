using System.Runtime.CompilerServices;

namespace VORODE
{
    // The host's byte encryption (XXTEA with a 16-byte key cut or zero-padded from the key text's
    // UTF-8). Nothing to do means nothing done: null or empty data, or a null or empty key, gives
    // back the very array that was passed in. Any thread.
    public static class Encrypter
    {
        // The ciphertext in a new array; r_buffer is never changed.
        public static byte[] Encrypt(byte[] r_buffer, string r_key)
        {
            if (PassesThrough(r_buffer, r_key)) return r_buffer;
            return Cipher(r_buffer, r_key, true);
        }

        // The plaintext in a new array, or null when the stored length is rejected (a wrong key or
        // damaged data); r_buffer is never changed.
        public static byte[] Decrypt(byte[] r_buffer, string r_key)
        {
            if (PassesThrough(r_buffer, r_key)) return r_buffer;
            return Cipher(r_buffer, r_key, false);
        }

        // Whether this build deciphers its files: always.
        public static bool IsDecrypt() { return true; }

        static bool PassesThrough(byte[] r_buffer, string r_key)
        {
            return r_buffer == null || r_buffer.Length == 0 || string.IsNullOrEmpty(r_key);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern byte[] Cipher(byte[] r_buffer, string r_key, bool r_encrypt);
    }
}
