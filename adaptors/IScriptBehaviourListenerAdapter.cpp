#include "adaptors/IScriptBehaviourListenerAdapter.h"

#include <exception>
#include <memory>
#include <span>

#include "core/calltable/InterClassHelperAdaptor.h"
#include "core/calltable/Parameter.h"
#include "platform/log/Log.h"
#include "scripthost/Helper.h"
#include "scripthost/ManagedSceneObject.h"

namespace IL {
namespace {

constexpr const char* kMemberNames[] = {"OnAwake", "OnStart", "OnEnable", "OnDisable", "OnDestroy"};

// Shared by every instance object: life-cycle messages come on the main thread only, one at a time
// per call, and the runtime copies the arguments when the call starts.
std::array<platform::clr::Value, 1>& Args() {
    static std::array<platform::clr::Value, 1> args;
    return args;
}

}  // namespace

IScriptBehaviourListenerAdapter::Adaptor::Adaptor(platform::clr::Domain& r_appdomain,
                                                  platform::clr::ManagedRef r_instance)
    : AdaptorObject(r_appdomain, std::move(r_instance)) {
    const platform::clr::TypeHandle type = r_appdomain.TypeOf(m_instance);
    const platform::clr::TypeHandle listener = r_appdomain.FindType("GAME.IScriptBehaviourListener");
    for (int member = 0; member < kMemberCount; ++member)
        m_methods[member] = Helper::FindInterfaceMethod(r_appdomain, type, listener, kMemberNames[member], 1);
}

void IScriptBehaviourListenerAdapter::Adaptor::SetMirror(
    std::string r_mirror_type, platform::engine::Ref<GAME::AScriptBehaviourListener> r_mirror) {
    m_mirror_type = std::move(r_mirror_type);
    m_mirror = std::move(r_mirror);
}

void IScriptBehaviourListenerAdapter::Adaptor::Forward(Member r_member, platform::engine::SceneObject& r_gameObject) {
    std::array<platform::clr::Value, 1>& args = Args();
    try {
        args[0] = platform::clr::Value(ManagedSceneObject::Wrap(*m_appdomain, r_gameObject));
    } catch (const std::exception& e) {
        platform::log::Error(e.what());
        return;
    }
    Helper::Invoke(m_methods[r_member], m_appdomain, platform::clr::Value(m_instance), args);
    args[0] = {};
}

void IScriptBehaviourListenerAdapter::Adaptor::OnAwake(platform::engine::SceneObject& r_gameObject) {
    Forward(kOnAwake, r_gameObject);
}
void IScriptBehaviourListenerAdapter::Adaptor::OnStart(platform::engine::SceneObject& r_gameObject) {
    Forward(kOnStart, r_gameObject);
}
void IScriptBehaviourListenerAdapter::Adaptor::OnEnable(platform::engine::SceneObject& r_gameObject) {
    Forward(kOnEnable, r_gameObject);
}
void IScriptBehaviourListenerAdapter::Adaptor::OnDisable(platform::engine::SceneObject& r_gameObject) {
    Forward(kOnDisable, r_gameObject);
}
void IScriptBehaviourListenerAdapter::Adaptor::OnDestroy(platform::engine::SceneObject& r_gameObject) {
    Forward(kOnDestroy, r_gameObject);
}

namespace {

// The call table's link-back of a listener component to its twin: [0] the component's type's
// managed full name, [1] the component. Any instance other than this adaptor's instance object
// (none included) is left alone, and the call still counts as served.
const GAME::CallTableRow g_setMirror(
    "IL.IScriptBehaviourListenerAdapter.Adaptor", "SetMirror",
    [](const core::Value& r_instance, std::span<const core::Value> r_params) {
        auto* twin = dynamic_cast<IScriptBehaviourListenerAdapter::Adaptor*>(r_instance.TryHost<AdaptorObject>().get());
        if (twin == nullptr) return core::Value();
        std::shared_ptr<GAME::AScriptBehaviourListener> mirror =
            GAME::InterClassHelperAdaptor::Arg(r_params, 1).Cast<GAME::AScriptBehaviourListener>();
        twin->SetMirror(core::ConvertArgument<std::string>(GAME::InterClassHelperAdaptor::Arg(r_params, 0)),
                        platform::engine::Ref<GAME::AScriptBehaviourListener>(mirror));
        return core::Value();
    });

}  // namespace
}  // namespace IL
