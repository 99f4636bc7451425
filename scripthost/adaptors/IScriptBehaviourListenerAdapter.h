#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "scripthost/adaptors/AdaptorBinding.h"
#include "scripthost/listeners/AScriptBehaviourListener.h"

namespace IL {

// The cross-binding adaptor for the listener interface of interpreted UI classes. Its instance
// objects are the interpreted twins of listener components as host code holds them; each knows the
// component that owns it (its mirror). Forwarding the listener's messages comes with the listener
// components' own behaviour.
class IScriptBehaviourListenerAdapter final : public AdaptorBindingOf<IScriptBehaviourListenerAdapter> {
public:
    class Adaptor : public AdaptorObject {
    public:
        using AdaptorObject::AdaptorObject;

        // The owning listener component and its type's managed name. No result, no failure.
        void SetMirror(std::string r_mirrorType, platform::engine::Ref<GAME::AScriptBehaviourListener> r_mirror) {
            m_mirrorType = std::move(r_mirrorType);
            m_mirror = std::move(r_mirror);
        }
        const std::string& mirrorType() const { return m_mirrorType; }
        GAME::AScriptBehaviourListener* mirror() const { return m_mirror.Get(); }

    private:
        std::string m_mirrorType;
        platform::engine::Ref<GAME::AScriptBehaviourListener> m_mirror;
    };

    static std::string Name() { return "IL.IScriptBehaviourListenerAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return HostType::Named("GAME.IScriptBehaviourListener"); }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
