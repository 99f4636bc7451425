#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace core {

class Value;

// The reference kinds a Value can hold besides host objects. Arrays are shared and mutable, as the
// callers on both sides of the call table expect: a row that hands back the buffer it was given
// hands back the same buffer.
using Bytes = std::shared_ptr<std::vector<std::uint8_t>>;
using ObjectArray = std::shared_ptr<std::vector<Value>>;
using TextArray = std::shared_ptr<std::vector<std::string>>;

// The boxed kinds: a Value holds exactly one of these types, and reads it back only as that type
// (a boxed int is not a long).
template <class T>
concept BoxedType = std::same_as<T, bool> || std::same_as<T, std::uint8_t> || std::same_as<T, std::int32_t> ||
    std::same_as<T, std::int64_t> || std::same_as<T, float> || std::same_as<T, double>;

// A dynamically typed value ("object") as it passes through late-bound calls: none, a boxed
// bool/byte/int/long/float/double, a text, a byte array, an array of values, an array of texts, or
// a host object. Copies share what they refer to, so a copy costs a reference-count step at most.
//
// Host objects are kept as the std::shared_ptr<T> they were boxed with and read back only as that
// same T (the static type at boxing, not a base or derived class).
//
// Two families of readers:
//   TryGet/TryText/TryBytes/.../TryHost: the value when it is exactly that kind, else nothing;
//   Unbox/CastText/CastBytes/.../Cast: the conversion a typed parameter makes of an argument.
//   Reference kinds accept none (giving an empty result); boxed kinds need a value of exactly that
//   type. Anything else throws InvalidCastException, a missing boxed value NullReferenceException.
class Value {
public:
    enum class Kind : std::uint8_t { None, Bool, Byte, Int, Long, Float, Double, Text, Bytes, Objects, Texts, Host };

    // Construction is implicit, as boxing is. Only the exact boxed types box (no char, no
    // unsigned int), so an argument never changes kind on the way in.
    Value() noexcept = default;
    Value(std::nullptr_t) noexcept {}
    template <BoxedType T>
    Value(T r_value) noexcept : m_data(std::in_place_type<T>, r_value) {}
    Value(std::string r_text);
    Value(std::string_view r_text) : Value(std::string(r_text)) {}
    Value(const char* r_text);  // a null pointer gives none
    // A null pointer gives none; byte, value and text vectors become their array kinds, anything
    // else a host object.
    template <class T>
    Value(std::shared_ptr<T> r_object) noexcept;

    Kind kind() const noexcept { return static_cast<Kind>(m_data.index()); }
    bool IsNone() const noexcept { return kind() == Kind::None; }

    template <BoxedType T>
    const T* TryGet() const noexcept {
        return std::get_if<T>(&m_data);
    }
    const std::string* TryText() const noexcept;
    Bytes TryBytes() const noexcept { return Reference<Bytes>(); }
    ObjectArray TryObjects() const noexcept { return Reference<ObjectArray>(); }
    TextArray TryTexts() const noexcept { return Reference<TextArray>(); }
    template <class T>
    std::shared_ptr<T> TryHost() const noexcept;
    // The type a host object was boxed as; nullptr for every other kind.
    const std::type_info* HostType() const noexcept {
        const HostRef* host = std::get_if<HostRef>(&m_data);
        return host != nullptr ? host->type : nullptr;
    }
    template <class T>
    bool IsHost() const noexcept {
        const HostRef* host = std::get_if<HostRef>(&m_data);
        return host != nullptr && *host->type == typeid(T);
    }

    template <BoxedType T>
    T Unbox() const;
    const std::string* CastText() const;
    Bytes CastBytes() const { return CastReference<Bytes>(Kind::Bytes); }
    ObjectArray CastObjects() const { return CastReference<ObjectArray>(Kind::Objects); }
    TextArray CastTexts() const { return CastReference<TextArray>(Kind::Texts); }
    template <class T>
    std::shared_ptr<T> Cast() const;

    // The address of what a reference kind refers to (the owner identity of keyed calls); nullptr
    // for none and boxed kinds.
    const void* Identity() const noexcept;

    // The type's name as the interpreted side prints it ("System.Int32", "System.Byte[]"); a host
    // object gives its C++ type name, none gives "null".
    std::string TypeName() const;

    // Equality as the interpreted side's Equals has it: boxed values of the same kind and texts by
    // value (a NaN equals a NaN), arrays and host objects by identity, none equals none.
    friend bool operator==(const Value& r_a, const Value& r_b) noexcept;

private:
    struct HostRef {
        std::shared_ptr<void> object;
        const std::type_info* type;
    };
    using Text = std::shared_ptr<const std::string>;
    // The order matches Kind.
    using Data = std::variant<std::monostate, bool, std::uint8_t, std::int32_t, std::int64_t, float, double, Text,
                              Bytes, ObjectArray, TextArray, HostRef>;

    template <class R>
    R Reference() const noexcept {
        const R* held = std::get_if<R>(&m_data);
        return held != nullptr ? *held : R();
    }
    template <class R>
    R CastReference(Kind r_target) const {
        if (IsNone()) return R();
        if (kind() != r_target) ThrowInvalidCast(KindName(r_target));
        return std::get<R>(m_data);
    }

    static std::string_view KindName(Kind r_kind) noexcept;
    static std::string CppTypeName(const std::type_info& r_type);
    [[noreturn]] void ThrowInvalidCast(std::string_view r_target) const;
    [[noreturn]] static void ThrowNullReference();

    template <class T>
    static constexpr Kind KindOf() {
        if constexpr (std::same_as<T, bool>) return Kind::Bool;
        if constexpr (std::same_as<T, std::uint8_t>) return Kind::Byte;
        if constexpr (std::same_as<T, std::int32_t>) return Kind::Int;
        if constexpr (std::same_as<T, std::int64_t>) return Kind::Long;
        if constexpr (std::same_as<T, float>) return Kind::Float;
        if constexpr (std::same_as<T, double>) return Kind::Double;
    }

    Data m_data;
};

template <class T>
Value::Value(std::shared_ptr<T> r_object) noexcept {
    static_assert(!std::is_const_v<T>, "box host objects as shared_ptr<T>, not shared_ptr<const T>");
    if (!r_object) return;
    if constexpr (std::same_as<T, std::vector<std::uint8_t>>)
        m_data.emplace<Bytes>(std::move(r_object));
    else if constexpr (std::same_as<T, std::vector<Value>>)
        m_data.emplace<ObjectArray>(std::move(r_object));
    else if constexpr (std::same_as<T, std::vector<std::string>>)
        m_data.emplace<TextArray>(std::move(r_object));
    else
        m_data.emplace<HostRef>(HostRef{std::static_pointer_cast<void>(std::move(r_object)), &typeid(T)});
}

template <class T>
std::shared_ptr<T> Value::TryHost() const noexcept {
    const HostRef* host = std::get_if<HostRef>(&m_data);
    if (host == nullptr || *host->type != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(host->object);
}

template <BoxedType T>
T Value::Unbox() const {
    if (const T* boxed = std::get_if<T>(&m_data)) return *boxed;
    if (IsNone()) ThrowNullReference();
    ThrowInvalidCast(KindName(KindOf<T>()));
}

template <class T>
std::shared_ptr<T> Value::Cast() const {
    if (IsNone()) return nullptr;
    if (auto host = TryHost<T>()) return host;
    ThrowInvalidCast(CppTypeName(typeid(T)));
}

}  // namespace core
