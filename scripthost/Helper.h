#pragma once

#include <span>
#include <string_view>

#include "platform/clr/Domain.h"
#include "scripthost/binders/MethodBinderPushObj.h"
#include "scripthost/binders/MethodBinderPushVoid.h"
#include "scripthost/binders/MethodBinderStaticPushObj.h"
#include "scripthost/binders/MethodBinderStaticPushVoid.h"

namespace platform::engine {
class SceneObject;
}

namespace IL {

// How host objects that stand for interpreted objects (adaptor instance objects, script-component
// timers) find the interpreted methods they forward to, once, and call them without letting an
// interpreted failure break the host.
//
// Name lookups prefer, in this order, over the type's own methods and then its base classes':
//   1. a method named exactly r_method;
//   2. an explicit interface implementation of it: a name ending in "." and r_method (a text that
//      begins with ">." matches the explicit implementations of a generic interface, whose names
//      end in ">." and the member name);
//   3. a method whose name holds r_method at position 1 or later (case-sensitive).
// Each tier takes the first match in listing order, so "Start" finds Start even where OnStart is
// listed first, and "Update" never finds UpdateInvoke.
//
// The lookups only read loaded types and may run on any thread; so may Invoke, which borrows an
// interpreter of its own for each call.
class Helper {
public:
    Helper() = delete;

    // None for a type none or an empty name, and when nothing matches. No parameter count is
    // checked. The forms without a domain use ClrController's.
    static platform::clr::MethodHandle FindMethod(const platform::clr::Domain& r_domain,
                                                  platform::clr::TypeHandle r_type, std::string_view r_method);
    static platform::clr::MethodHandle FindMethod(platform::clr::TypeHandle r_type, std::string_view r_method);

    // Exact lookups by name and r_param_count first: the interface's full name (a nested interface
    // with "+", then with "." as compilers name the implementations), ".", r_method; the interface's
    // short name, ".", r_method; r_method alone. Otherwise FindMethod (any parameter count).
    static platform::clr::MethodHandle FindInterfaceMethod(const platform::clr::Domain& r_domain,
                                                           platform::clr::TypeHandle r_type,
                                                           platform::clr::TypeHandle r_interface_type,
                                                           std::string_view r_method, int r_param_count);
    static platform::clr::MethodHandle FindInterfaceMethod(platform::clr::TypeHandle r_type,
                                                           platform::clr::TypeHandle r_interface_type,
                                                           std::string_view r_method, int r_param_count);

    // One guarded call of an interpreted method: static ones without an instance, others on
    // r_typeInstance. Never throws: a method none, a domain none, a host method, a call the runtime
    // refuses and any exception of the interpreted method write one error line (the message, a
    // line break, the interpreted call stack; the host's stack when there is none) and answer
    // none. The borrowed interpreter is given back on every path.
    static platform::clr::Value Invoke(platform::clr::MethodHandle r_method, platform::clr::Domain* r_appDomain,
                                       const platform::clr::Value& r_typeInstance,
                                       std::span<const platform::clr::Value> r_params);

