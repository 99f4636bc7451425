#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace GAME {

// Runs game code from an animation: the animation data calls CustomEvent by name at the moments it
// marks. Main thread only.
class AnimationCustomEvent : public platform::engine::Component {
public:
    std::function<void()> Action;

    // Runs a copy of Action when it is set, so that an action may replace or clear itself.
    void CustomEvent() {
        if (!Action) return;
        const std::function<void()> action = Action;
        action();
    }
};

}  // namespace GAME
