#include "listeners/AScriptBehaviourListener.h"

#include <memory>
#include <utility>

#include "core/calltable/InterClassHelper.h"
#include "listeners/IScriptBehaviourListener.h"
#include "platform/log/Log.h"
#include "scripthost/AdaptorObject.h"

namespace GAME {
namespace {

AScriptBehaviourListener::ReflectionCreator& Reflection() {
    static AScriptBehaviourListener::ReflectionCreator creator;
    return creator;
}

}  // namespace

void AScriptBehaviourListener::SetReflectionCreator(ReflectionCreator r_creator) {
    Reflection() = std::move(r_creator);
}

const core::Value& AScriptBehaviourListener::listener() {
    if (!m_onInitializeListener) {
        m_onInitializeListener = true;
        OnInitializeListener();
    }
    return m_listener;
}

void AScriptBehaviourListener::OnInitializeListener() {
    m_params_create[0] = listenerType();
    m_params_create[1] = constructorArgs();
    InterClassHelper::Result made = InterClassHelper::RunMethod("IL.ClrController", "Instantiate", {}, m_params_create);
    if (made) {
        m_params_setmirror[0] = typeFullName();
        m_params_setmirror[1] = std::static_pointer_cast<AScriptBehaviourListener>(shared_from_this());
        if (!InterClassHelper::RunMethod("IL.IScriptBehaviourListenerAdapter.Adaptor", "SetMirror", made.result,
                                         m_params_setmirror))
            platform::log::Error("IL.IScriptBehaviourListenerAdapter.Adaptor.SetMirror 失败");
        // The arrays are kept for their shape, not for what they held: the component must not
        // keep itself alive through them.
        m_params_setmirror = {};
        m_params_create = {};
        Adopt(made.result);
        return;
    }
    m_params_create = {};
    core::Value instance;
    const ReflectionCreator& reflection = Reflection();
    if (reflection && reflection(listenerType(), instance, constructorArgs())) Adopt(instance);
}

void AScriptBehaviourListener::Adopt(const core::Value& r_result) {
    IScriptBehaviourListener* listener = nullptr;
    if (std::shared_ptr<IL::AdaptorObject> object = r_result.TryHost<IL::AdaptorObject>())
        listener = dynamic_cast<IScriptBehaviourListener*>(object.get());
    else if (std::shared_ptr<IScriptBehaviourListener> host = r_result.TryHost<IScriptBehaviourListener>())
        listener = host.get();
    m_listenerInterface = listener;
    m_listener = listener != nullptr ? r_result : core::Value();
}

platform::clr::ManagedRef AScriptBehaviourListener::listenerTwinInstance() {
    // Only a listener is adopted, so an instance object here is the listener adaptor's.
    if (std::shared_ptr<IL::AdaptorObject> twin = listener().TryHost<IL::AdaptorObject>()) return twin->ILInstance();
    return {};
}

IScriptBehaviourListener* AScriptBehaviourListener::listenerInterface() {
    listener();
    return m_listenerInterface;
}

void AScriptBehaviourListener::Awake() {
    if (IScriptBehaviourListener* twin = listenerInterface()) twin->OnAwake(sceneObject());
}

void AScriptBehaviourListener::Start() {
    if (IScriptBehaviourListener* twin = listenerInterface()) twin->OnStart(sceneObject());
}

void AScriptBehaviourListener::OnEnable() {
    if (IScriptBehaviourListener* twin = listenerInterface()) twin->OnEnable(sceneObject());
}

void AScriptBehaviourListener::OnDisable() {
    if (IScriptBehaviourListener* twin = listenerInterface()) twin->OnDisable(sceneObject());
}

void AScriptBehaviourListener::OnDestroy() {
    if (IScriptBehaviourListener* twin = listenerInterface()) twin->OnDestroy(sceneObject());
}

}  // namespace GAME