    // --- Method binders ---------------------------------------------------------------------------
    // The entry points of hand-written redirections of host-method calls: each forwards everything
    // to the Binding of its binder (see MethodBinderPushObj and its siblings).
    template <class T_SELF, class... T>
    static StackObject* MethodBindingPushObj(Interpreter* r_intp, StackObject* r_esp, Interpreter::ObjectList& r_mStack,
                                             const platform::clr::MethodInfo* r_method, bool r_isNewObj,
                                             std::type_identity_t<std::function<std::any(T_SELF, T...)>> r_action) {
        return MethodBinderPushObj::Binding<T_SELF, T...>(r_intp, r_esp, r_mStack, r_method, r_isNewObj,
                                                          std::move(r_action));
    }
    template <class T_SELF, class... T>
    static StackObject* MethodBindingPushVoid(Interpreter* r_intp, StackObject* r_esp,
                                              Interpreter::ObjectList& r_mStack,
                                              const platform::clr::MethodInfo* r_method, bool r_isNewObj,
                                              std::type_identity_t<std::function<void(T_SELF, T...)>> r_action) {
        return MethodBinderPushVoid::Binding<T_SELF, T...>(r_intp, r_esp, r_mStack, r_method, r_isNewObj,
                                                           std::move(r_action));
    }
    template <class... T>
    static StackObject* MethodBindingStaticPushObj(Interpreter* r_intp, StackObject* r_esp,
                                                   Interpreter::ObjectList& r_mStack,
                                                   const platform::clr::MethodInfo* r_method, bool r_isNewObj,
                                                   std::type_identity_t<std::function<std::any(T...)>> r_action) {
        return MethodBinderStaticPushObj::Binding<T...>(r_intp, r_esp, r_mStack, r_method, r_isNewObj,
                                                        std::move(r_action));
    }
    template <class... T>
    static StackObject* MethodBindingStaticPushVoid(Interpreter* r_intp, StackObject* r_esp,
                                                    Interpreter::ObjectList& r_mStack,
                                                    const platform::clr::MethodInfo* r_method, bool r_isNewObj,
                                                    std::type_identity_t<std::function<void(T...)>> r_action) {
        return MethodBinderStaticPushVoid::Binding<T...>(r_intp, r_esp, r_mStack, r_method, r_isNewObj,
                                                         std::move(r_action));
    }

    // --- Component lookups for interpreted code ---------------------------------------------------
    // A lookup by an interpreted script-component or listener class (or by the listener interface
    // in the ...T forms) answers the interpreted instances on the object, its descendants or its
    // ancestors, inactive objects included; a plain interpreted class answers none. Every other
    // type is the engine's lookup by that host type (inactive objects left out of the single
    // in-children and in-parent forms). Single forms answer an instance or none; multiple forms an
    // object[] of them, none when a lookup by an interpreted class finds nothing. The ...Type
    // forms take a reflection type (anything else gives the engine no type: an argument error),
    // the ...T forms a type handle. ClrController's domain.
    static platform::clr::Value GetComponentType(platform::engine::SceneObject& r_gameObject,
                                                 const platform::clr::Value& r_arg);
    static platform::clr::Value GetComponentsType(platform::engine::SceneObject& r_gameObject,
                                                  const platform::clr::Value& r_arg);
    static platform::clr::Value GetComponentInChildrenType(platform::engine::SceneObject& r_gameObject,
                                                           const platform::clr::Value& r_arg);
    static platform::clr::Value GetComponentsInChildrenType(platform::engine::SceneObject& r_gameObject,
                                                            const platform::clr::Value& r_arg);
    static platform::clr::Value GetComponentInParentType(platform::engine::SceneObject& r_gameObject,
                                                         const platform::clr::Value& r_arg);
    static platform::clr::Value GetComponentsInParentType(platform::engine::SceneObject& r_gameObject,
                                                          const platform::clr::Value& r_arg);
    static platform::clr::Value GetComponentT(platform::engine::SceneObject& r_gameObject,
                                              platform::clr::TypeHandle r_type);
    static platform::clr::Value GetComponentsT(platform::engine::SceneObject& r_gameObject,
                                               platform::clr::TypeHandle r_type);
    static platform::clr::Value GetComponentInChildrenT(platform::engine::SceneObject& r_gameObject,
                                                        platform::clr::TypeHandle r_type);
    static platform::clr::Value GetComponentsInChildrenT(platform::engine::SceneObject& r_gameObject,
                                                         platform::clr::TypeHandle r_type);
    static platform::clr::Value GetComponentInParentT(platform::engine::SceneObject& r_gameObject,
                                                      platform::clr::TypeHandle r_type);
    static platform::clr::Value GetComponentsInParentT(platform::engine::SceneObject& r_gameObject,
                                                       platform::clr::TypeHandle r_type);
};

}  // namespace IL
