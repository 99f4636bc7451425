#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of an input field without the mobile keyboard's own text line: the behaviour is the interpreted
// "Game.InputFieldShouldHideMobileInput".
class InputFieldShouldHideMobileInput final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.InputFieldShouldHideMobileInput"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.InputFieldShouldHideMobileInput"; }
};

}  // namespace GAME
