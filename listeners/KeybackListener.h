#pragma once

#include <string>

#include "listeners/AScriptBehaviourListener.h"
#include "listeners/KeybackType.h"
#include "listeners/iPhoneSwipeType.h"

namespace GAME {

// The host side of the back key and the back swipe: the behaviour is the interpreted "Game.KeybackListener".
class KeybackListener final : public AScriptBehaviourListener {
public:
    std::string listenerType() const override { return "Game.KeybackListener"; }
    core::ObjectArray constructorArgs() const override;
    std::string typeFullName() const override { return "GAME.KeybackListener"; }

    // Set in the scene before the component wakes; the defaults are a new component's.
    bool m_suportAndroid = true;
    KeybackType m_keybackType = KeybackType::KeyUp;
    bool m_suportIphone = true;
    iPhoneSwipeType m_swipeType = iPhoneSwipeType::LeftToRight;
};

}  // namespace GAME
