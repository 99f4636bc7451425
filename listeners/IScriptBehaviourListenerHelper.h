#pragma once

#include <cstdint>
#include <vector>

#include "platform/clr/Domain.h"

namespace platform::engine {
class SceneObject;
}

namespace GAME {

class AScriptBehaviourListener;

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
};

}  // namespace GAME
