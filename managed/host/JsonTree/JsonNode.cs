using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;

namespace JsonTree
{
    // A node of a JSON tree as game code reads and builds it: an object (members in order), an
    // array, or a leaf (text, number or truth value, each kept as its text). A member or item that
    // is not there reads as a missing node: it compares equal to null and reads as "", 0 or false.
    // The text form is compact, with every leaf value quoted. Not thread-safe.
    public abstract class JsonNode
    {
        internal JsonNode() {}

        public virtual JsonNode this[string r_key]
        {
            get { return JsonMissing.instance; }
            set { throw new InvalidOperationException("not a JSON object"); }
        }

        public virtual JsonNode this[int r_index]
        {
            get { return JsonMissing.instance; }
            set { throw new InvalidOperationException("not a JSON array"); }
        }

        // Members of an object, items of an array; 0 for any other node.
        public virtual int Count { get { return 0; } }

        // A leaf's text; "" for any other node.
        public virtual string Value { get { return ""; } set { throw new InvalidOperationException("not a JSON leaf"); } }

        public virtual bool IsObject { get { return false; } }
        public virtual bool IsArray { get { return false; } }
        public virtual bool IsLeaf { get { return false; } }

        public virtual IEnumerable<string> Keys { get { yield break; } }
        public virtual IEnumerable<JsonNode> Children { get { yield break; } }

        public virtual bool HasKey(string r_key) { return false; }

        public int AsInt { get { int v; return int.TryParse(Value, NumberStyles.Integer, CultureInfo.InvariantCulture, out v) ? v : (int)AsDouble; } }
        public long AsLong { get { long v; return long.TryParse(Value, NumberStyles.Integer, CultureInfo.InvariantCulture, out v) ? v : (long)AsDouble; } }
        public float AsFloat { get { return (float)AsDouble; } }
        public double AsDouble
        {
            get
            {
                double v;
                return double.TryParse(Value, NumberStyles.Float, CultureInfo.InvariantCulture, out v) ? v : 0.0;
            }
        }
        public bool AsBool
        {
            get
            {
                bool v;
                if (bool.TryParse(Value, out v)) return v;
                return AsDouble != 0.0;
            }
        }

        public JsonObject AsObject { get { return this as JsonObject; } }
        public JsonArray AsArray { get { return this as JsonArray; } }

        public override string ToString()
        {
            StringBuilder text = new StringBuilder();
            Write(text);
            return text.ToString();
        }

        internal abstract void Write(StringBuilder r_text);

        // The tree of a JSON text; null for an empty text. A text that is no JSON fails with a
        // FormatException.
        public static JsonNode Parse(string r_text)
        {
            if (string.IsNullOrEmpty(r_text) || r_text.Trim().Length == 0) return null;
            return new JsonReader(r_text).ReadRoot();
        }

        public static implicit operator JsonNode(string r_value) { return r_value == null ? null : new JsonLeaf(r_value, JsonLeaf.Kind.Text); }
        public static implicit operator JsonNode(int r_value) { return new JsonLeaf(r_value.ToString(CultureInfo.InvariantCulture), JsonLeaf.Kind.Number); }
        public static implicit operator JsonNode(long r_value) { return new JsonLeaf(r_value.ToString(CultureInfo.InvariantCulture), JsonLeaf.Kind.Number); }
        public static implicit operator JsonNode(float r_value) { return new JsonLeaf(r_value.ToString("R", CultureInfo.InvariantCulture), JsonLeaf.Kind.Number); }
        public static implicit operator JsonNode(double r_value) { return new JsonLeaf(r_value.ToString("R", CultureInfo.InvariantCulture), JsonLeaf.Kind.Number); }
        public static implicit operator JsonNode(bool r_value) { return new JsonLeaf(r_value ? "true" : "false", JsonLeaf.Kind.Bool); }
        public static implicit operator string(JsonNode r_node) { return (object)r_node == null ? null : r_node.Value; }

        public static bool operator ==(JsonNode r_a, object r_b)
        {
            bool aNone = (object)r_a == null || r_a is JsonMissing;
            bool bNone = r_b == null || r_b is JsonMissing;
            if (aNone || bNone) return aNone && bNone;
            return ReferenceEquals(r_a, r_b);
        }

        public static bool operator !=(JsonNode r_a, object r_b) { return !(r_a == r_b); }

        public override bool Equals(object r_other) { return this == r_other; }
        public override int GetHashCode() { return base.GetHashCode(); }

