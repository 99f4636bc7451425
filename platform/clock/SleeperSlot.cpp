#include "platform/clock/SleeperSlot.h"

#include <utility>

namespace platform::clock {

void SleeperSlot::Set(std::shared_ptr<Sleeper> r_sleeper) {
    std::scoped_lock lock(m_mutex);
    m_sleeper = std::move(r_sleeper);
}

std::shared_ptr<Sleeper> SleeperSlot::Get() const {
    std::scoped_lock lock(m_mutex);
    if (m_sleeper) return m_sleeper;
    // The real sleeper lives as long as the process; the shared pointer must not delete it.
    return std::shared_ptr<Sleeper>(&RealSleeper(), [](Sleeper*) {});
}

}  // namespace platform::clock
