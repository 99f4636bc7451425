using System;
using System.Runtime.CompilerServices;
using System.Threading.Tasks;
using Engine;
using VORODE;

namespace GAME
{
    // A picture from the device's album or camera; none when the user gave none or it could not be
    // read. The task completes on the main thread.
    public static class ImagePicker
    {
        public static Task<Texture2D> LoadFromAlbum(int r_width, int r_height)
        {
            HostTask<Texture2D> source = new HostTask<Texture2D>();
            Album(r_width, r_height, (r_handle, r_w, r_h) => source.Complete(Texture2D.FromHost(r_handle, r_w, r_h)));
            return source.task;
        }

        public static Task<Texture2D> LoadFromCamera(int r_width, int r_height)
        {
            HostTask<Texture2D> source = new HostTask<Texture2D>();
            Camera(r_width, r_height, (r_handle, r_w, r_h) => source.Complete(Texture2D.FromHost(r_handle, r_w, r_h)));
            return source.task;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Album(int r_width, int r_height, Action<long, int, int> r_done);
        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Camera(int r_width, int r_height, Action<long, int, int> r_done);
    }
}
