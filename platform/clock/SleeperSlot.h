#pragma once

#include <memory>
#include <mutex>

#include "platform/clock/Clock.h"

namespace platform::clock {

// Where one kind of background thread finds its Sleeper: the real one unless a test installs
// another. A thread takes the sleeper once when it starts and keeps it, so a test may swap the
// slot while older threads still sleep on the previous one. Thread-safe.
class SleeperSlot {
public:
    // nullptr restores the real sleeper.
    void Set(std::shared_ptr<Sleeper> r_sleeper);
    std::shared_ptr<Sleeper> Get() const;

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<Sleeper> m_sleeper;
};

}  // namespace platform::clock
