namespace Engine
{
    // The padding of a UI layout: whole-pixel offsets from each edge.
    public class RectOffset
    {
        public int left;
        public int right;
        public int top;
        public int bottom;

        public RectOffset() {}

        public RectOffset(int r_left, int r_right, int r_top, int r_bottom)
        {
            left = r_left;
            right = r_right;
            top = r_top;
            bottom = r_bottom;
        }

        public int horizontal { get { return left + right; } }
        public int vertical { get { return top + bottom; } }

        public override string ToString() { return "RectOffset (l:" + left + " r:" + right + " t:" + top + " b:" + bottom + ")"; }
    }
}
