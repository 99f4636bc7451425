#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace platform::engine {

// A timed sequence of callbacks and waits, played by the engine's frame tick with the frame's
// delta time. Play starts it: the callbacks at its start run at the next frame, each later one
// in the first frame whose summed delta times reach its place; a callback may kill the sequence.
// Main thread only; needs the engine player.
class TweenSequence : public std::enable_shared_from_this<TweenSequence> {
public:
    static std::shared_ptr<TweenSequence> Create() { return std::shared_ptr<TweenSequence>(new TweenSequence()); }

    TweenSequence& AppendCallback(std::function<void()> r_callback);
    TweenSequence& AppendInterval(float r_seconds);
    void Play();
    // Stops it; callbacks not run yet never run.
    void Kill() { m_killed = true; }

    bool isPlaying() const { return m_playing && !m_killed; }
    bool isComplete() const { return m_complete; }
    float elapsed() const { return m_elapsed; }

private:
    TweenSequence() = default;
    bool Step();

    struct Item {
        float at = 0.0f;
        std::function<void()> callback;
    };
    std::vector<Item> m_items;
    float m_length = 0.0f;
    float m_elapsed = 0.0f;
    std::size_t m_next = 0;
    bool m_started = false;
    bool m_playing = false;
    bool m_killed = false;
    bool m_complete = false;
};

}  // namespace platform::engine
