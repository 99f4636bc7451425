#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of a text shown in the player's language: the behaviour is the interpreted "Game.TextMultipleLanguage".
class TextMultipleLanguage final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.TextMultipleLanguage"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.TextMultipleLanguage"; }
};

}  // namespace GAME
