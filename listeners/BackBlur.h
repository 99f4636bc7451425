#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of a blurred backdrop behind a panel: the behaviour is the interpreted "Game.BackBlur".
class BackBlur final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.BackBlur"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.BackBlur"; }
};

}  // namespace GAME
