/*
 * Picks a tag's text by the kind the value reports; each dereferenced Try call relies on that kind
 * matching the type it asks for.
 */
#include "net/SocketTag.h"

#include <charconv>

namespace VORODE::SOCKET {
namespace {

template <class T>
std::string Shortest(T r_value) {
    char text[64];
    // Without a format or precision, to_chars writes the shortest digits that read back as the
    // same T, so 0.1f gives 0.1.
    const auto end = std::to_chars(text, text + sizeof(text), r_value).ptr;
    return std::string(text, end);
}

}  // namespace

std::string SocketTagText(const core::Value& r_tag) {
    switch (r_tag.kind()) {
        case core::Value::Kind::None:
            return {};
        case core::Value::Kind::Text:
            return *r_tag.TryText();
        case core::Value::Kind::Bool:
            return *r_tag.TryGet<bool>() ? "True" : "False";
        case core::Value::Kind::Byte:
            // The byte is promoted to int here, so 65 prints as 65, not as a letter.
            return std::to_string(*r_tag.TryGet<std::uint8_t>());
        case core::Value::Kind::Int:
            return std::to_string(*r_tag.TryGet<std::int32_t>());
        case core::Value::Kind::Long:
            return std::to_string(*r_tag.TryGet<std::int64_t>());
        case core::Value::Kind::Float:
            return Shortest(*r_tag.TryGet<float>());
        case core::Value::Kind::Double:
            return Shortest(*r_tag.TryGet<double>());
        default:
            return r_tag.TypeName();  // an object without a text of its own prints its type
    }
}

}  // namespace VORODE::SOCKET
