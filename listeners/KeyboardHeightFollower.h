#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of a panel that moves up with the on-screen keyboard: the behaviour is the interpreted
// "Game.KeyboardHeightFollower".
class KeyboardHeightFollower final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.KeyboardHeightFollower"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.KeyboardHeightFollower"; }

    // Set in the scene before the component wakes; the defaults are a new component's.
    core::Value m_inputField;
    core::Value m_bottomLimit;
};

}  // namespace GAME
