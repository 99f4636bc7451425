#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of a text that shows emoji: the behaviour is the interpreted "Game.TextEmojiSupport".
class TextEmojiSupport final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.TextEmojiSupport"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.TextEmojiSupport"; }
};

}  // namespace GAME