        internal static void Quote(StringBuilder r_text, string r_value)
        {
            r_text.Append('"');
            foreach (char c in r_value)
            {
                switch (c)
                {
                    case '"': r_text.Append("\\\""); break;
                    case '\\': r_text.Append("\\\\"); break;
                    case '\n': r_text.Append("\\n"); break;
                    case '\r': r_text.Append("\\r"); break;
                    case '\t': r_text.Append("\\t"); break;
                    case '\b': r_text.Append("\\b"); break;
                    case '\f': r_text.Append("\\f"); break;
                    default:
                        if (c < ' ') r_text.Append("\\u").Append(((int)c).ToString("x4"));
                        else r_text.Append(c);
                        break;
                }
            }
            r_text.Append('"');
        }
    }

    // A JSON object: members in the order they were first set.
    public sealed class JsonObject : JsonNode
    {
        readonly List<KeyValuePair<string, JsonNode>> m_members = new List<KeyValuePair<string, JsonNode>>();
        readonly Dictionary<string, int> m_index = new Dictionary<string, int>();

        public JsonObject() {}

        public override JsonNode this[string r_key]
        {
            get
            {
                int at;
                return r_key != null && m_index.TryGetValue(r_key, out at) ? m_members[at].Value : JsonMissing.instance;
            }
            set
            {
                if (r_key == null) throw new ArgumentNullException("r_key");
                JsonNode node = (object)value == null || value is JsonMissing ? new JsonLeaf(null, JsonLeaf.Kind.Null) : value;
                int at;
                if (m_index.TryGetValue(r_key, out at))
                    m_members[at] = new KeyValuePair<string, JsonNode>(r_key, node);
                else
                {
                    m_index[r_key] = m_members.Count;
                    m_members.Add(new KeyValuePair<string, JsonNode>(r_key, node));
                }
            }
        }

        public override int Count { get { return m_members.Count; } }
        public override bool IsObject { get { return true; } }
        public override bool HasKey(string r_key) { return r_key != null && m_index.ContainsKey(r_key); }

        public override IEnumerable<string> Keys
        {
            get { foreach (KeyValuePair<string, JsonNode> member in m_members) yield return member.Key; }
        }

        public override IEnumerable<JsonNode> Children
        {
            get { foreach (KeyValuePair<string, JsonNode> member in m_members) yield return member.Value; }
        }

        // The member's node, or null when there is none.
        public JsonNode Remove(string r_key)
        {
            int at;
            if (r_key == null || !m_index.TryGetValue(r_key, out at)) return null;
            JsonNode removed = m_members[at].Value;
            m_members.RemoveAt(at);
            m_index.Clear();
            for (int i = 0; i < m_members.Count; ++i) m_index[m_members[i].Key] = i;
            return removed;
        }

        internal override void Write(StringBuilder r_text)
        {
            r_text.Append('{');
            for (int i = 0; i < m_members.Count; ++i)
            {
                if (i > 0) r_text.Append(',');
                Quote(r_text, m_members[i].Key);
                r_text.Append(':');
                m_members[i].Value.Write(r_text);
            }
            r_text.Append('}');
        }
    }

    // A JSON array.
    public sealed class JsonArray : JsonNode
    {
        readonly List<JsonNode> m_items = new List<JsonNode>();

        public JsonArray() {}

        public override JsonNode this[int r_index]
        {
            get { return r_index >= 0 && r_index < m_items.Count ? m_items[r_index] : JsonMissing.instance; }
            set
            {
                JsonNode node = (object)value == null || value is JsonMissing ? new JsonLeaf(null, JsonLeaf.Kind.Null) : value;
                if (r_index < 0 || r_index >= m_items.Count) m_items.Add(node);
                else m_items[r_index] = node;
            }
        }

        public void Add(JsonNode r_item) { this[-1] = r_item; }

        public override int Count { get { return m_items.Count; } }
        public override bool IsArray { get { return true; } }
        public override IEnumerable<JsonNode> Children { get { return m_items; } }

        internal override void Write(StringBuilder r_text)
        {
            r_text.Append('[');
            for (int i = 0; i < m_items.Count; ++i)
            {
                if (i > 0) r_text.Append(',');
                m_items[i].Write(r_text);
            }
            r_text.Append(']');
        }
    }

    // A leaf: its text, whatever JSON kind it was read as.
    sealed class JsonLeaf : JsonNode
    {
        internal enum Kind { Text, Number, Bool, Null }

        string m_value;
        readonly Kind m_kind;

        internal JsonLeaf(string r_value, Kind r_kind)
        {
            m_value = r_value;
            m_kind = r_kind;
        }

        public override string Value { get { return m_value ?? ""; } set { m_value = value; } }
        public override bool IsLeaf { get { return true; } }

        internal override void Write(StringBuilder r_text)
        {
            if (m_kind == Kind.Null) r_text.Append("null");
            else Quote(r_text, m_value ?? "");
        }
    }

    // What a lookup answers for a member or item that is not there.
    sealed class JsonMissing : JsonNode
    {
        internal static readonly JsonMissing instance = new JsonMissing();

        JsonMissing() {}

        internal override void Write(StringBuilder r_text) {}
    }

