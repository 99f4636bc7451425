using System;

namespace Engine
{
    // A 3-float vector: positions, scales and rotation angles of transforms.
    public struct Vector3 : IEquatable<Vector3>
    {
        public float x;
        public float y;
        public float z;

        public Vector3(float r_x, float r_y, float r_z)
        {
            x = r_x;
            y = r_y;
            z = r_z;
        }

        public Vector3(float r_x, float r_y) : this(r_x, r_y, 0f) {}

        public static Vector3 zero { get { return new Vector3(0f, 0f, 0f); } }
        public static Vector3 one { get { return new Vector3(1f, 1f, 1f); } }

        public float magnitude { get { return (float)Math.Sqrt(x * x + y * y + z * z); } }

        public static Vector3 operator +(Vector3 r_a, Vector3 r_b) { return new Vector3(r_a.x + r_b.x, r_a.y + r_b.y, r_a.z + r_b.z); }
        public static Vector3 operator -(Vector3 r_a, Vector3 r_b) { return new Vector3(r_a.x - r_b.x, r_a.y - r_b.y, r_a.z - r_b.z); }
        public static Vector3 operator -(Vector3 r_a) { return new Vector3(-r_a.x, -r_a.y, -r_a.z); }
        public static Vector3 operator *(Vector3 r_a, float r_d) { return new Vector3(r_a.x * r_d, r_a.y * r_d, r_a.z * r_d); }
        public static Vector3 operator *(float r_d, Vector3 r_a) { return r_a * r_d; }
        public static Vector3 operator /(Vector3 r_a, float r_d) { return new Vector3(r_a.x / r_d, r_a.y / r_d, r_a.z / r_d); }
        public static bool operator ==(Vector3 r_a, Vector3 r_b) { return r_a.Equals(r_b); }
        public static bool operator !=(Vector3 r_a, Vector3 r_b) { return !r_a.Equals(r_b); }
        public static implicit operator Vector3(Vector2 r_v) { return new Vector3(r_v.x, r_v.y, 0f); }
        public static implicit operator Vector2(Vector3 r_v) { return new Vector2(r_v.x, r_v.y); }

        public bool Equals(Vector3 r_other) { return x == r_other.x && y == r_other.y && z == r_other.z; }
        public override bool Equals(object r_other) { return r_other is Vector3 && Equals((Vector3)r_other); }
        public override int GetHashCode() { return x.GetHashCode() ^ (y.GetHashCode() << 2) ^ (z.GetHashCode() >> 2); }
        public override string ToString() { return ValueText.Of(x, y, z); }
    }
}
