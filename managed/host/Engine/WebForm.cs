using System.Collections.Generic;

namespace Engine
{
    // The HTTP client's web form: named text fields, sent URL-encoded as a POST body.
    public class WebForm
    {
        readonly List<string> m_fields = new List<string>();

        public void AddField(string r_name, string r_value)
        {
            m_fields.Add(r_name ?? "");
            m_fields.Add(r_value ?? "");
        }

        // Names and values, alternating, in the order in which they were added.
        internal string[] Fields() { return m_fields.ToArray(); }
    }
}
