#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "platform/clr/ManagedRef.h"

namespace platform::clr {

// The primitive kinds a Value carries unboxed, one per managed primitive type.
template <class T>
concept Primitive = std::same_as<T, bool> || std::same_as<T, std::int8_t> || std::same_as<T, std::uint8_t> ||
    std::same_as<T, std::int16_t> || std::same_as<T, std::uint16_t> || std::same_as<T, char16_t> ||
    std::same_as<T, std::int32_t> || std::same_as<T, std::uint32_t> || std::same_as<T, std::int64_t> ||
    std::same_as<T, std::uint64_t> || std::same_as<T, float> || std::same_as<T, double>;

// A value crossing the managed boundary: none (null), a managed primitive, a text (a managed
// string, held as UTF-8) or a reference to any other managed object (boxed structs and enums
// included). Arguments are matched to parameters by kind, without numeric conversions: an int32
// passes for an Int32 parameter only (or for object, boxed).
class Value {
public:
    // The order matches the alternatives of Data.
    enum class Kind : std::uint8_t {
        None,
        Bool,
        SByte,
        Byte,
        Int16,
        UInt16,
        Char,
        Int32,
        UInt32,
        Int64,
        UInt64,
        Float,
        Double,
        Text,
        Object
    };

    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    template <Primitive T>
    Value(T r_value) noexcept : m_data(std::in_place_type<T>, r_value) {}
    Value(std::string r_text) : m_data(std::move(r_text)) {}
    Value(std::string_view r_text) : m_data(std::string(r_text)) {}
    Value(const char* r_text);   // a null pointer gives none
    Value(ManagedRef r_object);  // a null reference gives none

    Kind kind() const noexcept { return static_cast<Kind>(m_data.index()); }
    bool IsNone() const noexcept { return kind() == Kind::None; }

    template <Primitive T>
    const T* TryGet() const noexcept {
        return std::get_if<T>(&m_data);
    }
    const std::string* TryText() const noexcept { return std::get_if<std::string>(&m_data); }
    const ManagedRef* TryObject() const noexcept { return std::get_if<ManagedRef>(&m_data); }

    // The address of a primitive's unboxed bytes (what a runtime call reads an argument from);
    // nullptr for none, text and objects.
    // Inline and without a visit: it is asked for every marshalled argument.
    const void* PrimitiveData() const noexcept {
        switch (kind()) {
            case Kind::Bool:
                return std::get_if<bool>(&m_data);
            case Kind::SByte:
                return std::get_if<std::int8_t>(&m_data);
            case Kind::Byte:
                return std::get_if<std::uint8_t>(&m_data);
            case Kind::Int16:
                return std::get_if<std::int16_t>(&m_data);
            case Kind::UInt16:
                return std::get_if<std::uint16_t>(&m_data);
            case Kind::Char:
                return std::get_if<char16_t>(&m_data);
            case Kind::Int32:
                return std::get_if<std::int32_t>(&m_data);
            case Kind::UInt32:
                return std::get_if<std::uint32_t>(&m_data);
            case Kind::Int64:
                return std::get_if<std::int64_t>(&m_data);
            case Kind::UInt64:
                return std::get_if<std::uint64_t>(&m_data);
            case Kind::Float:
                return std::get_if<float>(&m_data);
            case Kind::Double:
                return std::get_if<double>(&m_data);
            default:
                return nullptr;
        }
    }

    // "none", "Int32", "Text", ... for messages.
    static std::string_view KindName(Kind r_kind) noexcept;

    // Primitives and texts compare by value, objects by identity; none equals none.
    friend bool operator==(const Value& r_a, const Value& r_b);

private:
    using Data =
        std::variant<std::monostate, bool, std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, char16_t,
                     std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double, std::string, ManagedRef>;
    Data m_data;
};

}  // namespace platform::clr
