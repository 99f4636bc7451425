#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of a layout fitted to the screen's safe area: the behaviour is the interpreted "Game.FixedIpx".
class FixedIpx final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.FixedIpx"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.FixedIpx"; }
};

}  // namespace GAME
