#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "listeners/AScriptBehaviourListener.h"
#include "listeners/IScriptBehaviourListener.h"
#include "platform/clr/Domain.h"
#include "platform/engine/Ref.h"
#include "scripthost/AdaptorBinding.h"

namespace IL {

// The cross-binding adaptor for the listener interface of interpreted UI classes. Its instance
// objects are the interpreted twins of listener components as host code holds them: each forwards
// the five life-cycle messages to the interpreted members (found once by the interface search, a
// missing one or a failing call logged as one error line) and knows the component that owns it,
// its mirror.
class IScriptBehaviourListenerAdapter final : public AdaptorBindingOf<IScriptBehaviourListenerAdapter> {
public:
    class Adaptor : public AdaptorObject, public GAME::IScriptBehaviourListener {
    public:
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance);

        void OnAwake(platform::engine::SceneObject& r_gameObject) override;
        void OnStart(platform::engine::SceneObject& r_gameObject) override;
        void OnEnable(platform::engine::SceneObject& r_gameObject) override;
        void OnDisable(platform::engine::SceneObject& r_gameObject) override;
        void OnDestroy(platform::engine::SceneObject& r_gameObject) override;

        // The owning listener component and its type's managed full name. No result, no failure.
        void SetMirror(std::string r_mirror_type, platform::engine::Ref<GAME::AScriptBehaviourListener> r_mirror);
        const std::string& mirror_type() const { return m_mirror_type; }
        void set_mirror_type(std::string r_mirror_type) { m_mirror_type = std::move(r_mirror_type); }
        // None until a component links itself, and again once that component is gone.
        GAME::AScriptBehaviourListener* mirror() const { return m_mirror.Get(); }
        void set_mirror(platform::engine::Ref<GAME::AScriptBehaviourListener> r_mirror) {
            m_mirror = std::move(r_mirror);
        }

    private:
        enum Member { kOnAwake, kOnStart, kOnEnable, kOnDisable, kOnDestroy, kMemberCount };
        void Forward(Member r_member, platform::engine::SceneObject& r_gameObject);

        std::string m_mirror_type = "GAME.AScriptBehaviourListener";  // before anything else
        platform::engine::Ref<GAME::AScriptBehaviourListener> m_mirror;
        std::array<platform::clr::MethodHandle, kMemberCount> m_methods{};
    };

    static std::string Name() { return "IL.IScriptBehaviourListenerAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return HostType::Named("GAME.IScriptBehaviourListener"); }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
