#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of the sound a button plays when pressed: the behaviour is the interpreted "Game.ButtonVoice".
class ButtonVoice final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.ButtonVoice"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.ButtonVoice"; }

    // Set in the scene before the component wakes; the defaults are a new component's.
    std::string m_voice = "";
    std::string m_path = "Other/Sound";
};

}  // namespace GAME
