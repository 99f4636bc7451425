using System.Runtime.CompilerServices;

namespace Engine
{
    // Raw bytes packaged as an asset (configuration texts, assembly images).
    public class TextAsset : Object
    {
        internal TextAsset(long r_handle) : base(r_handle) {}

        // The bytes as UTF-8 text.
        public string text { get { return Text(handle); } }

        // A fresh copy of the bytes.
        public byte[] bytes { get { return Bytes(handle); } }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern string Text(long r_handle);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern byte[] Bytes(long r_handle);
    }
}
