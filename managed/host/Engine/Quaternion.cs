using System;

namespace Engine
{
    // A rotation as a unit quaternion.
    public struct Quaternion : IEquatable<Quaternion>
    {
        public float x;
        public float y;
        public float z;
        public float w;

        public Quaternion(float r_x, float r_y, float r_z, float r_w)
        {
            x = r_x;
            y = r_y;
            z = r_z;
            w = r_w;
        }

        public static Quaternion identity { get { return new Quaternion(0f, 0f, 0f, 1f); } }

        // The rotation by the angles in degrees about z, then x, then y.
        public static Quaternion Euler(float r_x, float r_y, float r_z)
        {
            double hx = r_x * Math.PI / 360.0, hy = r_y * Math.PI / 360.0, hz = r_z * Math.PI / 360.0;
            double cx = Math.Cos(hx), sx = Math.Sin(hx), cy = Math.Cos(hy), sy = Math.Sin(hy), cz = Math.Cos(hz), sz = Math.Sin(hz);
            return new Quaternion((float)(sx * cy * cz + cx * sy * sz), (float)(cx * sy * cz - sx * cy * sz),
                                  (float)(cx * cy * sz - sx * sy * cz), (float)(cx * cy * cz + sx * sy * sz));
        }

        public static Quaternion Euler(Vector3 r_angles) { return Euler(r_angles.x, r_angles.y, r_angles.z); }

        public static Quaternion operator *(Quaternion r_a, Quaternion r_b)
        {
            return new Quaternion(r_a.w * r_b.x + r_a.x * r_b.w + r_a.y * r_b.z - r_a.z * r_b.y,
                                  r_a.w * r_b.y + r_a.y * r_b.w + r_a.z * r_b.x - r_a.x * r_b.z,
                                  r_a.w * r_b.z + r_a.z * r_b.w + r_a.x * r_b.y - r_a.y * r_b.x,
                                  r_a.w * r_b.w - r_a.x * r_b.x - r_a.y * r_b.y - r_a.z * r_b.z);
        }

        // The point turned by the rotation.
        public static Vector3 operator *(Quaternion r_q, Vector3 r_p)
        {
            Quaternion p = new Quaternion(r_p.x, r_p.y, r_p.z, 0f);
            Quaternion inverse = new Quaternion(-r_q.x, -r_q.y, -r_q.z, r_q.w);
            Quaternion turned = r_q * p * inverse;
            return new Vector3(turned.x, turned.y, turned.z);
        }

        public static bool operator ==(Quaternion r_a, Quaternion r_b) { return r_a.Equals(r_b); }
        public static bool operator !=(Quaternion r_a, Quaternion r_b) { return !r_a.Equals(r_b); }

        public bool Equals(Quaternion r_other) { return x == r_other.x && y == r_other.y && z == r_other.z && w == r_other.w; }
        public override bool Equals(object r_other) { return r_other is Quaternion && Equals((Quaternion)r_other); }
        public override int GetHashCode() { return x.GetHashCode() ^ (y.GetHashCode() << 2) ^ (z.GetHashCode() >> 2) ^ (w.GetHashCode() >> 1); }
        public override string ToString() { return ValueText.Of(x, y, z, w); }
    }
}
