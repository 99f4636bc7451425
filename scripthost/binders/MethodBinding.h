#pragma once

#include <any>
#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <utility>

#include "platform/clr/MethodInfo.h"
#include "scripthost/binders/Interpreter.h"

namespace IL {

// What the four method binders share: the kind check of the called method and the stack work of
// one call. A call's N values lie in the N slots right below the stack top; the first slot is at
// r_esp - N (the instance for instance methods, then the arguments in declaration order).
//
// All N slots are read and converted, in ascending order, before any is freed; then they are freed
// from the highest down. Freeing from the top releases every object-list entry the call used (an
// entry leaves the list only when it is the last), and a conversion failure leaves the stack
// exactly as it was, like the kind and instance checks do.
class MethodBinding {
public:
    MethodBinding() = delete;

    // The kind of method a binder accepts and the advice it gives for each kind it refuses, by the
    // method's actual kind: instance with result, instance without, static with, static without.
    struct Kind {
        std::string_view binder;  // the binder's class name
        bool isStatic;
        bool hasResult;
        std::array<std::string_view, 4> advice;
    };

    // Returns when r_method is of r_kind; else throws core::Exception "<binder>.Binding失败 , "
    // followed by "传入r_method为空" (no method) or the method's name and the advice.
    static void CheckKind(const Kind& r_kind, const platform::clr::MethodInfo* r_method);

    // Reads the instance (kInstance) and the arguments A..., frees their slots and hands the typed
    // values to r_call. An instance slot that holds no Self (none included) writes the error line
    // and throws core::NullReferenceException; an argument that does not convert throws
    // core::InvalidCastException. Returns the first slot of the call.
    template <bool kInstance, class Self, class... A, class Call>
    static StackObject* Take(Interpreter& r_intp, StackObject* r_esp, Interpreter::ObjectList& r_mStack,
                             Call&& r_call) {
        constexpr std::ptrdiff_t offset = kInstance ? 1 : 0;
        StackObject* const first = r_esp - (offset + static_cast<std::ptrdiff_t>(sizeof...(A)));
        auto self = [&] {
            if constexpr (kInstance) {
                std::any instance = Interpreter::RetriveObject(first, r_mStack);
                if (!Interpreter::IsInstance<Self>(instance)) ThrowNotAnInstance(r_intp);
                return std::any_cast<Self>(std::move(instance));
            } else {
                return 0;
            }
        }();
        // A braced list is evaluated left to right: slots are read in ascending order.
        auto arguments = [&]<std::size_t... I>(std::index_sequence<I...>) {
            return std::tuple<A...>{Interpreter::CheckCLRTypes<A>(
                Interpreter::RetriveObject(first + offset + static_cast<std::ptrdiff_t>(I), r_mStack))...};
        }
        (std::index_sequence_for<A...>{});
        for (StackObject* slot = r_esp; slot != first;) Interpreter::Free(--slot, r_mStack);
        if constexpr (kInstance)
            std::apply([&](A&... r_args) { r_call(std::move(self), std::move(r_args)...); }, arguments);
        else
            std::apply([&](A&... r_args) { r_call(std::move(r_args)...); }, arguments);
        return first;
    }

private:
    // "NullReferenceException: Object reference not set to an instance of an object.", a line
    // break and the interpreted call stack to the error log, then the exception.
    [[noreturn]] static void ThrowNotAnInstance(const Interpreter& r_intp);
};

}  // namespace IL
