#include "scripthost/EngineComponentCalls.h"

#include <memory>
#include <utility>

#include "platform/clr/Lease.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ComponentAdaptorGetter.h"
#include "scripthost/ListenerTwinHolder.h"
#include "scripthost/ScriptRegistries.h"

namespace IL {
namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::TypeHandle;
using platform::clr::Value;
using platform::engine::SceneObject;
using Wanted = ComponentAdaptorGetter::Wanted;
using ScriptComponentMaker = EngineComponentCalls::ScriptComponentMaker;

// The engine's single listener component of the scope, and only it.
std::vector<Value> FirstListenerTwin(SceneObject& r_object, ComponentSearch::Scope r_scope, bool r_includeInactive) {
    for (platform::engine::Component* component : ComponentSearch::Components(r_object, r_scope, r_includeInactive)) {
        auto* host = dynamic_cast<ListenerTwinHolder*>(component);
        if (host == nullptr) continue;
        if (const ManagedRef twin = host->listenerTwinInstance()) return {Value(twin)};
        return {};
    }
    return {};
}

ScriptComponentMaker& Maker() {
    static ScriptComponentMaker maker = nullptr;
    return maker;
}

}  // namespace

EngineComponentCalls::Found EngineComponentCalls::Find(Domain& r_domain, SceneObject& r_object, TypeHandle r_type,
                                                       ComponentSearch::Scope r_scope, bool r_includeInactive,
                                                       bool r_single) {
    if (!r_type) throw platform::clr::ManagedThrow::Argument("a component lookup needs a type");
    switch (ComponentAdaptorGetter::Classify(r_domain, r_type)) {
        case Wanted::ScriptComponent:
            return {ComponentAdaptorGetter::ScriptComponents(r_domain, r_object, r_scope, r_includeInactive, r_type,
                                                             r_single),
                    true};
        case Wanted::ListenerInterface:
            if (r_single) return {FirstListenerTwin(r_object, r_scope, r_includeInactive), true};
            return {ComponentAdaptorGetter::Listeners(r_domain, r_object, r_scope, r_includeInactive, {}, false), true};
        case Wanted::ListenerClass:
            return {ComponentAdaptorGetter::Listeners(r_domain, r_object, r_scope, r_includeInactive, r_type, r_single),
                    true};
        case Wanted::PlainInterpreted:
        case Wanted::Host:
            break;
    }
    return {ComponentAdaptorGetter::EngineComponents(r_domain, r_object, r_scope, r_includeInactive, r_type, r_single),
            false};
}

void EngineComponentCalls::SetScriptComponentMaker(ScriptComponentMaker r_maker) { Maker() = r_maker; }

ManagedRef EngineComponentCalls::AddComponent(Domain& r_domain, SceneObject& r_object, TypeHandle r_type,
                                              const Bind& r_bind, bool r_byTypeObject) {
    if (!r_type || ComponentAdaptorGetter::Classify(r_domain, r_type) != Wanted::ScriptComponent) return {};
    ScriptComponentMaker maker = Maker();
    return maker != nullptr ? maker(r_domain, r_object, r_type, r_bind, r_byTypeObject) : ManagedRef();
}

}  // namespace IL
