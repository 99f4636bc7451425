#include "platform/clr/Value.h"

namespace platform::clr {

Value::Value(const char* r_text) {
    if (r_text != nullptr) m_data.emplace<std::string>(r_text);
}

Value::Value(ManagedRef r_object) {
    if (r_object) m_data.emplace<ManagedRef>(std::move(r_object));
}

std::string_view Value::KindName(Kind r_kind) noexcept {
    switch (r_kind) {
        case Kind::None:
            return "none";
        case Kind::Bool:
            return "Boolean";
        case Kind::SByte:
            return "SByte";
        case Kind::Byte:
            return "Byte";
        case Kind::Int16:
            return "Int16";
        case Kind::UInt16:
            return "UInt16";
        case Kind::Char:
            return "Char";
        case Kind::Int32:
            return "Int32";
        case Kind::UInt32:
            return "UInt32";
        case Kind::Int64:
            return "Int64";
        case Kind::UInt64:
            return "UInt64";
        case Kind::Float:
            return "Single";
        case Kind::Double:
            return "Double";
        case Kind::Text:
            return "String";
        case Kind::Object:
            return "Object";
    }
    return "?";
}

bool operator==(const Value& r_a, const Value& r_b) { return r_a.m_data == r_b.m_data; }

}  // namespace platform::clr
