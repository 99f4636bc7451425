using System;

namespace Engine
{
    // A rectangle by its corner (x, y) and its size.
    public struct Rect : IEquatable<Rect>
    {
        public float x;
        public float y;
        public float width;
        public float height;

        public Rect(float r_x, float r_y, float r_width, float r_height)
        {
            x = r_x;
            y = r_y;
            width = r_width;
            height = r_height;
        }

        public float xMin { get { return x; } }
        public float yMin { get { return y; } }
        public float xMax { get { return x + width; } }
        public float yMax { get { return y + height; } }
        public Vector2 center { get { return new Vector2(x + width / 2f, y + height / 2f); } }
        public Vector2 size { get { return new Vector2(width, height); } }

        // Edges included on the minimum side only.
        public bool Contains(Vector2 r_point)
        {
            return r_point.x >= xMin && r_point.x < xMax && r_point.y >= yMin && r_point.y < yMax;
        }

        public static bool operator ==(Rect r_a, Rect r_b) { return r_a.Equals(r_b); }
        public static bool operator !=(Rect r_a, Rect r_b) { return !r_a.Equals(r_b); }

        public bool Equals(Rect r_other) { return x == r_other.x && y == r_other.y && width == r_other.width && height == r_other.height; }
        public override bool Equals(object r_other) { return r_other is Rect && Equals((Rect)r_other); }
        public override int GetHashCode() { return x.GetHashCode() ^ (width.GetHashCode() << 2) ^ (y.GetHashCode() >> 2) ^ (height.GetHashCode() >> 1); }
        public override string ToString() { return "(x:" + ValueText.Number(x) + ", y:" + ValueText.Number(y) + ", width:" + ValueText.Number(width) + ", height:" + ValueText.Number(height) + ")"; }
    }
}
