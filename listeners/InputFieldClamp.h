#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of an input field that accepts only the given characters: the behaviour is the interpreted
// "Game.InputFieldClamp".
class InputFieldClamp final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.InputFieldClamp"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.InputFieldClamp"; }

    // Set in the scene before the component wakes; the defaults are a new component's.
    std::string m_text_clamp = "1234567890_qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM";
};

}  // namespace GAME