    // A reader of JSON text into nodes; nesting is bounded so a hostile text cannot exhaust the stack.
    sealed class JsonReader
    {
        const int kMaxDepth = 512;
        readonly string m_text;
        int m_at;

        internal JsonReader(string r_text) { m_text = r_text; }

        internal JsonNode ReadRoot()
        {
            JsonNode root = Read(0);
            SkipSpace();
            if (m_at != m_text.Length) throw Fail("text after the end of the value");
            return root;
        }

        FormatException Fail(string r_what) { return new FormatException("JSON: " + r_what + " at " + m_at); }

        void SkipSpace()
        {
            while (m_at < m_text.Length && char.IsWhiteSpace(m_text[m_at])) ++m_at;
        }

        JsonNode Read(int r_depth)
        {
            if (r_depth > kMaxDepth) throw Fail("nesting too deep");
            SkipSpace();
            if (m_at >= m_text.Length) throw Fail("a value is missing");
            char c = m_text[m_at];
            if (c == '{') return ReadObject(r_depth);
            if (c == '[') return ReadArray(r_depth);
            if (c == '"') return new JsonLeaf(ReadString(), JsonLeaf.Kind.Text);
            if (Word("true")) return new JsonLeaf("true", JsonLeaf.Kind.Bool);
            if (Word("false")) return new JsonLeaf("false", JsonLeaf.Kind.Bool);
            if (Word("null")) return new JsonLeaf(null, JsonLeaf.Kind.Null);
            int start = m_at;
            while (m_at < m_text.Length && "+-0123456789.eE".IndexOf(m_text[m_at]) >= 0) ++m_at;
            if (m_at == start) throw Fail("unexpected '" + c + "'");
            string number = m_text.Substring(start, m_at - start);
            double ignored;
            if (!double.TryParse(number, NumberStyles.Float, CultureInfo.InvariantCulture, out ignored)) throw Fail("bad number");
            return new JsonLeaf(number, JsonLeaf.Kind.Number);
        }

        bool Word(string r_word)
        {
            if (string.CompareOrdinal(m_text, m_at, r_word, 0, r_word.Length) != 0) return false;
            m_at += r_word.Length;
            return true;
        }

        JsonNode ReadObject(int r_depth)
        {
            JsonObject node = new JsonObject();
            ++m_at;
            SkipSpace();
            if (m_at < m_text.Length && m_text[m_at] == '}')
            {
                ++m_at;
                return node;
            }
            while (true)
            {
                SkipSpace();
                if (m_at >= m_text.Length || m_text[m_at] != '"') throw Fail("a member name is missing");
                string key = ReadString();
                SkipSpace();
                if (m_at >= m_text.Length || m_text[m_at] != ':') throw Fail("':' is missing");
                ++m_at;
                node[key] = Read(r_depth + 1);
                SkipSpace();
                if (m_at >= m_text.Length) throw Fail("'}' is missing");
                char c = m_text[m_at++];
                if (c == '}') return node;
                if (c != ',') throw Fail("',' or '}' is missing");
            }
        }

        JsonNode ReadArray(int r_depth)
        {
            JsonArray node = new JsonArray();
            ++m_at;
            SkipSpace();
            if (m_at < m_text.Length && m_text[m_at] == ']')
            {
                ++m_at;
                return node;
            }
            while (true)
            {
                node.Add(Read(r_depth + 1));
                SkipSpace();
                if (m_at >= m_text.Length) throw Fail("']' is missing");
                char c = m_text[m_at++];
                if (c == ']') return node;
                if (c != ',') throw Fail("',' or ']' is missing");
            }
        }

        string ReadString()
        {
            StringBuilder value = new StringBuilder();
            ++m_at;
            while (true)
            {
                if (m_at >= m_text.Length) throw Fail("a text is not closed");
                char c = m_text[m_at++];
                if (c == '"') return value.ToString();
                if (c != '\\')
                {
                    value.Append(c);
                    continue;
                }
                if (m_at >= m_text.Length) throw Fail("a text is not closed");
                char e = m_text[m_at++];
                switch (e)
                {
                    case '"': value.Append('"'); break;
                    case '\\': value.Append('\\'); break;
                    case '/': value.Append('/'); break;
                    case 'b': value.Append('\b'); break;
                    case 'f': value.Append('\f'); break;
                    case 'n': value.Append('\n'); break;
                    case 'r': value.Append('\r'); break;
                    case 't': value.Append('\t'); break;
                    case 'u':
                        int code;
                        if (m_at + 4 > m_text.Length ||
                            !int.TryParse(m_text.Substring(m_at, 4), NumberStyles.HexNumber, CultureInfo.InvariantCulture, out code))
                            throw Fail("bad \\u escape");
                        value.Append((char)code);
                        m_at += 4;
                        break;
                    default: throw Fail("bad escape");
                }
            }
        }
    }
}
