using System;

namespace Engine
{
    // A 4-float vector.
    public struct Vector4 : IEquatable<Vector4>
    {
        public float x;
        public float y;
        public float z;
        public float w;

        public Vector4(float r_x, float r_y, float r_z, float r_w)
        {
            x = r_x;
            y = r_y;
            z = r_z;
            w = r_w;
        }

        public static Vector4 zero { get { return new Vector4(0f, 0f, 0f, 0f); } }

        public static Vector4 operator +(Vector4 r_a, Vector4 r_b) { return new Vector4(r_a.x + r_b.x, r_a.y + r_b.y, r_a.z + r_b.z, r_a.w + r_b.w); }
        public static Vector4 operator *(Vector4 r_a, float r_d) { return new Vector4(r_a.x * r_d, r_a.y * r_d, r_a.z * r_d, r_a.w * r_d); }
        public static bool operator ==(Vector4 r_a, Vector4 r_b) { return r_a.Equals(r_b); }
        public static bool operator !=(Vector4 r_a, Vector4 r_b) { return !r_a.Equals(r_b); }

        public bool Equals(Vector4 r_other) { return x == r_other.x && y == r_other.y && z == r_other.z && w == r_other.w; }
        public override bool Equals(object r_other) { return r_other is Vector4 && Equals((Vector4)r_other); }
        public override int GetHashCode() { return x.GetHashCode() ^ (y.GetHashCode() << 2) ^ (z.GetHashCode() >> 2) ^ (w.GetHashCode() >> 1); }
        public override string ToString() { return ValueText.Of(x, y, z, w); }
    }
}
