#pragma once

#include <any>
#include <functional>
#include <type_traits>

#include "scripthost/binders/MethodBinding.h"

namespace IL {

// A ready-made body for a redirected call of an instance method without result: r_action(instance, arguments...). One
// Binding per arity, 0 to 9 arguments of the types T in declaration order; the call occupies 1 + the arguments' slots
// below r_esp. r_isNewObj is accepted and ignored; a null r_action makes no call. Answers the new stack top.
//
// Throws, before the stack is touched, for a method of another kind (see MethodBinding::CheckKind), for an instance
// slot that holds no T_SELF, and for an argument that does not convert. An exception of r_action reaches the caller
// unchanged, with the call's slots freed and nothing pushed.
class MethodBinderPushVoid {
public:
    MethodBinderPushVoid() = delete;

    template <class T_SELF, class... T>
    static StackObject* Binding(Interpreter* r_intp, StackObject* r_esp, Interpreter::ObjectList& r_mStack,
                                const platform::clr::MethodInfo* r_method, bool r_isNewObj,
                                std::type_identity_t<std::function<void(T_SELF, T...)>> r_action) {
        static_assert(sizeof...(T) <= 9, "a method with more than 9 parameters has no binder");
        (void)r_isNewObj;
        Check(r_method);
        return MethodBinding::Take<true, T_SELF, T...>(*r_intp, r_esp, r_mStack, [&](auto&&... r_args) {
            if (r_action) r_action(std::forward<decltype(r_args)>(r_args)...);
        });
    }

private:
    static void Check(const platform::clr::MethodInfo* r_method) {
        static constexpr MethodBinding::Kind kind{"MethodBinderPushVoid",
                                                  false,
                                                  false,
                                                  {"有返回值的类函数 , 请使用Helper.MethodBindingPushObj", "",
                                                   "是有返回值的静态函数 , 请使用Helper.MethodBindingStaticPushObj",
                                                   "是无返回值的静态函数 , 请使用Helper.MethodBindingStaticPushVoid"}};
        MethodBinding::CheckKind(kind, r_method);
    }
};

}  // namespace IL
