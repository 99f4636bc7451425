#pragma once

#include <cstdint>
#include <vector>

#include "listeners/AScriptBehaviourListener.h"
#include "platform/clr/Domain.h"
#include "platform/engine/SceneObject.h"

namespace GAME {

// Listener lookups: the listener components of a scene object (a component searches from its
// own), and the interpreted twins behind them for interpreted callers. Main thread only.
class IScriptBehaviourListenerHelper {
public:
    enum class Function : std::int32_t { GetComponents = 0, GetComponentsInChildren = 1, GetComponentsInParent = 2 };

    IScriptBehaviourListenerHelper() = delete;

    // The listener components of the scope, in the engine's order: the object's own, with its
    // descendants or with its ancestors (inactive objects only with r_includeInactive). A none or
    // destroyed object throws a System.NullReferenceException "NullReferenceException: Object
    // reference not set to an instance of an object.".
    static std::vector<AScriptBehaviourListener*> OnGetListeners(platform::engine::SceneObject* r_object,
                                                                 Function r_function, bool r_includeInactive);
    // The first of them, or none; the in-parent search leaves inactive objects out whatever the flag.
    static AScriptBehaviourListener* OnGetListener(platform::engine::SceneObject* r_object, Function r_function,
                                                   bool r_includeInactive);

    // --- Host path ------------------------------------------------------------------------------
    // The twins of type T (its class, a base of it or an interface it implements) behind the
    // listener components of an object, a component searching from its own object. Each reads
    // the components' listener, which makes a twin not made yet. A none or destroyed object
    // answers none (empty); components that are destroyed or have no twin are skipped. Single
    // forms answer the first match, plural ones every match in the engine's order. The in-parent
    // single form leaves inactive objects out.
    template <class T>
    static T* GetScriptBehaviourListener(platform::engine::SceneObject* r_gameObject) {
        return First<T>(Find<T>(r_gameObject, Function::GetComponents, false, true));
    }
    template <class T>
    static std::vector<T*> GetScriptBehaviourListeners(platform::engine::SceneObject* r_gameObject) {
        return Find<T>(r_gameObject, Function::GetComponents, false, false);
    }
    template <class T>
    static T* GetScriptBehaviourListenerInChildren(platform::engine::SceneObject* r_gameObject,
                                                   bool r_includeInactive) {
        return First<T>(Find<T>(r_gameObject, Function::GetComponentsInChildren, r_includeInactive, true));
    }
    template <class T>
    static std::vector<T*> GetScriptBehaviourListenersInChildren(platform::engine::SceneObject* r_gameObject,
                                                                 bool r_includeInactive) {
        return Find<T>(r_gameObject, Function::GetComponentsInChildren, r_includeInactive, false);
    }
    template <class T>
    static T* GetScriptBehaviourListenerInParent(platform::engine::SceneObject* r_gameObject) {
        return First<T>(Find<T>(r_gameObject, Function::GetComponentsInParent, false, true));
    }
    template <class T>
    static std::vector<T*> GetScriptBehaviourListenersInParent(platform::engine::SceneObject* r_gameObject,
                                                               bool r_includeInactive) {
        return Find<T>(r_gameObject, Function::GetComponentsInParent, r_includeInactive, false);
    }
    template <class T>
    static T* GetScriptBehaviourListener(platform::engine::Component* r_component) {
        return GetScriptBehaviourListener<T>(ObjectOf(r_component));
    }
    template <class T>
    static std::vector<T*> GetScriptBehaviourListeners(platform::engine::Component* r_component) {
        return GetScriptBehaviourListeners<T>(ObjectOf(r_component));
    }
    template <class T>
    static T* GetScriptBehaviourListenerInChildren(platform::engine::Component* r_component, bool r_includeInactive) {
        return GetScriptBehaviourListenerInChildren<T>(ObjectOf(r_component), r_includeInactive);
    }
    template <class T>
    static std::vector<T*> GetScriptBehaviourListenersInChildren(platform::engine::Component* r_component,
                                                                 bool r_includeInactive) {
        return GetScriptBehaviourListenersInChildren<T>(ObjectOf(r_component), r_includeInactive);
    }
    template <class T>
    static T* GetScriptBehaviourListenerInParent(platform::engine::Component* r_component) {
        return GetScriptBehaviourListenerInParent<T>(ObjectOf(r_component));
    }
    template <class T>
    static std::vector<T*> GetScriptBehaviourListenersInParent(platform::engine::Component* r_component,
                                                               bool r_includeInactive) {
        return GetScriptBehaviourListenersInParent<T>(ObjectOf(r_component), r_includeInactive);
    }

    // --- Interpreted path -----------------------------------------------------------------------
    // What an interpreted caller's lookup answers. r_wanted: an interpreted listener class (its
    // twins of that class or one assignable to it), the listener interface (every twin; the single
    // form looks at the first listener component only), anything else (none, without searching).
    // Single: the interpreted instance or none; else an object[] of them, none when empty. A
    // receiver that is none or destroyed throws the null-reference error above, with a line break
    // and the interpreted call stack; a component whose twin is no listener fails with a null
    // reference in a lookup by class. Nothing is wrapped.
    static platform::clr::Value FindForScript(platform::clr::Domain& r_domain, platform::engine::SceneObject* r_object,
                                              platform::clr::TypeHandle r_wanted, Function r_function,
                                              bool r_includeInactive, bool r_single);

private:
    // A live component's object; none for a none or destroyed component.
    static platform::engine::SceneObject* ObjectOf(platform::engine::Component* r_component) {
        return r_component != nullptr && r_component->alive() ? &r_component->sceneObject() : nullptr;
    }
    template <class T>
    static T* First(const std::vector<T*>& r_found) {
        return r_found.empty() ? nullptr : r_found.front();
    }
    template <class T>
    static std::vector<T*> Find(platform::engine::SceneObject* r_object, Function r_function, bool r_includeInactive,
                                bool r_single) {
        std::vector<T*> found;
        if (r_object == nullptr || !r_object->alive()) return found;
        for (AScriptBehaviourListener* component : OnGetListeners(r_object, r_function, r_includeInactive)) {
            if (!component->alive()) continue;
            if (T* match = dynamic_cast<T*>(component->listenerInterface())) {
                found.push_back(match);
                if (r_single) break;
            }
        }
        return found;
    }
};

}  // namespace GAME
