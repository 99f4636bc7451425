#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of the sound a panel plays when it shows: the behaviour is the interpreted "Game.ActiveVoice".
class ActiveVoice final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.ActiveVoice"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.ActiveVoice"; }

    // Set in the scene before the component wakes; the defaults are a new component's.
    std::string m_voice = "";
    std::string m_path = "Other/Sound";
    bool m_backGoundMusic = true;
};

}  // namespace GAME
