#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/calltable/Value.h"
#include "core/util/NullReferenceException.h"

namespace core {

// How a dynamically typed argument becomes a typed parameter of a host operation: boxed kinds
// must be present and exactly that type, reference kinds may be none. A plain text parameter
// (std::string, std::string_view) needs a text; std::optional<std::string> also takes none.
// Anything else throws (InvalidCastException, NullReferenceException).
template <class P>
struct Parameter {
    static_assert(sizeof(P) == 0, "no conversion from Value to this parameter type");
};

template <BoxedType P>
struct Parameter<P> {
    static P From(const Value& r_value) { return r_value.Unbox<P>(); }
};

template <>
struct Parameter<Value> {
    static const Value& From(const Value& r_value) { return r_value; }
};

template <>
struct Parameter<std::string_view> {
    // Points into the argument, which outlives the call.
    static std::string_view From(const Value& r_value) {
        const std::string* text = r_value.CastText();
        if (text == nullptr) throw NullReferenceException("A text argument is none.");
        return *text;
    }
};

template <>
struct Parameter<std::string> {
    static std::string From(const Value& r_value) { return std::string(Parameter<std::string_view>::From(r_value)); }
};

template <>
struct Parameter<std::optional<std::string>> {
    static std::optional<std::string> From(const Value& r_value) {
        const std::string* text = r_value.CastText();
        return text != nullptr ? std::optional<std::string>(*text) : std::nullopt;
    }
};

template <>
struct Parameter<Bytes> {
    static Bytes From(const Value& r_value) { return r_value.CastBytes(); }
};

template <>
struct Parameter<ObjectArray> {
    static ObjectArray From(const Value& r_value) { return r_value.CastObjects(); }
};

template <>
struct Parameter<TextArray> {
    static TextArray From(const Value& r_value) { return r_value.CastTexts(); }
};

template <class U>
struct Parameter<std::shared_ptr<U>> {
    static std::shared_ptr<U> From(const Value& r_value) { return r_value.Cast<U>(); }
};

// The argument converted for a parameter declared as A (references and const are looked through).
template <class A>
decltype(auto) ConvertArgument(const Value& r_value) {
    return Parameter<std::remove_cvref_t<A>>::From(r_value);
}

}  // namespace core
