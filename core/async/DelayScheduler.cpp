#include "core/async/DelayScheduler.h"

namespace core {

Task<void> DelayScheduler::Delay(std::chrono::milliseconds r_duration) {
    DelayScheduler& scheduler = instance();
    Timer timer{platform::clock::Current().Steady() + r_duration, scheduler.m_order++, {}};
    Task<void> task = timer.source.task();
    scheduler.m_timers.push(std::move(timer));
    return task;
}

void DelayScheduler::OnUpdate() {
    const auto now = platform::clock::Current().Steady();
    // Take the due timers out first: a resumed routine may add timers (and must not see them
    // completed in this same check).
    m_due.clear();
    while (!m_timers.empty() && m_timers.top().due <= now) {
        m_due.push_back(m_timers.top().source);
        m_timers.pop();
    }
    for (auto& source : m_due) source.TrySetResult();
    m_due.clear();
}

}  // namespace core
