#include "platform/engine/TweenSequence.h"

#include <stdexcept>

#include "platform/engine/Player.h"

namespace platform::engine {

TweenSequence& TweenSequence::AppendCallback(std::function<void()> r_callback) {
    m_items.push_back({m_length, std::move(r_callback)});
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float r_seconds) {
    if (r_seconds > 0.0f) m_length += r_seconds;
    return *this;
}

void TweenSequence::Play() {
    if (m_playing || m_killed) return;
    Player* player = Player::Current();
    if (player == nullptr) throw std::logic_error("a tween sequence needs the engine player");
    m_playing = true;
    player->AddJob([self = shared_from_this()] { return self->Step(); });
}

bool TweenSequence::Step() {
    if (m_killed) return true;
    // The first tick plays the sequence's start; time counts from there.
    if (m_started) {
        if (Player* player = Player::Current()) m_elapsed += player->deltaTime();
    }
    m_started = true;
    while (m_next < m_items.size() && m_items[m_next].at <= m_elapsed) {
        auto callback = m_items[m_next++].callback;
        if (callback) callback();
        if (m_killed) return true;
    }
    if (m_next < m_items.size() || m_elapsed < m_length) return false;
    m_complete = true;
    m_playing = false;
    return true;
}

}  // namespace platform::engine
