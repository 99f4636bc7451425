#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "core/util/InvalidCastException.h"
#include "scripthost/binders/StackObject.h"

namespace IL {

// An evaluation stack with its object list, in the shape that redirections of host-method calls
// work on: the N values of one call lie in the N slots right below the stack top, objects live in
// the object list and slots refer to them by index. The method binders (MethodBinderPushObj and
// its siblings) use only the operations below.
//
// One interpreter runs one call at a time on one thread; nothing here is locked.
class Interpreter {
public:
    using ObjectList = std::vector<std::any>;

    explicit Interpreter(std::size_t r_slots = 256) : m_slots(r_slots) {}
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    StackObject* Base() { return m_slots.data(); }
    ObjectList& Objects() { return m_objects; }

    // The interpreted call stack as text (what the error log shows after a failed call).
    const std::string& StackText() const { return m_stackText; }
    void SetStackText(std::string r_text) { m_stackText = std::move(r_text); }

    // --- Pushing arguments (the interpreter's side of a call) -----------------------------------
    // Each returns the slot above the one written.
    static StackObject* PushInteger(StackObject* r_esp, std::int32_t r_value);
    static StackObject* PushLong(StackObject* r_esp, std::int64_t r_value);
    static StackObject* PushDouble(StackObject* r_esp, double r_value);
    static StackObject* PushNull(StackObject* r_esp);

    // --- The operations a redirection uses ------------------------------------------------------

    // The slot's value as an object: primitives boxed (Integer as std::int32_t, Long as
    // std::int64_t, Float as float, Double as double), an object slot's list entry, none for Null.
    static std::any RetriveObject(const StackObject* r_slot, const ObjectList& r_mStack);
    // Releases what the slot holds: an object slot's entry leaves the list only when it is the
    // list's last (entries below stay until their own turn); the slot becomes Null.
    static void Free(StackObject* r_slot, ObjectList& r_mStack);
    // Writes r_obj into r_slot and returns the slot above it. Without r_isBox a boxed primitive is
    // stored unboxed in the slot; anything else (and everything with r_isBox) goes into the list.
    static StackObject* PushObject(StackObject* r_slot, ObjectList& r_mStack, std::any r_obj, bool r_isBox);

    // The interpreter's conversion of a slot's object to the host type T: integers and floating
    // values to the numeric type (int32 to bool, char16_t, the small integers; int64 to the 64-bit
    // ones), anything else as it is. Then the cast: none stays none for the types that can be none
    // (pointers, shared pointers, std::any, std::optional), and a value of another type throws
    // core::InvalidCastException.
    template <class T>
    static T CheckCLRTypes(const std::any& r_value);

    // Whether r_value holds a T that is not none (the instance check of the binders).
    template <class T>
    static bool IsInstance(const std::any& r_value);

private:
    template <class T>
    static constexpr bool kNullable = std::is_pointer_v<T> || std::is_same_v<T, std::any>;

    std::vector<StackObject> m_slots;
    ObjectList m_objects;
    std::string m_stackText;
};

namespace detail {
template <class T>
struct IsSharedOrOptional : std::false_type {};
template <class T>
struct IsSharedOrOptional<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsSharedOrOptional<std::optional<T>> : std::true_type {};
}  // namespace detail

template <class T>
T Interpreter::CheckCLRTypes(const std::any& r_value) {
    constexpr bool nullable = kNullable<T> || detail::IsSharedOrOptional<T>::value;
    if constexpr (std::is_same_v<T, std::any>) {
        return r_value;
    } else {
        if (!r_value.has_value()) {
            if constexpr (nullable) return T{};
            throw core::InvalidCastException("Specified cast is not valid.");
        }
        if constexpr (std::is_arithmetic_v<T>) {
            if (const auto* integer = std::any_cast<std::int32_t>(&r_value)) return static_cast<T>(*integer);
            if (const auto* wide = std::any_cast<std::int64_t>(&r_value)) return static_cast<T>(*wide);
            if (const auto* single = std::any_cast<float>(&r_value)) return static_cast<T>(*single);
            if (const auto* real = std::any_cast<double>(&r_value)) return static_cast<T>(*real);
        }
        if (const T* value = std::any_cast<T>(&r_value)) return *value;
        throw core::InvalidCastException("Specified cast is not valid.");
    }
}

template <class T>
bool Interpreter::IsInstance(const std::any& r_value) {
    const T* value = std::any_cast<T>(&r_value);
    if (value == nullptr) return false;
    if constexpr (std::is_pointer_v<T> || detail::IsSharedOrOptional<T>::value)
        return static_cast<bool>(*value);
    else
        return true;
}

}  // namespace IL
