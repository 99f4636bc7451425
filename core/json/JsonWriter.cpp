#include "core/json/JsonWriter.h"

#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/json/JsonNode.h"

namespace JsonTree {

namespace {

constexpr std::array<char, 256> MakeEscapes() {
    std::array<char, 256> table{};
    table['"'] = '"';
    table['\\'] = '\\';
    table['\b'] = 'b';
    table['\t'] = 't';
    table['\n'] = 'n';
    table['\f'] = 'f';
    table['\r'] = 'r';
    return table;
}
constexpr std::array<char, 256> kEscapes = MakeEscapes();

void AppendQuoted(std::string_view r_text, std::string& r_out) {
    r_out += '"';
    const char* p = r_text.data();
    const char* const end = p + r_text.size();
    const char* run = p;
    while (p < end) {
#if defined(__SSE2__)
        // Sixteen characters at a time while none of them is a quotation mark, a backslash or a
        // control character (which the table then decides on).
        if (end - p >= 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(chunk, _mm_set1_epi8(0x1F)), chunk);
            const __m128i marks =
                _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')), _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\')));
            const int mask = _mm_movemask_epi8(_mm_or_si128(control, marks));
            if (mask == 0) {
                p += 16;
                continue;
            }
            p += __builtin_ctz(static_cast<unsigned>(mask));
        }
#endif
        const char escape = kEscapes[static_cast<unsigned char>(*p)];
        if (escape != 0) {
            r_out.append(run, static_cast<std::size_t>(p - run));
            const char pair[2] = {'\\', escape};
            r_out.append(pair, 2);
            run = p + 1;
        }
        ++p;
    }
    r_out.append(run, static_cast<std::size_t>(end - run));
    r_out += '"';
}

}  // namespace

void JsonWriter::Write(const JsonNode& r_node, std::string& r_out) {
    using Kind = JsonNode::Kind;
    if (r_node.IsNone()) return;
    if (r_node.IsLeaf()) {
        if (r_node.GetKind() == Kind::Text)
            AppendQuoted(r_node.LeafText(), r_out);
        else
            r_out += r_node.LeafText();
        return;
    }

    // One frame per open container. The root array writes its leaves quoted, and so does every
    // array reached from it through arrays only; an object anywhere starts the nested form.
    struct Frame {
        const JsonNode* node;
        std::size_t next;
        bool rootArray;
    };
    std::vector<Frame> stack;
    const auto open = [&](const JsonNode& r_container, bool r_rootArray) {
        r_out += r_container.IsObject() ? '{' : '[';
        stack.push_back({&r_container, 0, r_rootArray});
    };
    open(r_node, r_node.IsArray());
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const JsonNode& container = *frame.node;
        if (frame.next == container.Count()) {
            r_out += container.IsObject() ? '}' : ']';
            stack.pop_back();
            continue;
        }
        const std::size_t i = frame.next++;
        if (i > 0) r_out += ',';
        const bool quoteLeaves = frame.rootArray;
        const JsonNode* child;
        if (container.IsObject()) {
            const JsonNode::Member& member = container.Members()[i];
            AppendQuoted(member.name, r_out);
            r_out += ':';
            child = &member.node;
        } else {
            child = &container.Items()[i];
        }
        switch (child->GetKind()) {
            case Kind::Object:
                open(*child, false);  // frame is invalid from here on
                break;
            case Kind::Array:
                open(*child, quoteLeaves);  // frame is invalid from here on
                break;
            case Kind::Text:
            case Kind::None:
                AppendQuoted(child->LeafText(), r_out);
                break;
            case Kind::Number:
            case Kind::Bool:
                if (quoteLeaves)
                    AppendQuoted(child->LeafText(), r_out);
                else
                    r_out += child->LeafText();
                break;
        }
    }
}

}  // namespace JsonTree
