#include "core/schedule/ScheduleController.h"

#include <algorithm>

#include "core/schedule/ScheduleAwakeValue.h"
#include "core/schedule/ScheduleAwakeValueToken.h"
#include "platform/engine/Player.h"

namespace VORODE::SCHEDULE {

void ScheduleController::PutDelayValue(const void* r_class, float r_delay, std::function<void()> r_callback,
                                       std::string_view r_tag) {
    Put(r_class, r_tag, [&] { return std::make_unique<ScheduleDelayValue>(r_class, std::move(r_callback), r_delay); });
}

void ScheduleController::PutFrameValue(const void* r_class, std::int32_t r_frame, std::function<void()> r_callback,
                                       std::string_view r_tag) {
    Put(r_class, r_tag, [&] { return std::make_unique<ScheduleFrameValue>(r_class, std::move(r_callback), r_frame); });
}

std::shared_ptr<Awaiter> ScheduleController::Delay(float r_delay) {
    auto awaiter = std::make_shared<Awaiter>();
    AddUntagged(std::make_unique<ScheduleAwakeValue>(r_delay, awaiter));
    return awaiter;
}

std::shared_ptr<Awaiter> ScheduleController::Delay(float r_delay, std::shared_ptr<SchduleDelayToken>& r_token) {
    auto awaiter = std::make_shared<Awaiter>();
    r_token = std::make_shared<SchduleDelayToken>();
    AddUntagged(std::make_unique<ScheduleAwakeValueToken>(r_token, r_delay, awaiter));
    return awaiter;
}

void ScheduleController::AddUntagged(std::unique_ptr<IScheduleValue> r_value) {
    r_value->OnInit();
    if (!r_value->disposed()) m_listSchedule.push_back(std::move(r_value));
}

std::unique_ptr<ScheduleKey> ScheduleController::ClaimKey(const void* r_class, std::string_view r_tag) {
    auto key = std::make_unique<ScheduleKey>(r_class, r_tag);
    if (m_dicSchedule.Contains(key.get())) return nullptr;
    return key;
}

void ScheduleController::AddTagged(std::unique_ptr<ScheduleKey> r_key, std::unique_ptr<IScheduleValue> r_value) {
    // The key is not held while OnInit runs: a callback that fires at once may ask for the same
    // owner and tag, and is accepted.
    r_value->OnInit();
    if (r_value->disposed()) {
        r_key->Dispose();
        return;
    }
    const ScheduleKey* lookup = r_key.get();
    m_dicSchedule.TryAdd(lookup, Tagged{std::move(r_key), std::move(r_value)});
}

void ScheduleController::StopScheduleByTag(const void* r_class, std::string_view r_tag) {
    if (r_class == nullptr || r_tag.empty()) return;
    const ScheduleKey probe(r_class, r_tag);
    if (Tagged* found = m_dicSchedule.Find(&probe)) {
        found->key->Dispose();
        found->value->Dispose();
    }
}

void ScheduleController::Clean(const void* r_class) {
    m_dicSchedule.ForEach([r_class](const ScheduleKey*, Tagged& r_tagged) {
        if (r_class != nullptr && r_tagged.key->owner() != r_class) return;
        r_tagged.key->Dispose();
        r_tagged.value->Dispose();
    });
    // Disposing runs no callback, so the walk sees the list as it was.
    for (auto& value : m_listSchedule)
        if (value && (r_class == nullptr || value->EqualsClass(r_class))) value->Dispose();
}

std::size_t ScheduleController::UntaggedCount() const {
    return static_cast<std::size_t>(std::count_if(m_listSchedule.begin(), m_listSchedule.end(),
                                                  [](const auto& r_value) { return r_value != nullptr; }));
}

void ScheduleController::OnUpdate() {
    PersistentObject::OnUpdate();
    const platform::engine::Player& player = sceneObject().player();
    UpdateUntagged(player);
    if (m_dicSchedule.empty()) return;
    UpdateTagged(player);
}

void ScheduleController::UpdateUntagged(const platform::engine::Player& r_player) {
    // Index walk from the newest entry down: callbacks may append (never remove), so every index
    // below the current one still holds the entry it held when the pass began, and appended
    // entries lie beyond the start and wait for the next frame.
    bool ended = false;
    for (std::size_t i = m_listSchedule.size(); i-- > 0;) {
        IScheduleValue* value = m_listSchedule[i].get();
        if (value == nullptr) continue;
        value->OnUpdate(r_player.deltaTime());
        if (value->disposed()) {
            // Freed here, outside the vector: letting go of an entry can run a routine's clean-up,
            // which may add requests.
            std::unique_ptr<IScheduleValue> finished = std::move(m_listSchedule[i]);
            ended = true;
        }
    }
    if (ended) std::erase(m_listSchedule, nullptr);
}

void ScheduleController::UpdateTagged(const platform::engine::Player& r_player) {
    m_scheduleKeys.clear();
    m_dicSchedule.ForEach([this](const ScheduleKey*, Tagged& r_tagged) {
        m_scheduleKeys.emplace_back(r_tagged.key.get(), r_tagged.value.get());
    });
    for (const auto& [key, value] : m_scheduleKeys) {
        value->OnUpdate(r_player.deltaTime());
        if (!value->disposed()) continue;
        key->Dispose();
        // Taken out of the map before it is freed, for the same reason as in the untagged pass.
        Tagged finished = std::move(*m_dicSchedule.Find(key));
        m_dicSchedule.Remove(key);
    }
    m_scheduleKeys.clear();
}

void ScheduleController::OnRelease() {
    // The pending entries go with the controller: no callback runs and no awaiter completes.
    // They are let go here, while this is still the live instance, because letting go can run
    // the clean-up of destroyed routines, which may make requests; a few rounds catch those.
    for (int round = 0; round < 8 && (!m_listSchedule.empty() || !m_dicSchedule.empty()); ++round) {
        std::vector<std::unique_ptr<IScheduleValue>> list;
        list.swap(m_listSchedule);
        TaggedMap map;
        std::swap(map, m_dicSchedule);
        m_scheduleKeys.clear();
    }
    PersistentObject::OnRelease();
}

}  // namespace VORODE::SCHEDULE
