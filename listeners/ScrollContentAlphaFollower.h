#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"
#include "platform/engine/Vector2.h"

namespace GAME {

// The host side of graphics that fade with a scroll view's position: the behaviour is the interpreted
// "Game.ScrollContentAlphaFollower".
class ScrollContentAlphaFollower final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.ScrollContentAlphaFollower"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.ScrollContentAlphaFollower"; }

    // Set in the scene before the component wakes; the defaults are a new component's.
    core::Value m_graphics;
    float m_positionMax = 300.0f;
    platform::engine::Vector2 m_alphaRange{0.0f, 1.0f};
};

}  // namespace GAME
