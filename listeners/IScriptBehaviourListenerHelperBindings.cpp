// Call bindings of GAME.IScriptBehaviourListenerHelper: interpreted callers get the twins behind
// the listener components (IScriptBehaviourListenerHelper::FindForScript); failures reach them as
// thrown.
#include <cstdint>
#include <memory>

#include "listeners/IScriptBehaviourListenerHelper.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"

namespace GAME {
namespace {

using platform::clr::ManagedRef;
using platform::engine::SceneObject;

// Turns the caller's raw handle and reflection type into host values and leaves the lookup to
// FindForScript. The cast takes r_function's number as it is, so 2 means GetComponentsInParent.
ManagedRef Find(std::int64_t r_gameObject, ManagedRef r_type, std::int32_t r_function, bool r_includeInactive,
                bool r_single) {
    platform::clr::Domain& domain = IL::ClrController::appDomain();
    // The local keeps the Ref owned until the call returns. A handle that yields no Ref goes on as
    // a null object, for which FindForScript throws.
    std::shared_ptr<platform::engine::Ref<SceneObject>> ref =
        IL::HostHandles::Get<platform::engine::Ref<SceneObject>>(r_gameObject);
    // A null type becomes an empty handle and never reaches FromReflectionType.
    const platform::clr::TypeHandle type = r_type ? domain.FromReflectionType(r_type) : platform::clr::TypeHandle();
    const platform::clr::Value found = IScriptBehaviourListenerHelper::FindForScript(
        domain, ref ? ref->Get() : nullptr, type, static_cast<IScriptBehaviourListenerHelper::Function>(r_function),
        r_includeInactive, r_single);
    // A result that holds no object goes back as an empty ManagedRef.
    const ManagedRef* object = found.TryObject();
    return object != nullptr ? *object : ManagedRef();
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_row{"GAME.IScriptBehaviourListenerHelper::Find", BindInternalCall<&Find>()};

}  // namespace
}  // namespace GAME
