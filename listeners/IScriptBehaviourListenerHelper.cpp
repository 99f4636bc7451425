/*
 * Searches a scene object, its children or its parents for listener components and answers
 * component queries from interpreted code with their twins. The host-side searches check the
 * object with Live, pick the scope and filter the hits in Gather. FindForScript builds on them: it
 * classifies the wanted type, then collects twins either from all listeners or only from those
 * whose class fits, and Answer shapes the result.
 */
#include "listeners/IScriptBehaviourListenerHelper.h"

#include <memory>

#include "listeners/AScriptBehaviourListener.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ComponentAdaptorGetter.h"
#include "scripthost/ComponentSearch.h"
#include "scripthost/ScriptException.h"

namespace GAME {
namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::TypeHandle;
using platform::clr::Value;
using platform::engine::SceneObject;
using Wanted = IL::ComponentAdaptorGetter::Wanted;

constexpr const char* kNoObject = "NullReferenceException: Object reference not set to an instance of an object.";

// Any function other than the two named ones searches the object alone.
IL::ComponentSearch::Scope ScopeOf(IScriptBehaviourListenerHelper::Function r_function) {
    switch (r_function) {
        case IScriptBehaviourListenerHelper::Function::GetComponentsInChildren:
            return IL::ComponentSearch::Scope::Children;
        case IScriptBehaviourListenerHelper::Function::GetComponentsInParent:
            return IL::ComponentSearch::Scope::Parent;
        default:
            return IL::ComponentSearch::Scope::Self;
    }
}

// Null and destroyed objects fail alike. When a domain is given, the script's current stack text
// follows the message on a new line; the host-side searches pass none.
SceneObject& Live(SceneObject* r_object, const Domain* r_domain) {
    if (r_object != nullptr && r_object->alive()) return *r_object;
    std::string message = kNoObject;
    if (r_domain != nullptr) message += "\n" + r_domain->CurrentStackText();
    throw platform::clr::ManagedThrow::NullReference(message);
}

// Keeps the order of the component search, which decides what a single query returns.
std::vector<AScriptBehaviourListener*> Gather(SceneObject& r_object, IL::ComponentSearch::Scope r_scope,
                                              bool r_includeInactive) {
    std::vector<AScriptBehaviourListener*> found;
    for (platform::engine::Component* component : IL::ComponentSearch::Components(r_object, r_scope, r_includeInactive))
        if (auto* listener = dynamic_cast<AScriptBehaviourListener*>(component)) found.push_back(listener);
    return found;
}

// The interpreted instance of a component's twin when the twin is the listener adaptor's object.
ManagedRef TwinOf(AScriptBehaviourListener& r_component) { return r_component.listenerTwinInstance(); }

// Nothing found gives an empty Value in both modes, so a caller asking for many gets no
// zero-length array.
Value Answer(Domain& r_domain, std::vector<Value> r_found, bool r_single) {
    if (r_single) return r_found.empty() ? Value() : r_found.front();
    if (r_found.empty()) return {};
    // The element type is System.Object whatever type was wanted. A failed allocation surfaces as
    // a ScriptException.
    auto array = r_domain.NewArray(r_domain.FindType("System.Object"), r_found);
    if (!array) throw IL::ScriptException(array.error());
    return Value(std::move(array).value());
}

}  // namespace

std::vector<AScriptBehaviourListener*> IScriptBehaviourListenerHelper::OnGetListeners(SceneObject* r_object,
                                                                                      Function r_function,
                                                                                      bool r_includeInactive) {
    return Gather(Live(r_object, nullptr), ScopeOf(r_function), r_includeInactive);
}

AScriptBehaviourListener* IScriptBehaviourListenerHelper::OnGetListener(SceneObject* r_object, Function r_function,
                                                                        bool r_includeInactive) {
    // For a parent search the flag is overridden, so inactive objects are left out even when the
    // caller asks for them. OnGetListeners passes the flag on unchanged.
    const bool includeInactive = r_function == Function::GetComponentsInParent ? false : r_includeInactive;
    std::vector<AScriptBehaviourListener*> found =
        Gather(Live(r_object, nullptr), ScopeOf(r_function), includeInactive);
    return found.empty() ? nullptr : found.front();
}

Value IScriptBehaviourListenerHelper::FindForScript(Domain& r_domain, SceneObject* r_object, TypeHandle r_wanted,
                                                    Function r_function, bool r_includeInactive, bool r_single) {
    SceneObject& object = Live(r_object, &r_domain);
    // A missing type counts as Host, which ends in an empty answer further down.
    const Wanted wanted = r_wanted ? IL::ComponentAdaptorGetter::Classify(r_domain, r_wanted) : Wanted::Host;
    std::vector<Value> found;
    if (wanted == Wanted::ListenerInterface) {
        if (r_single) {
            // Only the first listener counts: if it is destroyed or has no twin, the answer is
            // empty and later ones are not tried.
            AScriptBehaviourListener* first = OnGetListener(&object, r_function, r_includeInactive);
            if (first == nullptr || !first->alive()) return {};
            ManagedRef twin = TwinOf(*first);
            return twin ? Value(std::move(twin)) : Value();
        }
        // Listeners without a twin are left out here, so the array can be shorter than the list of
        // components.
        for (AScriptBehaviourListener* component : OnGetListeners(&object, r_function, r_includeInactive))
            if (ManagedRef twin = TwinOf(*component)) found.emplace_back(std::move(twin));
        return Answer(r_domain, std::move(found), false);
    }
    // Any interpreted type: the twins whose class is it or can be assigned to it.
    if (wanted == Wanted::Host) return {};
    for (AScriptBehaviourListener* component : OnGetListeners(&object, r_function, r_includeInactive)) {
        // Destroyed components and those with no listener set are passed over. A listener that is
        // set but yields no twin instance throws just below instead.
        if (!component->alive() || component->listener().IsNone()) continue;
        ManagedRef twin = TwinOf(*component);
        if (!twin)
            throw platform::clr::ManagedThrow::NullReference("Object reference not set to an instance of an object.");
        // The wanted type comes first: asking for a base class or an interface also finds twins of
        // derived or implementing classes, but not the other way round.
        if (!r_domain.IsAssignableFrom(r_wanted, r_domain.TypeOf(twin))) continue;
        found.emplace_back(std::move(twin));
        // A single query stops at the first match, so later components are not examined and cannot
        // throw.
        if (r_single) break;
    }
    return Answer(r_domain, std::move(found), r_single);
}

}  // namespace GAME
