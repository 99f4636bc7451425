using System;

namespace Engine
{
    // A colour of four floats from 0 to 1 (red, green, blue, alpha).
    public struct Color : IEquatable<Color>
    {
        public float r;
        public float g;
        public float b;
        public float a;

        public Color(float r_r, float r_g, float r_b, float r_a)
        {
            r = r_r;
            g = r_g;
            b = r_b;
            a = r_a;
        }

        public Color(float r_r, float r_g, float r_b) : this(r_r, r_g, r_b, 1f) {}

        public static Color white { get { return new Color(1f, 1f, 1f, 1f); } }
        public static Color black { get { return new Color(0f, 0f, 0f, 1f); } }
        public static Color clear { get { return new Color(0f, 0f, 0f, 0f); } }

        public static Color operator *(Color r_a, float r_d) { return new Color(r_a.r * r_d, r_a.g * r_d, r_a.b * r_d, r_a.a * r_d); }
        public static bool operator ==(Color r_a, Color r_b) { return r_a.Equals(r_b); }
        public static bool operator !=(Color r_a, Color r_b) { return !r_a.Equals(r_b); }

        public bool Equals(Color r_other) { return r == r_other.r && g == r_other.g && b == r_other.b && a == r_other.a; }
        public override bool Equals(object r_other) { return r_other is Color && Equals((Color)r_other); }
        public override int GetHashCode() { return r.GetHashCode() ^ (g.GetHashCode() << 2) ^ (b.GetHashCode() >> 2) ^ (a.GetHashCode() >> 1); }
        public override string ToString() { return "RGBA" + ValueText.Of(r, g, b, a); }
    }
}
