#include "scripthost/ManagedSceneObject.h"

#include <memory>

#include "platform/clr/Domain.h"
#include "platform/clr/Lease.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ScriptException.h"

namespace IL {

using platform::engine::Ref;
using platform::engine::SceneObject;

std::int64_t ManagedSceneObject::Take(SceneObject& r_object) {
    return HostHandles::Take(std::make_shared<Ref<SceneObject>>(r_object.shared_from_this()));
}

SceneObject& ManagedSceneObject::Require(std::int64_t r_handle) {
    std::shared_ptr<Ref<SceneObject>> ref = HostHandles::Get<Ref<SceneObject>>(r_handle);
    SceneObject* object = ref ? ref->Get() : nullptr;
    if (object == nullptr)
        throw platform::clr::ManagedThrow::NullReference("Object reference not set to an instance of an object.");
    return *object;
}

platform::clr::ManagedRef ManagedSceneObject::Wrap(platform::clr::Domain& r_domain, SceneObject& r_object) {
    platform::clr::MethodHandle fromHost = r_domain.FindMethod(r_domain.FindType("Engine.SceneObject"), "FromHost", 1);
    if (!fromHost)
        throw ScriptException("System.MissingMethodException", "the host surface has no Engine.SceneObject.FromHost");
    const std::int64_t handle = Take(r_object);
    platform::clr::Lease lease(r_domain);
    const platform::clr::Value args[] = {platform::clr::Value(handle)};
    auto made = lease.Invoke(fromHost, {}, args);
    const platform::clr::ManagedRef* face = made ? made.value().TryObject() : nullptr;
    if (face == nullptr) {
        HostHandles::Release(handle);
        if (!made) throw ScriptException(made.error());
        throw ScriptException("System.InvalidOperationException", "Engine.SceneObject.FromHost made no object");
    }
    return *face;
}

}  // namespace IL
