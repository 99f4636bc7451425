using System.Runtime.CompilerServices;

namespace Engine
{
    // An image held by the host; the managed object stands for it while it is referenced.
    public class Texture
    {
        internal readonly long handle;

        internal Texture(long r_handle, int r_width, int r_height)
        {
            handle = r_handle;
            width = r_width;
            height = r_height;
        }

        ~Texture() { Release(handle); }

        public int width { get; private set; }
        public int height { get; private set; }

        // Any thread (finalizers): the host's image goes on the main thread later.
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Release(long r_handle);
    }
}
