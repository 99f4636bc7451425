#include "scripthost/ComponentAdaptorGetter.h"

#include <memory>

#include "platform/clr/ManagedThrow.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/AdaptorObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/ListenerTwinHolder.h"
#include "scripthost/ScriptRegistries.h"

namespace IL {
namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::TypeHandle;
using platform::clr::Value;
using platform::engine::SceneObject;

constexpr const char* kListenerInterface = "GAME.IScriptBehaviourListener";
constexpr const char* kScriptComponent = "Engine.ScriptBehaviour";

bool Matches(const Domain& r_domain, TypeHandle r_wanted, const ManagedRef& r_instance) {
    return !r_wanted || r_domain.IsAssignableFrom(r_wanted, r_domain.TypeOf(r_instance));
}

}  // namespace

ComponentAdaptorGetter::Wanted ComponentAdaptorGetter::Classify(const Domain& r_domain, TypeHandle r_type) {
    if (!ClrController::IsInterpreted(r_domain, r_type))
        return r_domain.FullName(r_type) == kListenerInterface ? Wanted::ListenerInterface : Wanted::Host;
    ScriptRegistries* registries = ScriptRegistries::Find(r_domain);
    const AdaptorBinding* adaptor =
        registries != nullptr ? registries->adaptors().AdaptorFor(r_domain, r_type) : nullptr;
    const std::optional<HostType> adapted = adaptor != nullptr ? adaptor->BaseCLRType() : std::nullopt;
    if (adapted && adapted->name == kScriptComponent) return Wanted::ScriptComponent;
    if (adapted && adapted->name == kListenerInterface) return Wanted::ListenerClass;
    return Wanted::PlainInterpreted;
}

ComponentSearch::Scope ComponentAdaptorGetter::ScopeOf(Function r_function) {
    switch (r_function) {
        case Function::GetComponentsInChildren:
            return ComponentSearch::Scope::Children;
        case Function::GetComponentsInParent:
            return ComponentSearch::Scope::Parent;
        default:
            return ComponentSearch::Scope::Self;
    }
}

std::vector<Value> ComponentAdaptorGetter::ScriptComponents(Domain& r_domain, SceneObject& r_object,
                                                            ComponentSearch::Scope r_scope, bool r_includeInactive,
                                                            TypeHandle r_type, bool r_single) {
    std::vector<Value> found;
    for (platform::engine::Component* component : ComponentSearch::Components(r_object, r_scope, r_includeInactive)) {
        // The one adaptor whose instance objects are components is the script component's.
        const auto* script = dynamic_cast<const AdaptorObject*>(component);
        if (script == nullptr || !script->ILInstance()) continue;
        if (!Matches(r_domain, r_type, script->ILInstance())) continue;
        found.emplace_back(script->ILInstance());
        if (r_single) break;
    }
    return found;
}

std::vector<Value> ComponentAdaptorGetter::Listeners(Domain& r_domain, SceneObject& r_object,
                                                     ComponentSearch::Scope r_scope, bool r_includeInactive,
                                                     TypeHandle r_type, bool r_single) {
    std::vector<Value> found;
    for (platform::engine::Component* component : ComponentSearch::Components(r_object, r_scope, r_includeInactive)) {
        auto* host = dynamic_cast<ListenerTwinHolder*>(component);
        if (host == nullptr || !component->alive()) continue;
        const ManagedRef twin = host->listenerTwinInstance();
        if (!twin || !Matches(r_domain, r_type, twin)) continue;
        found.emplace_back(twin);
        if (r_single) break;
    }
    return found;
}

std::vector<Value> ComponentAdaptorGetter::EngineComponents(Domain& r_domain, SceneObject& r_object,
                                                            ComponentSearch::Scope r_scope, bool r_includeInactive,
                                                            TypeHandle r_type, bool r_single) {
    if (!r_type) throw platform::clr::ManagedThrow::Argument("a component lookup needs a type");
    return ScriptComponents(r_domain, r_object, r_scope, r_includeInactive, r_type, r_single);
}

bool ComponentAdaptorGetter::Handle(Domain& r_domain, SceneObject& r_gameObject, Function r_function, TypeHandle r_type,
                                    bool r_single, std::vector<Value>& r_found) {
    if (!r_type) return false;
    const ComponentSearch::Scope scope = ScopeOf(r_function);
    switch (Classify(r_domain, r_type)) {
        case Wanted::Host:
            return false;
        case Wanted::ListenerInterface:
            r_found = Listeners(r_domain, r_gameObject, scope, true, {}, r_single);
            return true;
        case Wanted::ListenerClass:
            r_found = Listeners(r_domain, r_gameObject, scope, true, r_type, r_single);
            return true;
        case Wanted::ScriptComponent:
            r_found = ScriptComponents(r_domain, r_gameObject, scope, true, r_type, r_single);
            return true;
        case Wanted::PlainInterpreted:
            return true;
    }
    return false;
}

bool ComponentAdaptorGetter::GetSingle(Domain& r_domain, SceneObject& r_gameObject, Function r_function,
                                       TypeHandle r_parentType, Value& r_typeInstance) {
    r_typeInstance = {};
    std::vector<Value> found;
    if (!Handle(r_domain, r_gameObject, r_function, r_parentType, true, found)) return false;
    if (!found.empty()) r_typeInstance = std::move(found.front());
    return true;
}

bool ComponentAdaptorGetter::GetMultiple(Domain& r_domain, SceneObject& r_gameObject, Function r_function,
                                         TypeHandle r_parentType, std::optional<std::vector<Value>>& r_typeInstances) {
    r_typeInstances.reset();
    std::vector<Value> found;
    if (!Handle(r_domain, r_gameObject, r_function, r_parentType, false, found)) return false;
    if (!found.empty()) r_typeInstances = std::move(found);
    return true;
}

namespace {

// The class an object form names: only a reflection type of an interpreted class is ours.
TypeHandle InterpretedClassOf(const Domain& r_domain, const Value& r_parentType) {
    const ManagedRef* object = r_parentType.TryObject();
    if (object == nullptr) return {};
    const TypeHandle type = r_domain.FromReflectionType(*object);
    return type && ClrController::IsInterpreted(r_domain, type) ? type : TypeHandle();
}

}  // namespace

bool ComponentAdaptorGetter::GetSingle(Domain& r_domain, SceneObject& r_gameObject, Function r_function,
                                       const Value& r_parentType, Value& r_typeInstance) {
    return GetSingle(r_domain, r_gameObject, r_function, InterpretedClassOf(r_domain, r_parentType), r_typeInstance);
}

bool ComponentAdaptorGetter::GetMultiple(Domain& r_domain, SceneObject& r_gameObject, Function r_function,
                                         const Value& r_parentType,
                                         std::optional<std::vector<Value>>& r_typeInstances) {
    return GetMultiple(r_domain, r_gameObject, r_function, InterpretedClassOf(r_domain, r_parentType), r_typeInstances);
}

}  // namespace IL
