#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>

namespace platform::clock {

using WallTime = std::chrono::system_clock::time_point;
using SteadyTime = std::chrono::steady_clock::time_point;

// Wall and monotonic time. The process-wide clock is the system's; tests install a manual one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual WallTime Now() const = 0;
    virtual SteadyTime Steady() const = 0;
};

Clock& SystemClock();
Clock& Current();
// Installs a clock (nullptr restores the system clock). The caller keeps it alive meanwhile.
void SetCurrent(Clock* r_clock);

// A clock that moves only when told to. Thread-safe.
class ManualClock final : public Clock {
public:
    explicit ManualClock(WallTime r_start = WallTime{});
    WallTime Now() const override;
    SteadyTime Steady() const override;
    void Advance(std::chrono::nanoseconds r_by);

private:
    mutable std::mutex m_mutex;
    WallTime m_wall;
    SteadyTime m_steady;
};

// "yyyy-MM-dd HH:mm:ss.fff" in local time, 24-hour clock.
std::string FormatLocalTime(WallTime r_time);
// Writes the same 23 characters into r_out (no terminator).
void FormatLocalTime(WallTime r_time, char (&r_out)[23]);

// Milliseconds since 1970-01-01 UTC, rounded to the nearest whole millisecond.
std::int64_t UnixMilliseconds(WallTime r_time);

// How background threads wait between passes. Real threads sleep; tests step them.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    // Returns false when r_stop was requested before the time was up.
    virtual bool SleepFor(std::chrono::milliseconds r_duration, std::stop_token r_stop) = 0;
};

Sleeper& RealSleeper();

// Each SleepFor blocks until the test lets it go with Release(), or until stop is requested.
// The test can wait until a given number of sleeps have begun, which tells it that a background
// pass has finished.
class SteppedSleeper final : public Sleeper {
public:
    bool SleepFor(std::chrono::milliseconds r_duration, std::stop_token r_stop) override;
    // Lets r_count sleeps (current or future) return.
    void Release(int r_count = 1);
    // Waits until at least r_count sleeps have begun in total; false after r_timeout.
    bool WaitForSleeps(std::int64_t r_count, std::chrono::milliseconds r_timeout = std::chrono::seconds(10));
    std::int64_t SleepsBegun() const;
    std::chrono::milliseconds LastDuration() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::int64_t m_begun = 0;
    std::int64_t m_permits = 0;
    std::chrono::milliseconds m_last{0};
};

}  // namespace platform::clock
