#include <memory>

#include "adaptors/ScriptBehaviourAdapter.h"
#include "platform/clr/Lease.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/Player.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ClrController.h"
#include "scripthost/EngineComponentCalls.h"
#include "scripthost/ScriptRegistries.h"

namespace IL {
namespace {

using platform::clr::Domain;
using platform::clr::ManagedRef;
using platform::clr::TypeHandle;
using platform::clr::Value;
using platform::engine::SceneObject;

// The class's own: a base class's constructor would leave the class's fields unset.
platform::clr::MethodHandle ConstructorOf(const Domain& r_domain, TypeHandle r_type) {
    for (platform::clr::MethodHandle method : r_domain.Methods(r_type)) {
        const platform::clr::MethodInfo& info = r_domain.Describe(method);
        if (info.isConstructor && !info.isStatic && info.ParameterCount() == 0) return method;
    }
    return {};
}

// Adds the host component of a script component class (EngineComponentCalls::AddComponent has
// checked the class) and makes its instance.
ManagedRef AddScriptComponent(Domain& r_domain, SceneObject& r_object, TypeHandle r_type,
                              const EngineComponentCalls::Bind& r_bind, bool r_byTypeObject) {
    ManagedRef instance = r_domain.NewUninitialised(r_type);
    if (!instance) ClrController::ThrowCannotInstantiate("", r_domain.FullName(r_type));

    // The engine delivers the creation messages during the add; they wait for the instance.
    auto& component = r_object.AddComponent<ScriptBehaviourAdapter::Adaptor>();
    std::shared_ptr<ScriptBehaviourAdapter::Adaptor> held =
        std::static_pointer_cast<ScriptBehaviourAdapter::Adaptor>(component.shared_from_this());
    // A half-made component must not go on living on the object: its waiting messages would reach
    // an instance whose constructor never ran (or failed), and it would keep getting frames.
    auto abandon = [&] {
        held->Abandon();
        r_object.player().Destroy(*held);
    };
    try {
        held->OnInitialize(r_domain, instance);
        if (ScriptRegistries* registries = ScriptRegistries::Find(r_domain))
            registries->adaptorInstances().Bind(instance, held);
        if (r_bind) r_bind(instance, held);

        const platform::clr::MethodHandle constructor = ConstructorOf(r_domain, r_type);
        if (!constructor && r_byTypeObject) {
            held->OnInitialize();
            return instance;
        }
        if (!constructor)
            throw platform::clr::ManagedThrow::NullReference("NullReferenceException: " + r_domain.FullName(r_type) +
                                                             "找不到无参数的构造函数，初始化变量失败\n" +
                                                             r_domain.CurrentStackText());
        platform::clr::Lease lease(r_domain);
        auto ran = r_domain.Invoke(constructor, Value(instance), {});
        if (!ran) throw platform::clr::ManagedThrow(ran.error());
    } catch (...) {
        abandon();
        throw;
    }
    held->OnInitialize();
    return instance;
}

const bool g_maker = (EngineComponentCalls::SetScriptComponentMaker(&AddScriptComponent), true);

}  // namespace
}  // namespace IL
