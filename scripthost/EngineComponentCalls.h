#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/clr/Domain.h"
#include "scripthost/ComponentSearch.h"

namespace platform::engine {
class SceneObject;
}

namespace IL {

// The engine's generic component calls made by interpreted code (AddComponent<T>,
// GetComponent<T>, GetComponentsInChildren<T>(includeInactive), ...), for the type arguments the
// engine cannot know: an interpreted script-component class, the listener interface and an
// interpreted listener class. Their searches follow the engine call's own inactive rule. Every
// other type argument gets the engine's lookup by that host type. Interpreted code receives the
// interpreted instances, never the host components. Main thread only.
class EngineComponentCalls {
public:
    EngineComponentCalls() = delete;

    struct Found {
        std::vector<platform::clr::Value> items;
        // A lookup by an interpreted kind answers none rather than an empty array.
        bool noneWhenEmpty = false;
    };

    // The instances the call finds; at most one when r_single.
    static Found Find(platform::clr::Domain& r_domain, platform::engine::SceneObject& r_object,
                      platform::clr::TypeHandle r_type, ComponentSearch::Scope r_scope, bool r_includeInactive,
                      bool r_single);

    // Adds an interpreted script component of class r_type to r_object and answers its instance:
    // the instance is made without a constructor, the host component is added (its creation
    // messages wait), given the instance, the class's parameterless constructor runs, and the
    // waiting messages are replayed. None, with nothing added, for a type that is no script
    // component class. r_bind links the new instance to its component before the constructor
    // runs (the host surface's part). A class without a parameterless constructor, and a
    // constructor that throws, leave no component behind: it forwards nothing more and is
    // destroyed, and the failure is thrown. The form by type object (r_byTypeObject) runs no
    // constructor for a class without a parameterless one and keeps the component.
    using Bind = std::function<void(const platform::clr::ManagedRef&, const std::shared_ptr<void>&)>;
    static platform::clr::ManagedRef AddComponent(platform::clr::Domain& r_domain,
                                                  platform::engine::SceneObject& r_object,
                                                  platform::clr::TypeHandle r_type, const Bind& r_bind = {},
                                                  bool r_byTypeObject = false);

    // What AddComponent runs for a script component class; the script-component adaptor installs
    // it when the program starts. Without one nothing is added and the answer is none.
    using ScriptComponentMaker = platform::clr::ManagedRef (*)(platform::clr::Domain& r_domain,
                                                               platform::engine::SceneObject& r_object,
                                                               platform::clr::TypeHandle r_type, const Bind& r_bind,
                                                               bool r_byTypeObject);
    static void SetScriptComponentMaker(ScriptComponentMaker r_maker);
};

}  // namespace IL
