#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/lifecycle/PersistentObject.h"
#include "core/schedule/Awaiter.h"
#include "core/schedule/IScheduleValue.h"
#include "core/schedule/SchduleDelayToken.h"
#include "core/schedule/ScheduleDelayValue.h"
#include "core/schedule/ScheduleDelayValueT.h"
#include "core/schedule/ScheduleFrameValue.h"
#include "core/schedule/ScheduleFrameValueT.h"
#include "core/schedule/ScheduleKey.h"
#include "core/schedule/ScheduleKeyEqualityComparer.h"
#include "core/util/SlotMap.h"

namespace VORODE::SCHEDULE {

// The timer store behind Schedule, ticked once per engine frame. Main thread only; takes no lock.
//
// Requests belong to an owner (compared by identity; none is allowed and then nothing is called
// back) and may carry a tag. An empty tag makes an untagged entry; a tagged request whose owner and
// tag are already held, whatever the state of that entry, is ignored. Entries due at once fire
// inside the request and are never stored.
//
// The order of a tick is part of the contract with the game code:
//   1. untagged entries and awaited delays, newest first; entries added meanwhile wait a frame;
//   2. tagged entries, in the map's order (slot order: a new key takes the most recently freed
//      slot), over a snapshot of the keys taken after step 1, so tagged entries added by step 1's
//      callbacks tick in this same frame and those added during step 2 wait a frame.
// Ending entries (StopScheduleByTag, Clean) only disposes them; the next tick removes them, so an
// ended tagged entry keeps its key, and new requests for it are ignored, until then.
class ScheduleController final : public RURIZODEVU::PersistentObject<ScheduleController> {
public:
    static constexpr std::string_view kFullTypeName = "VORODE.SCHEDULE.ScheduleController";

    void PutDelayValue(const void* r_class, float r_delay, std::function<void()> r_callback,
                       std::string_view r_tag = {});
    template <class T>
    void PutDelayValue(const void* r_class, float r_delay, std::type_identity_t<std::function<void(T)>> r_callback,
                       T r_arg, std::string_view r_tag = {}) {
        Put(r_class, r_tag, [&] {
            return std::make_unique<ScheduleDelayValueT<T>>(r_class, std::move(r_callback), r_delay, std::move(r_arg));
        });
    }
    void PutFrameValue(const void* r_class, std::int32_t r_frame, std::function<void()> r_callback,
                       std::string_view r_tag = {});
    template <class T>
    void PutFrameValue(const void* r_class, std::int32_t r_frame,
                       std::type_identity_t<std::function<void(T)>> r_callback, T r_arg, std::string_view r_tag = {}) {
        Put(r_class, r_tag, [&] {
            return std::make_unique<ScheduleFrameValueT<T>>(r_class, std::move(r_callback), r_frame, std::move(r_arg));
        });
    }

    // An awaiter completed once the frame times reach r_delay (already completed when it is not
    // positive).
    std::shared_ptr<Awaiter> Delay(float r_delay);
    // The same, with a new token in r_token (handed out first) whose Cancel() ends the wait at the
    // next tick.
    std::shared_ptr<Awaiter> Delay(float r_delay, std::shared_ptr<SchduleDelayToken>& r_token);

    // Ends the tagged entry of that owner and tag; nothing for no owner or an empty tag.
    void StopScheduleByTag(const void* r_class, std::string_view r_tag);
    // Ends the owner's tagged and untagged entries (awaited delays belong to nobody and go on), or,
    // with no owner, every entry: the awaiters of awaited delays then never complete.
    void Clean(const void* r_class = nullptr);

    // Introspection for tests and benchmarks: stored entries, ended ones included.
    std::size_t UntaggedCount() const;
    std::size_t TaggedCount() const { return m_dicSchedule.size(); }

protected:
    void OnUpdate() override;
    void OnRelease() override;

private:
    struct Tagged {
        std::unique_ptr<ScheduleKey> key;
        std::unique_ptr<IScheduleValue> value;
    };
    using TaggedMap = core::SlotMap<const ScheduleKey*, Tagged, ScheduleKeyEqualityComparer>;

    template <class Make>
    void Put(const void* r_class, std::string_view r_tag, Make&& r_make) {
        if (r_tag.empty()) {
            AddUntagged(r_make());
            return;
        }
        std::unique_ptr<ScheduleKey> key = ClaimKey(r_class, r_tag);
        if (key) AddTagged(std::move(key), r_make());
    }
    void AddUntagged(std::unique_ptr<IScheduleValue> r_value);
    // A new key for the owner and tag, or none when an equal key is held.
    std::unique_ptr<ScheduleKey> ClaimKey(const void* r_class, std::string_view r_tag);
    void AddTagged(std::unique_ptr<ScheduleKey> r_key, std::unique_ptr<IScheduleValue> r_value);
    void UpdateUntagged(const platform::engine::Player& r_player);
    void UpdateTagged(const platform::engine::Player& r_player);

    TaggedMap m_dicSchedule;
    // Untagged entries and awaited delays in the order they were added. The tick empties the slots
    // of the entries it ends and closes the gaps once it is done.
    std::vector<std::unique_ptr<IScheduleValue>> m_listSchedule;
    // The tagged pass's snapshot, reused by every tick. Only the tagged pass removes keys, each
    // after its own visit, so every key of the snapshot still maps to the entry taken with it.
    std::vector<std::pair<ScheduleKey*, IScheduleValue*>> m_scheduleKeys;
};

}  // namespace VORODE::SCHEDULE
