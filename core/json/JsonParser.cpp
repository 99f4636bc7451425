#include "core/json/JsonParser.h"

#include <array>
#include <charconv>
#include <memory>
#include <random>
#include <vector>

#include "core/json/CultureInfo.h"
#include "core/json/JsonErrors.h"
#include "core/json/NetText.h"

namespace JsonTree {

namespace {

constexpr std::array<bool, 256> MakeTable(std::string_view r_chars) {
    std::array<bool, 256> table{};
    for (char c : r_chars) table[static_cast<unsigned char>(c)] = true;
    return table;
}
// Characters that end a run of plain characters inside and outside quotation marks.
constexpr auto kQuotedStop = MakeTable("\"\\\n\r");
constexpr auto kPlainStop = MakeTable("{}[]:,\" \t\n\r\\");

int HexValue(char r_c) {
    if (r_c >= '0' && r_c <= '9') return r_c - '0';
    if (r_c >= 'a' && r_c <= 'f') return r_c - 'a' + 10;
    if (r_c >= 'A' && r_c <= 'F') return r_c - 'A' + 10;
    return -1;
}

// Four hexadecimal digits at r_p, or -1.
int Hex4(const char* r_p, const char* r_end) {
    if (r_end - r_p < 4) return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = HexValue(r_p[i]);
        if (digit < 0) return -1;
        value = value << 4 | digit;
    }
    return value;
}

void AppendUtf8(std::string& r_out, char32_t r_cp) {
    if (r_cp < 0x80) {
        r_out += static_cast<char>(r_cp);
    } else if (r_cp < 0x800) {
        r_out += static_cast<char>(0xC0 | (r_cp >> 6));
        r_out += static_cast<char>(0x80 | (r_cp & 0x3F));
    } else if (r_cp < 0x10000) {
        r_out += static_cast<char>(0xE0 | (r_cp >> 12));
        r_out += static_cast<char>(0x80 | ((r_cp >> 6) & 0x3F));
        r_out += static_cast<char>(0x80 | (r_cp & 0x3F));
    } else {
        r_out += static_cast<char>(0xF0 | (r_cp >> 18));
        r_out += static_cast<char>(0x80 | ((r_cp >> 12) & 0x3F));
        r_out += static_cast<char>(0x80 | ((r_cp >> 6) & 0x3F));
        r_out += static_cast<char>(0x80 | (r_cp & 0x3F));
    }
}

bool IsAsciiNonSpace(char r_c) {
    return static_cast<unsigned char>(r_c) > ' ' && static_cast<unsigned char>(r_c) < 0x80;
}

std::string_view TrimName(std::string_view r_name) {
    if (r_name.empty() || (IsAsciiNonSpace(r_name.front()) && IsAsciiNonSpace(r_name.back()))) return r_name;
    return NetText::TrimWhiteSpace(r_name);
}

// The canonical decimal text of an integer token of at most 64 bits (signed or unsigned), read
// like the platform's plain integer parse; false when it is not one.
bool CanonicalInteger(std::string_view r_token, std::string& r_out) {
    // The plain integer style allows only white space, a sign and digits.
    if (r_token.empty()) return false;
    const char first = r_token.front();
    if (!(first >= '0' && first <= '9') && first != '-' && first != '+' && first != ' ' &&
        !(first >= '\t' && first <= '\r'))
        return false;
    // Already canonical: an optional minus, then no leading zero and at most 18 digits.
    std::size_t digits = r_token.size();
    std::size_t start = 0;
    if (!r_token.empty() && r_token[0] == '-') {
        start = 1;
        --digits;
    }
    if (digits >= 1 && digits <= 18 && (r_token[start] != '0' || (digits == 1 && start == 0))) {
        bool allDigits = true;
        for (std::size_t i = start; i < r_token.size() && allDigits; ++i)
            allDigits = r_token[i] >= '0' && r_token[i] <= '9';
        if (allDigits) {
            r_out.assign(r_token);
            return true;
        }
    }
    char buffer[24];
    std::int64_t signedValue = 0;
    if (NetText::TryParseInteger(r_token, NumberStyles::Integer, CultureInfo::EnUs(), signedValue)) {
        r_out.assign(buffer, std::to_chars(buffer, buffer + sizeof(buffer), signedValue).ptr);
        return true;
    }
    std::uint64_t unsignedValue = 0;
    if (NetText::TryParseInteger(r_token, NumberStyles::Integer, CultureInfo::EnUs(), unsignedValue)) {
        r_out.assign(buffer, std::to_chars(buffer, buffer + sizeof(buffer), unsignedValue).ptr);
        return true;
    }
    return false;
}

// The stack of children waiting for their container, kept by each thread from one parse to the
// next: a large one would otherwise be mapped and faulted in afresh by every parse.
struct ChildStack {
    std::vector<JsonMember> children;
    bool busy = false;
};
thread_local ChildStack t_stack;
constexpr std::size_t kKeptStackBytes = 16 * 1024 * 1024;

class Reader {
public:
    Reader(std::string_view r_text, TextPrivacy r_privacy)
        : m_text(r_text), m_privacy(r_privacy), m_children(BorrowStack()) {
        // Children wait here until their container closes; an element takes at least a few
        // characters of text, so this is about what a large text needs, and growing the stack
        // by doubling would move every waiting child several times over.
        const std::size_t hint = r_text.size() / 32;
        if (m_children.capacity() < hint) m_children.reserve(hint);
    }
    ~Reader() {
        if (&m_children != &t_stack.children) return;
        m_children.clear();
        // A stack grown by an exceptionally large text is not kept.
        if (m_children.capacity() * sizeof(JsonMember) > kKeptStackBytes) std::vector<JsonMember>().swap(m_children);
        t_stack.busy = false;
    }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    JsonNode Run(bool r_bareValue) {
        const char* p = m_text.data();
        const char* const end = p + m_text.size();
        bool inQuotes = false;
        while (p < end) {
            if (inQuotes) {
                const char* run = p;
                while (p < end && !kQuotedStop[static_cast<unsigned char>(*p)]) ++p;
                m_token.append(run, static_cast<std::size_t>(p - run));
                if (p == end) break;
                const char c = *p++;
                if (c == '"') {
                    inQuotes = false;
                } else if (c == '\\') {
                    if (p == end) break;
                    p = Escape(p, end);
                }
                continue;  // line feeds and carriage returns are dropped
            }
            const char c = *p++;
            switch (c) {
                case '{':
                    Open(JsonNode::Kind::Object);
                    break;
                case '[':
                    Open(JsonNode::Kind::Array);
                    break;
                case '}':
                case ']':
                    Close();
                    break;
                case ':':
                    m_name.swap(m_token);
                    m_nameQuoted = m_tokenQuoted;
                    m_token.clear();
                    m_tokenQuoted = false;
                    break;
                case ',':
                    if (!m_token.empty() || m_tokenQuoted) {
                        if (m_frames.empty()) throw JsonParseError(NullReferenceError().what());
                        AddElement();
                    }
                    ClearPending();
                    break;
                case '"':
                    inQuotes = true;
                    m_tokenQuoted = true;
                    break;
                case ' ':
                case '\t':
                case '\n':
                case '\r':
                    break;
                case '\\':
                    if (p < end) ++p;
                    break;
                default: {
                    const char* run = p - 1;
                    while (p < end && !kPlainStop[static_cast<unsigned char>(*p)]) ++p;
                    m_token.append(run, static_cast<std::size_t>(p - run));
                    break;
                }
            }
        }
        if (inQuotes) throw JsonParseError("JSON Parse: Quotation marks seems to be messed up.");
        if (!m_frames.empty()) return Build(m_frames.back());  // the innermost open container
        if (m_haveRoot) return std::move(m_root);
        if (r_bareValue && (!m_token.empty() || m_tokenQuoted)) return JsonParser::Element(m_token, m_tokenQuoted);
        return JsonNode();
    }

private:
    std::vector<JsonMember>& BorrowStack() {
        if (t_stack.busy) return m_ownChildren;
        t_stack.busy = true;
        return t_stack.children;
    }

