#pragma once

#include <any>
#include <functional>
#include <type_traits>

#include "scripthost/binders/MethodBinding.h"

namespace IL {

// A ready-made body for a redirected call of an instance method with a result: r_action(instance, arguments...) gives
// the result, which is pushed into the instance's slot. One Binding per arity, 0 to 9 arguments of the types T in
// declaration order; the call occupies 1 + the arguments' slots below r_esp. r_isNewObj is accepted and ignored; a null
// r_action makes no call and pushes none. Answers the new stack top.
//
// Throws, before the stack is touched, for a method of another kind (see MethodBinding::CheckKind), for an instance
// slot that holds no T_SELF, and for an argument that does not convert. An exception of r_action reaches the caller
// unchanged, with the call's slots freed and nothing pushed.
class MethodBinderPushObj {
public:
    MethodBinderPushObj() = delete;

    template <class T_SELF, class... T>
    static StackObject* Binding(Interpreter* r_intp, StackObject* r_esp, Interpreter::ObjectList& r_mStack,
                                const platform::clr::MethodInfo* r_method, bool r_isNewObj,
                                std::type_identity_t<std::function<std::any(T_SELF, T...)>> r_action) {
        static_assert(sizeof...(T) <= 9, "a method with more than 9 parameters has no binder");
        (void)r_isNewObj;
        Check(r_method);
        std::any result;
        StackObject* first = MethodBinding::Take<true, T_SELF, T...>(*r_intp, r_esp, r_mStack, [&](auto&&... r_args) {
            if (r_action) result = r_action(std::forward<decltype(r_args)>(r_args)...);
        });
        return Interpreter::PushObject(first, r_mStack, std::move(result), false);
    }

private:
    static void Check(const platform::clr::MethodInfo* r_method) {
        static constexpr MethodBinding::Kind kind{"MethodBinderPushObj",
                                                  false,
                                                  true,
                                                  {"", "无返回值的类函数 , 请使用Helper.MethodBindingPushVoid",
                                                   "是有返回值的静态函数 , 请使用Helper.MethodBindingStaticPushObj",
                                                   "是无返回值的静态函数 , 请使用Helper.MethodBindingStaticPushVoid"}};
        MethodBinding::CheckKind(kind, r_method);
    }
};

}  // namespace IL
