#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of the parts of a dialog that move in when it opens and out when it closes: the behaviour is the
// interpreted "Game.DialogDisplayAnimation".
class DialogDisplayAnimation final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.DialogDisplayAnimation"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.DialogDisplayAnimation"; }

    // Set in the scene before the component wakes; the defaults are a new component's.
    core::Value m_displays;
    core::Value m_destroys;
};

}  // namespace GAME
