namespace Engine
{
    // A decoded two-dimensional image (remote images come as these).
    public class Texture2D : Texture
    {
        internal Texture2D(long r_handle, int r_width, int r_height) : base(r_handle, r_width, r_height) {}

        // None for the handle 0 (no image).
        internal static Texture2D FromHost(long r_handle, int r_width, int r_height)
        {
            return r_handle == 0 ? null : new Texture2D(r_handle, r_width, r_height);
        }
    }
}
