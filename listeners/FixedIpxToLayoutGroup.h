#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of a layout group's padding fitted to the screen's safe area: the behaviour is the interpreted
// "Game.FixedIpxToLayoutGroup".
class FixedIpxToLayoutGroup final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.FixedIpxToLayoutGroup"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.FixedIpxToLayoutGroup"; }

    // Set in the scene before the component wakes; the defaults are a new component's.
    core::Value m_padding;
};

}  // namespace GAME
