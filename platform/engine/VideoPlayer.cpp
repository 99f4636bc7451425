#include "platform/engine/VideoPlayer.h"

#include <memory>

#include "platform/engine/Player.h"
#include "platform/engine/Prefab.h"

namespace platform::engine {
namespace {

std::shared_ptr<Component> FromTemplate(const PrefabFields& r_fields, const Prefab&) {
    auto player = std::make_shared<VideoPlayer>();
    player->clip = r_fields.Text("clip");
    player->clipLength = r_fields.Number("clipLength", 0.0f);
    player->isLooping = r_fields.Flag("isLooping");
    return player;
}

const bool g_registered = (Prefab::RegisterComponent("VideoPlayer", FromTemplate), true);

}  // namespace

void VideoPlayer::Play() {
    if (clip.empty()) return;
    if (!m_playing) m_time = 0.0;
    m_playing = true;
}

void VideoPlayer::Stop() {
    m_playing = false;
    m_time = 0.0;
}

void VideoPlayer::Advance(float r_seconds) {
    if (!m_playing) return;
    m_time += r_seconds;
    if (m_time < clipLength) return;
    if (isLooping) {
        m_time = 0.0;
    } else {
        m_playing = false;
    }
    // Handlers may add handlers: run the ones there were at the loop point.
    const auto handlers = loopPointReached;
    for (const auto& handler : handlers)
        if (handler) handler(*this);
}

void VideoPlayer::Update() {
    if (Player* player = Player::Current()) Advance(player->deltaTime());
}

}  // namespace platform::engine
