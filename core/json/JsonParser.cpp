#include "core/json/JsonParser.h"

#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <random>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/json/CultureInfo.h"
#include "core/json/JsonBlocks.h"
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
// like the platform's plain integer parse; false when it is not one. r_out is the token itself or
// lies in r_buffer.
bool CanonicalInteger(std::string_view r_token, char (&r_buffer)[24], std::string_view& r_out) {
    // The plain integer style allows only white space, a sign and digits.
    if (r_token.empty()) return false;
    const char first = r_token.front();
    if (!(first >= '0' && first <= '9') && first != '-' && first != '+' && first != ' ' &&
        !(first >= '\t' && first <= '\r'))
        return false;
    // Already canonical: an optional minus, then no leading zero and at most 18 digits.
    std::size_t digits = r_token.size();
    std::size_t start = 0;
    if (r_token[0] == '-') {
        start = 1;
        --digits;
    }
    if (digits >= 1 && digits <= 18 && (r_token[start] != '0' || (digits == 1 && start == 0))) {
        bool allDigits = true;
        for (std::size_t i = start; i < r_token.size() && allDigits; ++i)
            allDigits = r_token[i] >= '0' && r_token[i] <= '9';
        if (allDigits) {
            r_out = r_token;
            return true;
        }
    }
    std::int64_t signedValue = 0;
    if (NetText::TryParseInteger(r_token, NumberStyles::Integer, CultureInfo::EnUs(), signedValue)) {
        r_out = {r_buffer, static_cast<std::size_t>(
                               std::to_chars(r_buffer, r_buffer + sizeof(r_buffer), signedValue).ptr - r_buffer)};
        return true;
    }
    std::uint64_t unsignedValue = 0;
    if (NetText::TryParseInteger(r_token, NumberStyles::Integer, CultureInfo::EnUs(), unsignedValue)) {
        r_out = {r_buffer, static_cast<std::size_t>(
                               std::to_chars(r_buffer, r_buffer + sizeof(r_buffer), unsignedValue).ptr - r_buffer)};
        return true;
    }
    return false;
}

// What an unquoted token becomes: its kind and leaf text (which may lie in r_buffer).
JsonNode::Kind UnquotedElement(std::string_view r_token, char (&r_buffer)[24], std::string_view& r_text) {
    if (CanonicalInteger(r_token, r_buffer, r_text)) return JsonNode::Kind::Number;
    bool truth = false;
    if (r_token == "true" || r_token == "false") {
        r_text = r_token;
        return JsonNode::Kind::Bool;
    }
    if (NetText::TryParseBoolean(r_token, truth)) {
        r_text = truth ? "true" : "false";
        return JsonNode::Kind::Bool;
    }
    r_text = r_token == "null" ? std::string_view() : r_token;
    return JsonNode::Kind::Text;
}

// The first of '"', '\\', line feed and carriage return at or after r_p, or r_end.
const char* QuotedRunEnd(const char* r_p, const char* r_end) {
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    while (r_end - r_p >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r_p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, backslash)),
                         _mm_or_si128(_mm_cmpeq_epi8(chunk, lineFeed), _mm_cmpeq_epi8(chunk, carriageReturn)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0) return r_p + __builtin_ctz(static_cast<unsigned>(mask));
        r_p += 16;
    }
#endif
    while (r_p < r_end && !kQuotedStop[static_cast<unsigned char>(*r_p)]) ++r_p;
    return r_p;
}

// A token being collected: a piece of the text where it is one run of it (most are), else a copy.
struct Token {
    const char* data = nullptr;
    std::size_t size = 0;
    bool copied = false;
    bool quoted = false;
    std::string copy;

    std::string_view View() const { return copied ? std::string_view(copy) : std::string_view(data, size); }
    bool Empty() const { return copied ? copy.empty() : size == 0; }
    void Append(const char* r_p, std::size_t r_n) {
        if (r_n == 0) return;
        if (copied) {
            copy.append(r_p, r_n);
        } else if (size == 0) {
            data = r_p;
            size = r_n;
        } else {
            copy.assign(data, size);
            copy.append(r_p, r_n);
            copied = true;
        }
    }
    void Push(char r_c) {
        if (!copied) {
            copy.assign(data, size);
            copied = true;
        }
        copy += r_c;
    }
    void Clear() {
        size = 0;
        if (copied) {
            copy.clear();
            copied = false;
        }
        quoted = false;
    }
    // Becomes r_other, which is cleared.
    void Take(Token& r_other) {
        data = r_other.data;
        size = r_other.size;
        quoted = r_other.quoted;
        if (copied || r_other.copied) copy.swap(r_other.copy);
        copied = r_other.copied;
        r_other.copied = false;
        r_other.Clear();
    }
};

