#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"

namespace GAME {

// The host side of a text that drops emoji: the behaviour is the interpreted "Game.TextEmojiIgnore".
class TextEmojiIgnore final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.TextEmojiIgnore"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.TextEmojiIgnore"; }
};

}  // namespace GAME
