#include "scripthost/listeners/AScriptBehaviourListener.h"

#include <exception>
#include <memory>
#include <utility>

#include "platform/log/Log.h"
#include "scripthost/ClrController.h"
#include "scripthost/adaptors/IScriptBehaviourListenerAdapter.h"

namespace GAME {

AScriptBehaviourListener::AScriptBehaviourListener(std::string r_listenerClass, core::ObjectArray r_args)
    : m_listenerClass(std::move(r_listenerClass)), m_args(std::move(r_args)) {}

const core::Value& AScriptBehaviourListener::listener() {
    if (m_onInitializeListener) return m_listener;
    m_onInitializeListener = true;
    try {
        m_listener = IL::ClrController::Instantiate(m_listenerClass, m_args);
    } catch (const std::exception& e) {
        platform::log::Error("AScriptBehaviourListener: " + m_listenerClass + " could not be made: " + e.what());
        m_listener = {};
    }
    if (std::shared_ptr<IL::AdaptorObject> object = m_listener.TryHost<IL::AdaptorObject>())
        if (auto* twin = dynamic_cast<IL::IScriptBehaviourListenerAdapter::Adaptor*>(object.get()))
            twin->SetMirror(MirrorTypeName(),
                            platform::engine::Ref<AScriptBehaviourListener>(
                                std::static_pointer_cast<AScriptBehaviourListener>(shared_from_this())));
    return m_listener;
}

}  // namespace GAME
