#pragma once

#include <functional>

#include "platform/engine/Component.h"

namespace GAME {

// Runs game code from an animation: the animation data calls CustomEvent by name at the moments it
// marks. Main thread only.
class AnimationCustomEvent : public platform::engine::Component {
public:
    std::function<void()> Action;

    // Runs Action when it is set.
    void CustomEvent() {
        if (Action) Action();
    }
};

}  // namespace GAME
