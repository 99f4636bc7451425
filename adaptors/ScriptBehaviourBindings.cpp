// Call bindings of Engine.ScriptBehaviour: an interpreted script component reaches its host
// component (ScriptBehaviourAdapter::Adaptor) by the number it was given when added, or, made with
// new, by the number its constructor got for a host component of no scene object (Bind). That one
// takes timed calls, which never come due (no frames reach it); it has no scene object, so lookups
// from it fail with a null reference, and so do frame routines, which would never take a step.
// Failures reach the interpreted caller wrapped (ScriptRoute). Frame routines run on the host
// component (ScriptRoutine).
#include <cstdint>
#include <memory>
#include <string>

#include "adaptors/ScriptBehaviourAdapter.h"
#include "adaptors/ScriptRoutine.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedSceneObject.h"
#include "scripthost/ScriptRegistries.h"
#include "scripthost/ScriptRoute.h"

namespace Engine {
namespace {

using Adaptor = IL::ScriptBehaviourAdapter::Adaptor;

Adaptor& Require(std::int64_t r_component) {
    std::shared_ptr<Adaptor> component = IL::HostHandles::Get<Adaptor>(r_component);
    if (!component)
        throw platform::clr::ManagedThrow::NullReference("Object reference not set to an instance of an object.");
    return *component;  // the managed instance keeps its number, and so the component, alive
}

template <class F>
decltype(auto) OnComponent(std::int64_t r_component, F&& r_route) {
    return IL::ScriptRoute::Run([&]() -> decltype(auto) { return r_route(Require(r_component)); });
}

// The managed object owns this host component (its finalizer lets the number go), so the component
// holds the instance weakly: a strong reference would keep both alive for good.
std::int64_t Bind(platform::clr::ManagedRef r_self) {
    platform::clr::Domain& domain = IL::ClrController::appDomain();
    auto component = std::make_shared<Adaptor>();
    component->OnInitialize(domain, r_self.Weak());
    if (IL::ScriptRegistries* registries = IL::ScriptRegistries::Find(domain))
        registries->adaptorInstances().Bind(r_self, component);
    return IL::HostHandles::Take(std::move(component));
}

std::int64_t GameObjectOf(std::int64_t r_component) {
    return OnComponent(r_component, [](Adaptor& r_adaptor) -> std::int64_t {
        return r_adaptor.alive() && r_adaptor.onSceneObject() ? IL::ManagedSceneObject::Take(r_adaptor.sceneObject())
                                                              : 0;
    });
}

bool IsEnabled(std::int64_t r_component) {
    return OnComponent(r_component, [](Adaptor& r_adaptor) { return r_adaptor.enabled(); });
}

void SetEnabled(std::int64_t r_component, bool r_enabled) {
    OnComponent(r_component, [&](Adaptor& r_adaptor) { r_adaptor.SetEnabled(r_enabled); });
}

void InvokeLater(std::int64_t r_component, std::string r_methodName, float r_time) {
    OnComponent(r_component, [&](Adaptor& r_adaptor) { r_adaptor.Invoke(std::move(r_methodName), r_time); });
}

void InvokeRepeatedly(std::int64_t r_component, std::string r_methodName, float r_time, float r_repeatRate) {
    OnComponent(r_component,
                [&](Adaptor& r_adaptor) { r_adaptor.InvokeRepeating(std::move(r_methodName), r_time, r_repeatRate); });
}

void CancelAll(std::int64_t r_component) {
    OnComponent(r_component, [](Adaptor& r_adaptor) { r_adaptor.CancelInvoke(); });
}

void CancelNamed(std::int64_t r_component, std::string r_methodName) {
    OnComponent(r_component, [&](Adaptor& r_adaptor) { r_adaptor.CancelInvoke(r_methodName); });
}

bool IsInvokingAny(std::int64_t r_component) {
    return OnComponent(r_component, [](Adaptor& r_adaptor) { return r_adaptor.IsInvoking(); });
}

bool IsInvokingNamed(std::int64_t r_component, std::string r_methodName) {
    return OnComponent(r_component, [&](Adaptor& r_adaptor) { return r_adaptor.IsInvoking(r_methodName); });
}

std::int64_t StartRoutine(std::int64_t r_component, platform::clr::ManagedRef r_routine) {
    return OnComponent(r_component, [&](Adaptor& r_adaptor) {
        if (!r_adaptor.onSceneObject())
            throw platform::clr::ManagedThrow::NullReference("Object reference not set to an instance of an object.");
        return static_cast<std::int64_t>(IL::ScriptRoutine::Start(r_adaptor, r_routine));
    });
}

void StopRoutine(std::int64_t r_component, std::int64_t r_routine) {
    OnComponent(r_component, [&](Adaptor& r_adaptor) { r_adaptor.StopRoutine(static_cast<std::uint64_t>(r_routine)); });
}

void StopAllRoutines(std::int64_t r_component) {
    OnComponent(r_component, [](Adaptor& r_adaptor) { r_adaptor.StopAllRoutines(); });
}

bool IsRoutineRunning(std::int64_t r_component, std::int64_t r_routine) {
    return OnComponent(r_component, [&](Adaptor& r_adaptor) {
        return r_adaptor.IsRoutineRunning(static_cast<std::uint64_t>(r_routine));
    });
}

void Release(std::int64_t r_component) { IL::HostHandles::Release(r_component); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"Engine.ScriptBehaviour::Bind", BindInternalCall<&Bind>()},
    {"Engine.ScriptBehaviour::GameObjectOf", BindInternalCall<&GameObjectOf>()},
    {"Engine.ScriptBehaviour::IsEnabled", BindInternalCall<&IsEnabled>()},
    {"Engine.ScriptBehaviour::SetEnabled", BindInternalCall<&SetEnabled>()},
    {"Engine.ScriptBehaviour::InvokeLater", BindInternalCall<&InvokeLater>()},
    {"Engine.ScriptBehaviour::InvokeRepeatedly", BindInternalCall<&InvokeRepeatedly>()},
    {"Engine.ScriptBehaviour::CancelAll", BindInternalCall<&CancelAll>()},
    {"Engine.ScriptBehaviour::CancelNamed", BindInternalCall<&CancelNamed>()},
    {"Engine.ScriptBehaviour::IsInvokingAny", BindInternalCall<&IsInvokingAny>()},
    {"Engine.ScriptBehaviour::IsInvokingNamed", BindInternalCall<&IsInvokingNamed>()},
    {"Engine.ScriptBehaviour::StartRoutine", BindInternalCall<&StartRoutine>()},
    {"Engine.ScriptBehaviour::StopRoutine", BindInternalCall<&StopRoutine>()},
    {"Engine.ScriptBehaviour::StopAllRoutines", BindInternalCall<&StopAllRoutines>()},
    {"Engine.ScriptBehaviour::IsRoutineRunning", BindInternalCall<&IsRoutineRunning>()},
    {"Engine.ScriptBehaviour::Release", BindInternalCall<&Release>()},
};

}  // namespace
}  // namespace Engine
