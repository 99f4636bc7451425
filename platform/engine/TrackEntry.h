#pragma once

#include <functional>
#include <string>

namespace platform::engine {

// One animation playing on a track of a skeletal animation: the stretch from animationStart to
// animationEnd (seconds of the animation; the end starts as the animation's length) played at
// timeScale. trackTime counts the seconds played; a track that does not loop holds its last pose
// and raises Complete once, from the frame tick, when the stretch has played.
struct TrackEntry {
    std::string animation;
    bool loop = false;
    float animationStart = 0.0f;
    float animationEnd = 0.0f;
    float timeScale = 1.0f;
    float trackTime = 0.0f;
    bool completed = false;
    std::function<void(TrackEntry&)> Complete;

    // The pose's time in the animation now.
    float AnimationTime() const;
};

}  // namespace platform::engine
