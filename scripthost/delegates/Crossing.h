#pragma once

#include <string>

#include "platform/clr/ManagedThrow.h"
#include "platform/clr/Value.h"

namespace IL {

// How a C++ parameter or result of a host delegate crosses to the managed side and back: managed
// primitives and texts as themselves, anything else already as the layer's Value. A result of
// the wrong kind is an invalid cast, as the runtime would report unboxing it.
template <class T>
struct Crossing;

template <>
struct Crossing<platform::clr::Value> {
    static platform::clr::Value In(platform::clr::Value r_value) { return r_value; }
    static platform::clr::Value Out(platform::clr::Value r_value) { return r_value; }
};

template <platform::clr::Primitive T>
struct Crossing<T> {
    static platform::clr::Value In(T r_value) { return platform::clr::Value(r_value); }
    static T Out(const platform::clr::Value& r_value) {
        if (const T* held = r_value.TryGet<T>()) return *held;
        throw platform::clr::ManagedThrow::InvalidCast("a managed result of kind " +
                                                       std::string(platform::clr::Value::KindName(r_value.kind())) +
                                                       " where the host expects another");
    }
};

template <>
struct Crossing<std::string> {
    static platform::clr::Value In(std::string r_text) { return platform::clr::Value(std::move(r_text)); }
    // A null string reaches host code as the empty text.
    static std::string Out(const platform::clr::Value& r_value) {
        if (const std::string* text = r_value.TryText()) return *text;
        if (r_value.IsNone()) return {};
        throw platform::clr::ManagedThrow::InvalidCast("a managed result of kind " +
                                                       std::string(platform::clr::Value::KindName(r_value.kind())) +
                                                       " where the host expects a text");
    }
};

}  // namespace IL