    // An open container. Its children wait on the shared m_children stack from m_start on, and
    // the container is built once, exactly sized, when it closes.
    struct Frame {
        JsonNode::Kind kind;
        std::size_t start;
        bool placed;      // has a place in its parent (an array item, or a member with a name)
        JsonString name;  // its member name in an object parent
    };

    // The escape after a backslash inside quotation marks; r_p is the character after it.
    const char* Escape(const char* r_p, const char* r_end) {
        const char c = *r_p++;
        switch (c) {
            case 'b':
                m_token += '\b';
                break;
            case 'f':
                m_token += '\f';
                break;
            case 'n':
                m_token += '\n';
                break;
            case 'r':
                m_token += '\r';
                break;
            case 't':
                m_token += '\t';
                break;
            case '\n':
            case '\r':
                break;
            case 'u': {
                const int unit = Hex4(r_p, r_end);
                if (unit < 0) throw JsonParseError("JSON Parse: Bad unicode escape.");
                r_p += 4;
                char32_t cp = static_cast<char32_t>(unit);
                if (unit >= 0xD800 && unit <= 0xDBFF) {
                    const int low = r_end - r_p >= 6 && r_p[0] == '\\' && r_p[1] == 'u' ? Hex4(r_p + 2, r_end) : -1;
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        cp = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                             (static_cast<char32_t>(low) - 0xDC00);
                        r_p += 6;
                    } else {
                        cp = 0xFFFD;
                    }
                } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                    cp = 0xFFFD;
                }
                AppendUtf8(m_token, cp);
                break;
            }
            default:
                m_token += c;
                break;
        }
        return r_p;
    }

    void ClearPending() {
        m_name.clear();
        m_nameQuoted = false;
        m_token.clear();
        m_tokenQuoted = false;
    }

    // A member name is used when it was written (quoted, even empty) or is not empty.
    bool HasName(std::string_view r_trimmed) const { return !r_trimmed.empty() || m_nameQuoted; }

    void Open(JsonNode::Kind r_kind) {
        Frame frame{r_kind, m_children.size(), true, JsonString()};
        if (!m_frames.empty() && m_frames.back().kind == JsonNode::Kind::Object) {
            const std::string_view name = TrimName(m_name);
            frame.placed = HasName(name);
            if (frame.placed) frame.name = JsonString(name);
        }
        m_frames.push_back(std::move(frame));
        ClearPending();
    }

    void Close() {
        if (m_frames.empty())
            throw JsonParseError("JSON Parse: Too many closing brackets: " + Shown(m_text, m_privacy));
        if (!m_token.empty() || m_tokenQuoted) AddElement();
        Frame frame = std::move(m_frames.back());
        m_frames.pop_back();
        JsonNode node = Build(frame);
        m_children.resize(frame.start);
        if (m_frames.empty()) {
            m_root = std::move(node);
            m_haveRoot = true;
        } else if (frame.placed) {
            m_children.emplace_back(std::move(frame.name), std::move(node));
        }
        ClearPending();
    }

    JsonNode Build(Frame& r_frame) {
        return JsonNode::Build(r_frame.kind, std::span<JsonMember>(m_children).subspan(r_frame.start));
    }

    void AddElement() {
        JsonNode leaf = JsonParser::Element(m_token, m_tokenQuoted);
        if (m_frames.back().kind == JsonNode::Kind::Array) {
            m_children.emplace_back(JsonString(), std::move(leaf));
            return;
        }
        const std::string_view name = TrimName(m_name);
        m_children.emplace_back(HasName(name) ? JsonString(name) : JsonString(JsonParser::NewGuidText()),
                                std::move(leaf));
    }

    std::string_view m_text;
    TextPrivacy m_privacy;
    JsonNode m_root;
    bool m_haveRoot = false;
    std::vector<Frame> m_frames;
    std::vector<JsonMember> m_ownChildren;  // when the thread's stack is taken (a parse within a parse)
    std::vector<JsonMember>& m_children;
    std::string m_token;
    bool m_tokenQuoted = false;
    std::string m_name;
    bool m_nameQuoted = false;
};

}  // namespace

JsonNode JsonParser::Parse(std::string_view r_text, TextPrivacy r_privacy, bool r_bareValue) {
    return Reader(r_text, r_privacy).Run(r_bareValue);
}

JsonNode JsonParser::Element(std::string_view r_token, bool r_quoted) {
    if (r_quoted) return JsonNode::Text(r_token);
    std::string canonical;
    if (CanonicalInteger(r_token, canonical)) return JsonNode(JsonNode::Kind::Number, canonical);
    bool truth = false;
    if (NetText::TryParseBoolean(r_token, truth)) return JsonNode::Bool(truth);
    if (r_token.empty() || r_token == "null") return JsonNode::Text(std::string_view());
    return JsonNode::Text(r_token);
}

std::string JsonParser::NewGuidText() {
    thread_local std::mt19937_64 engine{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    std::array<unsigned char, 16> bytes;
    for (std::size_t i = 0; i < 16; i += 8) {
        const std::uint64_t bits = engine();
        for (std::size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<unsigned char>(bits >> (8 * j));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += kHex[bytes[i] >> 4];
        text += kHex[bytes[i] & 0x0F];
    }
    return text;
}

}  // namespace JsonTree
