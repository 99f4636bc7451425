#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/clr/ManagedRef.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/clr/Value.h"

namespace platform::clr {

// A host function that managed code calls as the body of an extern method, in two forms: the
// native entry the runtime calls directly (managed primitives, strings and objects in the
// runtime's own calling convention) and a dynamic entry over Values for runtimes that dispatch
// by value (the fake). Make one with BindInternalCall<&Function>().
struct InternalCall {
    const void* native = nullptr;
    std::function<Value(std::span<const Value>)> dynamic;
};

namespace detail {

// A managed object or string as the runtime passes it to an internal call: valid only during the
// call, never to be kept (the collector may move it afterwards).
struct RawObject;

// Conversions of the runtime's raw arguments and results; they need a running runtime, which is
// always the case when the runtime calls a native entry.
std::string RawText(RawObject* r_string);
RawObject* NewRawText(std::string_view r_text);
ManagedRef KeepRaw(RawObject* r_object);
RawObject* RawTarget(const ManagedRef& r_object);
// Sets the exception being handled (inside a catch block) as the calling thread's pending managed
// exception; the runtime raises it in the managed caller once the internal call has returned.
void RaiseCurrentAsPending() noexcept;

[[noreturn]] void ThrowArgumentMismatch(std::size_t r_index, std::string_view r_expected, const Value& r_given);
[[noreturn]] void ThrowArgumentCount(std::size_t r_expected, std::size_t r_given);

// How one C++ parameter or result type crosses: `Abi` is its form in the native entry.
template <class T>
struct Marshal;

template <Primitive T>
struct Marshal<T> {
    // Managed bool travels as one byte.
    using Abi = std::conditional_t<std::is_same_v<T, bool>, std::uint8_t, T>;
    static T In(Abi r_raw) { return static_cast<T>(r_raw); }
    static Abi Out(T r_value) { return static_cast<Abi>(r_value); }
    static T FromValue(const Value& r_value, std::size_t r_index) {
        if (const T* held = r_value.TryGet<T>()) return *held;
        ThrowArgumentMismatch(r_index, "a primitive of the parameter's type", r_value);
    }
    static Value ToValue(T r_value) { return Value(r_value); }
};

template <>
struct Marshal<std::string> {
    using Abi = RawObject*;
    static std::string In(Abi r_raw) { return RawText(r_raw); }  // null gives ""
    static Abi Out(const std::string& r_text) { return NewRawText(r_text); }
    static std::string FromValue(const Value& r_value, std::size_t r_index) {
        if (const std::string* text = r_value.TryText()) return *text;
        if (r_value.IsNone()) return {};
        ThrowArgumentMismatch(r_index, "a text", r_value);
    }
    static Value ToValue(std::string r_text) { return Value(std::move(r_text)); }
};

template <>
struct Marshal<std::optional<std::string>> {
    using Abi = RawObject*;
    static std::optional<std::string> In(Abi r_raw) {
        if (r_raw == nullptr) return std::nullopt;
        return RawText(r_raw);
    }
    static Abi Out(const std::optional<std::string>& r_text) { return r_text ? NewRawText(*r_text) : nullptr; }
    static std::optional<std::string> FromValue(const Value& r_value, std::size_t r_index) {
        if (const std::string* text = r_value.TryText()) return *text;
        if (r_value.IsNone()) return std::nullopt;
        ThrowArgumentMismatch(r_index, "a text", r_value);
    }
    static Value ToValue(std::optional<std::string> r_text) { return r_text ? Value(std::move(*r_text)) : Value(); }
};

template <>
struct Marshal<ManagedRef> {
    using Abi = RawObject*;
    static ManagedRef In(Abi r_raw) { return KeepRaw(r_raw); }
    static Abi Out(const ManagedRef& r_object) { return RawTarget(r_object); }
    static ManagedRef FromValue(const Value& r_value, std::size_t r_index) {
        if (const ManagedRef* object = r_value.TryObject()) return *object;
        if (r_value.IsNone()) return {};
        ThrowArgumentMismatch(r_index, "an object", r_value);
    }
    static Value ToValue(ManagedRef r_object) { return Value(std::move(r_object)); }
};

template <class T>
using Plain = std::remove_cvref_t<T>;

template <auto F>
struct Binder;

template <class R, class... A, R (*F)(A...)>
struct Binder<F> {
    using Result = Plain<R>;

    static auto Native(typename Marshal<Plain<A>>::Abi... r_args) {
        if constexpr (std::is_void_v<R>) {
            try {
                F(Marshal<Plain<A>>::In(r_args)...);
            } catch (...) {
                RaiseCurrentAsPending();
            }
        } else {
            try {
                return Marshal<Result>::Out(F(Marshal<Plain<A>>::In(r_args)...));
            } catch (...) {
                RaiseCurrentAsPending();
            }
            // The managed caller sees the pending exception, not this value.
            return typename Marshal<Result>::Abi{};
        }
    }

    static Value Dynamic(std::span<const Value> r_args) {
        if (r_args.size() != sizeof...(A)) ThrowArgumentCount(sizeof...(A), r_args.size());
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            if constexpr (std::is_void_v<R>) {
                F(Marshal<Plain<A>>::FromValue(r_args[I], I)...);
                return Value();
            } else {
                return Marshal<Result>::ToValue(F(Marshal<Plain<A>>::FromValue(r_args[I], I)...));
            }
        }
        (std::index_sequence_for<A...>{});
    }
};

}  // namespace detail

// Both entries of an internal call whose body is F. F's parameters and result may be managed
// primitives (bool, std::int32_t, double, ...), std::string (a null string arrives as ""),
// std::optional<std::string> (null kept apart) and ManagedRef (any object); void results too.
// An exception leaving F becomes the managed caller's exception (see ManagedThrow).
template <auto F>
InternalCall BindInternalCall() {
    using B = detail::Binder<F>;
    return InternalCall{reinterpret_cast<const void*>(&B::Native), &B::Dynamic};
}

}  // namespace platform::clr
