#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/clr/Domain.h"
#include "scripthost/ComponentSearch.h"

namespace platform::engine {
class SceneObject;
}

namespace IL {

// Component lookups by interpreted class. The engine knows only host components; an interpreted
// script component sits behind its ScriptBehaviourAdapter::Adaptor and an interpreted listener
// behind its AScriptBehaviourListener, so a lookup by such a class searches those components and
// answers the interpreted instances. Every other lookup is the engine's (not handled here).
// Multiple lookups that find nothing answer none, not an empty array. Main thread only.
class ComponentAdaptorGetter {
public:
    // Where to search; both wider searches include inactive objects.
    enum class Function : std::int32_t { GetComponents = 0, GetComponentsInChildren = 1, GetComponentsInParent = 2 };

    // What a wanted type stands for in a lookup.
    enum class Wanted {
        Host,               // a host type other than the listener interface: the engine's lookup
        ListenerInterface,  // GAME.IScriptBehaviourListener: every live listener twin
        ScriptComponent,    // an interpreted class deriving the script-component base
        ListenerClass,      // an interpreted class implementing the listener interface
        PlainInterpreted,   // any other interpreted class: no component can be one
    };
    static Wanted Classify(const platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type);

    ComponentAdaptorGetter() = delete;

    // True when the lookup is handled here: r_typeInstance is then the answer (possibly none).
    // False when the engine must answer. The wanted type is a type handle, or (second forms) an
    // object: a reflection type of an interpreted class stands for its class; anything else is
    // left to the engine.
    static bool GetSingle(platform::clr::Domain& r_domain, platform::engine::SceneObject& r_gameObject,
                          Function r_function, platform::clr::TypeHandle r_parentType,
                          platform::clr::Value& r_typeInstance);
    static bool GetSingle(platform::clr::Domain& r_domain, platform::engine::SceneObject& r_gameObject,
                          Function r_function, const platform::clr::Value& r_parentType,
                          platform::clr::Value& r_typeInstance);
    // The same for all matches; nullopt for none.
    static bool GetMultiple(platform::clr::Domain& r_domain, platform::engine::SceneObject& r_gameObject,
                            Function r_function, platform::clr::TypeHandle r_parentType,
                            std::optional<std::vector<platform::clr::Value>>& r_typeInstances);
    static bool GetMultiple(platform::clr::Domain& r_domain, platform::engine::SceneObject& r_gameObject,
                            Function r_function, const platform::clr::Value& r_parentType,
                            std::optional<std::vector<platform::clr::Value>>& r_typeInstances);

    // --- The searches, shared with the engine's generic component calls --------------------------

    // The interpreted instances of script components in scope whose class is r_type or assignable
    // to it (components not yet given an instance are skipped); the first only when r_single.
    static std::vector<platform::clr::Value> ScriptComponents(platform::clr::Domain& r_domain,
                                                              platform::engine::SceneObject& r_object,
                                                              ComponentSearch::Scope r_scope, bool r_includeInactive,
                                                              platform::clr::TypeHandle r_type, bool r_single);
    // The interpreted twins of live listener components in scope (reading a component's listener
    // makes its twin on first use) matching r_type; every twin when r_type is none.
    static std::vector<platform::clr::Value> Listeners(platform::clr::Domain& r_domain,
                                                       platform::engine::SceneObject& r_object,
                                                       ComponentSearch::Scope r_scope, bool r_includeInactive,
                                                       platform::clr::TypeHandle r_type, bool r_single);
    // The engine's own lookup by a host type: the managed faces of the components in scope that
    // are of that type. Only script components have managed faces (their interpreted instances).
    // An r_type of none is refused with an argument error, as the engine refuses a lookup without
    // a type.
    static std::vector<platform::clr::Value> EngineComponents(platform::clr::Domain& r_domain,
                                                              platform::engine::SceneObject& r_object,
                                                              ComponentSearch::Scope r_scope, bool r_includeInactive,
                                                              platform::clr::TypeHandle r_type, bool r_single);

    static ComponentSearch::Scope ScopeOf(Function r_function);

private:
    static bool Handle(platform::clr::Domain& r_domain, platform::engine::SceneObject& r_gameObject,
                       Function r_function, platform::clr::TypeHandle r_type, bool r_single,
                       std::vector<platform::clr::Value>& r_found);
};

}  // namespace IL
