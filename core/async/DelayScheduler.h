#pragma once

#include <chrono>
#include <cstdint>
#include <queue>
#include <string_view>
#include <vector>

#include "core/async/Task.h"
#include "core/lifecycle/PersistentObject.h"
#include "platform/clock/Clock.h"

namespace core {

// Awaitable delays for main-thread routines. A delay is due once the steady time of
// platform::clock::Current() has moved on by its duration; the persistent scheduler object looks
// at its timers once per frame and completes the due ones there, so the waiting routine resumes
// inline on the main thread, inside that frame's tick. With a manual clock and RunFrame, tests
// decide exactly which frame a delay ends in. Delays made during the check first end in a later
// frame. Destroying the scheduler (a restart) lets its timers go: their routines never resume and
// are destroyed.
class DelayScheduler final : public RURIZODEVU::PersistentObject<DelayScheduler> {
public:
    static constexpr std::string_view kFullTypeName = "core.DelayScheduler";

    // Main thread only.
    static Task<void> Delay(std::chrono::milliseconds r_duration);

    std::size_t PendingCount() const { return m_timers.size(); }

protected:
    void OnUpdate() override;

private:
    struct Timer {
        platform::clock::SteadyTime due;
        std::uint64_t order;
        TaskCompletionSource<void> source;
        bool operator>(const Timer& r_other) const {
            return due != r_other.due ? due > r_other.due : order > r_other.order;
        }
    };
    std::priority_queue<Timer, std::vector<Timer>, std::greater<>> m_timers;
    std::vector<TaskCompletionSource<void>> m_due;  // reused by every check
    std::uint64_t m_order = 0;
};

// core::Delay(20ms): the same as DelayScheduler::Delay.
inline Task<void> Delay(std::chrono::milliseconds r_duration) { return DelayScheduler::Delay(r_duration); }

}  // namespace core
