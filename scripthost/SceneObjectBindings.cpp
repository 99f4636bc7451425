// Call bindings of Engine.SceneObject: the face keeps a number (ManagedSceneObject); the generic
// component calls route by their type argument (EngineComponentCalls), their failures wrapped for
// the interpreted caller (ScriptRoute).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clr/InternalCallTable.h"
#include "platform/clr/Lease.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/Player.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/EngineComponentCalls.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedSceneObject.h"
#include "scripthost/ScriptException.h"
#include "scripthost/ScriptFailure.h"
#include "scripthost/ScriptRoute.h"

namespace Engine {
namespace {

using IL::ManagedSceneObject;
using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::Value;

std::string Name(std::int64_t r_handle) { return ManagedSceneObject::Require(r_handle).name(); }
bool ActiveSelf(std::int64_t r_handle) { return ManagedSceneObject::Require(r_handle).activeSelf(); }
void SetActiveOf(std::int64_t r_handle, bool r_active) { ManagedSceneObject::Require(r_handle).SetActive(r_active); }
void Release(std::int64_t r_handle) { IL::HostHandles::Release(r_handle); }

std::int64_t Place(std::int64_t r_template) {
    return IL::ScriptRoute::Run([&] {
        auto prefab = platform::engine::As<platform::engine::Prefab>(
            IL::HostHandles::Require<platform::engine::Object>(r_template));
        if (!prefab) throw platform::clr::ManagedThrow::InvalidCast("Engine.SceneObject: not an object template");
        platform::engine::Player* player = platform::engine::Player::Current();
        if (player == nullptr)
            throw platform::clr::ManagedThrow::InvalidOperation("Engine.SceneObject: no scene to place into");
        return ManagedSceneObject::Take(prefab->Instantiate(*player));
    });
}

// Gives the new instance its component's number before its constructor runs; the instance keeps
// the component alive for as long as it lives, and lets go from its finalizer.
void BindHost(Domain& r_domain, const ManagedRef& r_instance, const std::shared_ptr<void>& r_component) {
    platform::clr::MethodHandle bind = r_domain.FindMethod(r_domain.FindType("Engine.ScriptBehaviour"), "BindHost", 1);
    if (!bind)
        throw IL::ScriptException("System.MissingMethodException", "the host surface has no ScriptBehaviour.BindHost");
    const std::int64_t number = IL::HostHandles::Take(r_component);
    platform::clr::Lease lease(r_domain);
    const Value args[] = {Value(number)};
    auto bound = lease.Invoke(bind, Value(r_instance), args);
    if (!bound) {
        IL::HostHandles::Release(number);
        throw IL::ScriptException(bound.error());
    }
}

ManagedRef Add(std::int64_t r_handle, ManagedRef r_type, bool r_byTypeObject) {
    return IL::ScriptRoute::Run([&] {
        platform::engine::SceneObject& object = ManagedSceneObject::Require(r_handle);
        Domain& domain = IL::ClrController::appDomain();
        const platform::clr::TypeHandle type = r_type ? domain.FromReflectionType(r_type) : platform::clr::TypeHandle();
        return IL::EngineComponentCalls::AddComponent(
            domain, object, type,
            [&](const ManagedRef& r_instance, const std::shared_ptr<void>& r_component) {
                BindHost(domain, r_instance, r_component);
            },
            r_byTypeObject);
    });
}

// Object templates name script components by the game's class: placing a template adds each as
// interpreted code's AddComponent would, to the object while it is still inactive, so the
// component's first messages come when the placed object wakes. A component that fails to come
// into being is one error line; the rest of the template is placed.
bool PlaceScriptComponent(const std::string& r_type, const platform::engine::PrefabFields&,
                          platform::engine::SceneObject& r_object) {
    if (!IL::ClrController::IsLoaded()) return false;
    const platform::clr::TypeHandle type = IL::ClrController::GetIType(r_type);
    if (!type) return false;
    Domain& domain = IL::ClrController::appDomain();
    try {
        return static_cast<bool>(IL::EngineComponentCalls::AddComponent(
            domain, r_object, type, [&](const ManagedRef& r_instance, const std::shared_ptr<void>& r_component) {
                BindHost(domain, r_instance, r_component);
            }));
    } catch (...) {
        IL::ScriptFailure::ReportCurrent();
        return true;
    }
}

const bool g_placer = (platform::engine::Prefab::SetPlacer(&PlaceScriptComponent), true);

ManagedRef Find(std::int64_t r_handle, ManagedRef r_type, std::int32_t r_scope, bool r_includeInactive, bool r_single) {
    return IL::ScriptRoute::Run([&]() -> ManagedRef {
        platform::engine::SceneObject& object = ManagedSceneObject::Require(r_handle);
        Domain& domain = IL::ClrController::appDomain();
        const platform::clr::TypeHandle type = r_type ? domain.FromReflectionType(r_type) : platform::clr::TypeHandle();
        const auto scope = r_scope == 1   ? IL::ComponentSearch::Scope::Children
                           : r_scope == 2 ? IL::ComponentSearch::Scope::Parent
                                          : IL::ComponentSearch::Scope::Self;
        IL::EngineComponentCalls::Found found =
            IL::EngineComponentCalls::Find(domain, object, type, scope, r_includeInactive, r_single);
        if (r_single) {
            const ManagedRef* first = found.items.empty() ? nullptr : found.items.front().TryObject();
            return first != nullptr ? *first : ManagedRef();
        }
        if (found.items.empty() && found.noneWhenEmpty) return {};
        auto array = domain.NewArray(domain.FindType("System.Object"), found.items);
        if (!array) throw IL::ScriptException(array.error());
        return std::move(array).value();
    });
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"Engine.SceneObject::Name", BindInternalCall<&Name>()},
    {"Engine.SceneObject::ActiveSelf", BindInternalCall<&ActiveSelf>()},
    {"Engine.SceneObject::SetActiveOf", BindInternalCall<&SetActiveOf>()},
    {"Engine.SceneObject::Add", BindInternalCall<&Add>()},
    {"Engine.SceneObject::Find", BindInternalCall<&Find>()},
    {"Engine.SceneObject::Release", BindInternalCall<&Release>()},
    {"Engine.SceneObject::Place", BindInternalCall<&Place>()},
};

}  // namespace
}  // namespace Engine