// A child waiting for its container: the bytes of a member (name and node) or of an item (node).
struct Waiting {
    detail::Cell name;
    detail::Cell node;
};
static_assert(sizeof(Waiting) == sizeof(JsonMember));

// The stack of children waiting for their container, kept by each thread from one parse to the
// next: a large one would otherwise be mapped and faulted in afresh by every parse.
struct ChildStack {
    std::vector<Waiting> children;
    bool busy = false;
};
thread_local ChildStack t_stack;
constexpr std::size_t kKeptStackBytes = 16 * 1024 * 1024;

}  // namespace

class JsonParser::Reader {
public:
    using Kind = JsonNode::Kind;
    using Storage = detail::Cell::Storage;
    using Body = JsonNode::Body;
    using Blocks = JsonNode::Blocks;

    Reader(std::string_view r_text, TextPrivacy r_privacy)
        : m_text(r_text),
          m_begin(reinterpret_cast<std::uintptr_t>(r_text.data())),
          m_end(m_begin + r_text.size()),
          m_privacy(r_privacy),
          m_children(BorrowStack()) {
        // Children wait here until their container closes; an element takes at least a few
        // characters of text, so this is about what a large text needs, and growing the stack
        // by doubling would move every waiting child several times over.
        const std::size_t hint = r_text.size() / 32;
        if (m_children.capacity() < hint) m_children.reserve(hint);
    }
    ~Reader() {
        if (m_blocks != nullptr) Blocks::Free(m_blocks);
        if (&m_children != &t_stack.children) return;
        m_children.clear();
        // A stack grown by an exceptionally large text is not kept.
        if (m_children.capacity() * sizeof(Waiting) > kKeptStackBytes) std::vector<Waiting>().swap(m_children);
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
                p = QuotedRunEnd(p, end);
                m_token.Append(run, static_cast<std::size_t>(p - run));
                if (p == end) break;
                const char c = *p++;
                if (c == '"') {
                    inQuotes = false;
                    p = AfterToken(p, end, inQuotes);
                } else if (c == '\\') {
                    if (p == end) break;
                    p = Escape(p, end);
                }
                continue;  // line feeds and carriage returns are dropped
            }
            const char c = *p++;
            switch (c) {
                case '{':
                    Open(Kind::Object);
                    p = OpeningQuote(p, end, inQuotes);
                    break;
                case '[':
                    Open(Kind::Array);
                    p = OpeningQuote(p, end, inQuotes);
                    break;
                case '}':
                case ']':
                    Close();
                    p = AfterToken(p, end, inQuotes);
                    break;
                case ':':
                    m_name.Take(m_token);
                    break;
                case ',':
                    Comma();
                    break;
                case '"':
                    inQuotes = true;
                    m_token.quoted = true;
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
                    m_token.Append(run, static_cast<std::size_t>(p - run));
                    p = AfterToken(p, end, inQuotes);
                    break;
                }
            }
        }
        if (inQuotes) throw JsonParseError("JSON Parse: Quotation marks seems to be messed up.");
        if (!m_frames.empty()) return Root(Build(m_frames.back()));  // the innermost open container
        if (m_haveRoot) return Root(m_root);
        if (r_bareValue && (!m_token.Empty() || m_token.quoted))
            return JsonParser::Element(m_token.View(), m_token.quoted);
        return JsonNode();
    }

