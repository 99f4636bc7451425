#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of a text in the system's font: the behaviour is the interpreted "Game.TextSetOSFont".
class TextSetOSFont final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.TextSetOSFont"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.TextSetOSFont"; }
};

}  // namespace GAME
