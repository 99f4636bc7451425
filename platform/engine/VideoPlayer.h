#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace platform::engine {

// A video player component. Nothing is decoded: a clip is its name and its length in seconds, and
// the frame tick plays the time on. When a playing clip reaches its end, the loop-point handlers
// run; a looping clip starts again, another stops. In a template the fields are "clip" (the name,
// empty for none), "clipLength" (seconds) and "isLooping". Main thread only.
class VideoPlayer : public Component {
public:
    std::string clip;  // empty: no clip
    float clipLength = 0.0f;
    bool isLooping = false;
    // Run at every loop point (the clip reached its end).
    std::vector<std::function<void(VideoPlayer&)>> loopPointReached;

    void Play();
    void Stop();
    bool isPlaying() const { return m_playing; }
    double time() const { return m_time; }

    // Plays r_seconds on (the frame tick does it with the frame's delta time).
    void Advance(float r_seconds);

protected:
    void Update() override;

private:
    bool m_playing = false;
    double m_time = 0.0;
};

}  // namespace platform::engine