private:
    void Comma() {
        if (!m_token.Empty() || m_token.quoted) {
            if (m_frames.empty()) throw JsonParseError(NullReferenceError().what());
            AddElement();
        }
        ClearPending();
    }

    // What most often follows a token or a closing bracket, taken here rather than by another
    // round of the dispatch in Run (whose jumps the processor would mostly mispredict): a colon or
    // a comma, then the quotation mark that opens the next token. The same steps as in Run.
    const char* AfterToken(const char* r_p, const char* r_end, bool& r_inQuotes) {
        if (r_p == r_end) return r_p;
        if (*r_p == ':')
            m_name.Take(m_token);
        else if (*r_p == ',')
            Comma();
        else
            return r_p;
        return OpeningQuote(r_p + 1, r_end, r_inQuotes);
    }

    const char* OpeningQuote(const char* r_p, const char* r_end, bool& r_inQuotes) {
        if (r_p == r_end || *r_p != '"') return r_p;
        r_inQuotes = true;
        m_token.quoted = true;
        return r_p + 1;
    }

    std::vector<Waiting>& BorrowStack() {
        if (t_stack.busy) return m_ownChildren;
        t_stack.busy = true;
        return t_stack.children;
    }

    // An open container. Its children wait on the shared m_children stack from m_start on, and
    // the container is built once, exactly sized, when it closes.
    struct Frame {
        std::size_t start;
        detail::Cell name;  // its member name in an object parent
        Kind kind;
        bool placed;  // has a place in its parent (an array item, or a member with a name)
    };

    Blocks& Store() {
        // About what the tree takes of a typical text; more blocks follow when it takes more.
        if (m_blocks == nullptr) m_blocks = Blocks::Make(m_text.size() * 2);
        return *m_blocks;
    }

    // A text where the tree keeps it, with the tag r_tag: in place, or in the document's blocks.
    detail::Cell TextCell(std::string_view r_text, std::uint8_t r_tag = 0) {
        if (r_text.size() > detail::Cell::kInline)
            return detail::Cell::Far(Storage::SharedText, Store().Copy(r_text), r_text.size(), r_tag);
        // Most texts are a piece of the text being read, with at least 16 bytes behind them.
        const auto at = reinterpret_cast<std::uintptr_t>(r_text.data());
        if (at >= m_begin && at + 16 <= m_end) return detail::Cell::InlineFrom16(r_text.data(), r_text.size(), r_tag);
        char padded[16];
        if (!r_text.empty()) std::memcpy(padded, r_text.data(), r_text.size());
        return detail::Cell::InlineFrom16(padded, r_text.size(), r_tag);
    }

    detail::Cell Leaf(Kind r_kind, std::string_view r_text) {
        return TextCell(r_text, static_cast<std::uint8_t>(r_kind));
    }

    // The document's root, which from now on owns the blocks.
    JsonNode Root(detail::Cell r_cell) {
        JsonNode root;
        root.m_cell = detail::Cell::Far(Storage::OwnerBody, r_cell.Pointer(), 0, r_cell.Tag());
        m_blocks = nullptr;
        return root;
    }

    // The escape after a backslash inside quotation marks; r_p is the character after it.
    const char* Escape(const char* r_p, const char* r_end) {
        const char c = *r_p++;
        switch (c) {
            case 'b':
                m_token.Push('\b');
                break;
            case 'f':
                m_token.Push('\f');
                break;
            case 'n':
                m_token.Push('\n');
                break;
            case 'r':
                m_token.Push('\r');
                break;
            case 't':
                m_token.Push('\t');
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
                std::string utf8;
                AppendUtf8(utf8, cp);
                for (char byte : utf8) m_token.Push(byte);
                break;
            }
            default:
                m_token.Push(c);
                break;
        }
        return r_p;
    }

    void ClearPending() {
        m_name.Clear();
        m_token.Clear();
    }

    // A member name is used when it was written (quoted, even empty) or is not empty.
    bool HasName(std::string_view r_trimmed) const { return !r_trimmed.empty() || m_name.quoted; }

    void Open(Kind r_kind) {
        const bool inObject = !m_frames.empty() && m_frames.back().kind == Kind::Object;
        // Written field by field in place: a frame built aside and copied in would be read back
        // before its parts had reached memory.
        Frame& frame = m_frames.emplace_back();
        frame.kind = r_kind;
        frame.start = m_children.size();
        frame.placed = true;
        frame.name = detail::Cell::Empty();
        if (inObject) {
            const std::string_view name = TrimName(m_name.View());
            frame.placed = HasName(name);
            if (frame.placed) frame.name = TextCell(name);
        }
        ClearPending();
    }

    void Close() {
        if (m_frames.empty())
            throw JsonParseError("JSON Parse: Too many closing brackets: " + Shown(m_text, m_privacy));
        if (!m_token.Empty() || m_token.quoted) AddElement();
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        const detail::Cell node = Build(frame);
        m_children.resize(frame.start);
        if (m_frames.empty()) {
            m_root = node;
            m_haveRoot = true;
        } else if (frame.placed) {
            Waiting& waiting = m_children.emplace_back();
            waiting.name = frame.name;
            waiting.node = node;
        }
        ClearPending();
    }

    // The container of r_frame, made at once in the blocks from its waiting children.
    detail::Cell Build(const Frame& r_frame) {
        const std::size_t count = m_children.size() - r_frame.start;
        const Waiting* children = m_children.data() + r_frame.start;
        const std::size_t each = r_frame.kind == Kind::Object ? sizeof(JsonMember) : sizeof(JsonNode);
        Blocks& blocks = Store();
        void* memory = blocks.Allocate(sizeof(Body) + each * count);
        Body* body = new (memory) Body(r_frame.kind, &blocks);
        body->children = body + 1;
        body->capacity = static_cast<std::uint32_t>(count);
        if (r_frame.kind == Kind::Object) {
            PlaceMembers(*body, children, count);
        } else {
            JsonNode* items = body->Items();
            for (std::size_t i = 0; i < count; ++i)
                std::memcpy(static_cast<void*>(items + i), &children[i].node, sizeof(JsonNode));
            body->count = static_cast<std::uint32_t>(count);
        }
        return detail::Cell::Far(Storage::SharedBody, body, 0, static_cast<std::uint8_t>(r_frame.kind));
    }

    // Members in order; a name that came before is replaced in place. Large objects get their
    // index sized for all members at once, and the slots of later names are fetched into the
    // cache while earlier ones are placed: the index lookups, not the parsing, would otherwise
    // set the pace.
    void PlaceMembers(Body& r_body, const Waiting* r_children, std::size_t r_count) {
        JsonMember* members = r_body.Members();
        const auto place = [&](const Waiting& r_child) {
            std::memcpy(static_cast<void*>(members + r_body.count), &r_child, sizeof(JsonMember));
            ++r_body.count;
        };
        if (r_count < Body::kIndexFrom) {
            for (std::size_t i = 0; i < r_count; ++i) {
                const detail::Cell& name = r_children[i].name;
                std::size_t j = 0;
                while (j < r_body.count && !detail::Cell::SameText(members[j].name.m_cell, name)) ++j;
                if (j < r_body.count)
                    members[j].node.m_cell = r_children[i].node;
                else
                    place(r_children[i]);
            }
            return;
        }
        const std::size_t slots = Body::SlotsFor(r_count);
        r_body.index = static_cast<std::uint64_t*>(Store().Allocate(slots * sizeof(std::uint64_t)));
        std::memset(r_body.index, 0, slots * sizeof(std::uint64_t));
        r_body.slots = static_cast<std::uint32_t>(slots);
        m_hashes.resize(r_count);
        for (std::size_t i = 0; i < r_count; ++i) m_hashes[i] = Body::Hash(r_children[i].name.Text());
        const std::size_t mask = slots - 1;
        constexpr std::size_t kAhead = 16;
        for (std::size_t i = 0; i < r_count; ++i) {
            if (i + kAhead < r_count) __builtin_prefetch(&r_body.index[m_hashes[i + kAhead] & mask]);
            const std::ptrdiff_t found = r_body.FindIndexed(r_children[i].name.Text(), m_hashes[i]);
            if (found >= 0) {
                members[found].node.m_cell = r_children[i].node;
                continue;
            }
            place(r_children[i]);
            r_body.IndexMember(r_body.count - 1, m_hashes[i]);
        }
    }

    void AddElement() {
        const std::string_view token = m_token.View();
        detail::Cell leaf;
        if (m_token.quoted) {
            leaf = Leaf(Kind::Text, token);
        } else {
            char buffer[24];
            std::string_view text;
            const Kind kind = UnquotedElement(token, buffer, text);
            leaf = Leaf(kind, text);
        }
        detail::Cell name = detail::Cell::Empty();
        if (m_frames.back().kind == Kind::Object) {
            const std::string_view trimmed = TrimName(m_name.View());
            name = HasName(trimmed) ? TextCell(trimmed) : TextCell(JsonParser::NewGuidText());
        }
        Waiting& waiting = m_children.emplace_back();
        waiting.name = name;
        waiting.node = leaf;
    }

    std::string_view m_text;
    std::uintptr_t m_begin;
    std::uintptr_t m_end;
    TextPrivacy m_privacy;
    Blocks* m_blocks = nullptr;  // until the root takes them
    detail::Cell m_root;
    bool m_haveRoot = false;
    std::vector<Frame> m_frames;
    std::vector<Waiting> m_ownChildren;  // when the thread's stack is taken (a parse within a parse)
    std::vector<Waiting>& m_children;
    std::vector<std::size_t> m_hashes;
    Token m_token;
    Token m_name;
};

JsonNode JsonParser::Parse(std::string_view r_text, TextPrivacy r_privacy, bool r_bareValue) {
    return Reader(r_text, r_privacy).Run(r_bareValue);
}

JsonNode JsonParser::Element(std::string_view r_token, bool r_quoted) {
    if (r_quoted) return JsonNode::Text(r_token);
    char buffer[24];
    std::string_view text;
    const JsonNode::Kind kind = UnquotedElement(r_token, buffer, text);
    return JsonNode(kind, text);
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
