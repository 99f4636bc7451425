using System.Globalization;

namespace Engine
{
    // The text form of the float value types: "(1.00, 2.50)" in the invariant culture.
    static class ValueText
    {
        internal static string Number(float r_value) { return r_value.ToString("F2", CultureInfo.InvariantCulture); }

        internal static string Of(params float[] r_values)
        {
            string[] parts = new string[r_values.Length];
            for (int i = 0; i < r_values.Length; ++i) parts[i] = Number(r_values[i]);
            return "(" + string.Join(", ", parts) + ")";
        }
    }
}
