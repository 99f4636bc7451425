#include "platform/engine/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Player.h"
#include "platform/engine/Prefab.h"
#include "platform/log/Log.h"

namespace platform::engine {
namespace {

std::shared_ptr<Component> FromTemplate(const PrefabFields& r_fields, const Prefab&) {
    auto animation = std::make_shared<SkeletonAnimation>();
    const std::string list = r_fields.Text("animations");
    std::size_t begin = 0;
    while (begin <= list.size()) {
        std::size_t end = list.find(',', begin);
        if (end == std::string::npos) end = list.size();
        const std::string pair = list.substr(begin, end - begin);
        if (const std::size_t colon = pair.find(':'); colon != std::string::npos) {
            PrefabFields seconds;
            seconds.Set("s", pair.substr(colon + 1));
            animation->AddAnimation(pair.substr(0, colon), seconds.Number("s", 0.0f));
        }
        begin = end + 1;
    }
    return animation;
}

const bool g_registered = (Prefab::RegisterComponent("SkeletonAnimation", FromTemplate), true);

}  // namespace

float TrackEntry::AnimationTime() const {
    const float length = animationEnd - animationStart;
    if (loop && length > 0.0f) return animationStart + std::fmod(trackTime, length);
    return std::min(animationStart + trackTime, animationEnd);
}

float SkeletonAnimation::Duration(std::string_view r_name) const {
    auto found = m_animations.find(r_name);
    return found != m_animations.end() ? found->second : -1.0f;
}

TrackEntry* SkeletonAnimation::SetAnimation(int r_track, std::string_view r_name, bool r_loop) {
    const float duration = Duration(r_name);
    if (duration < 0.0f) {
        log::Error("Animation not found: " + std::string(r_name));
        return nullptr;
    }
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = std::string(r_name);
    entry->loop = r_loop;
    entry->animationEnd = duration;
    TrackEntry* raw = entry.get();
    m_tracks[r_track] = std::move(entry);
    return raw;
}

TrackEntry* SkeletonAnimation::GetCurrent(int r_track) {
    auto found = m_tracks.find(r_track);
    return found != m_tracks.end() ? found->second.get() : nullptr;
}

void SkeletonAnimation::Advance(float r_seconds) {
    for (auto& [track, entry] : m_tracks) {
        TrackEntry* current = entry.get();
        current->trackTime += r_seconds * current->timeScale;
        if (current->loop || current->completed) continue;
        if (current->trackTime < current->animationEnd - current->animationStart) continue;
        current->completed = true;
        // The handler may set this track again, which ends this entry: keep it until it returns.
        auto keep = std::move(entry);
        if (keep->Complete) keep->Complete(*keep);
        if (!m_tracks[track]) m_tracks[track] = std::move(keep);
    }
}

void SkeletonAnimation::Update() {
    if (Player* player = Player::Current()) Advance(player->deltaTime());
}

}  // namespace platform::engine
