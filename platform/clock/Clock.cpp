#include "platform/clock/Clock.h"

#include <atomic>
#include <ctime>
#include <thread>

namespace platform::clock {
namespace {

class System final : public Clock {
public:
    WallTime Now() const override { return std::chrono::system_clock::now(); }
    SteadyTime Steady() const override { return std::chrono::steady_clock::now(); }
};

std::atomic<Clock*> g_current{nullptr};

class Real final : public Sleeper {
public:
    bool SleepFor(std::chrono::milliseconds r_duration, std::stop_token r_stop) override {
        std::mutex mutex;
        std::condition_variable_any cv;
        std::unique_lock lock(mutex);
        return !cv.wait_for(lock, r_stop, r_duration, [] { return false; }) && !r_stop.stop_requested();
    }
};

void Put2(char* r_at, int r_value) {
    r_at[0] = static_cast<char>('0' + r_value / 10 % 10);
    r_at[1] = static_cast<char>('0' + r_value % 10);
}

}  // namespace

Clock& SystemClock() {
    static System clock;
    return clock;
}

Clock& Current() {
    Clock* clock = g_current.load(std::memory_order_acquire);
    return clock ? *clock : SystemClock();
}

void SetCurrent(Clock* r_clock) { g_current.store(r_clock, std::memory_order_release); }

ManualClock::ManualClock(WallTime r_start) : m_wall(r_start), m_steady(SteadyTime{}) {}

WallTime ManualClock::Now() const {
    std::scoped_lock lock(m_mutex);
    return m_wall;
}

SteadyTime ManualClock::Steady() const {
    std::scoped_lock lock(m_mutex);
    return m_steady;
}

void ManualClock::Advance(std::chrono::nanoseconds r_by) {
    std::scoped_lock lock(m_mutex);
    m_wall += std::chrono::duration_cast<WallTime::duration>(r_by);
    m_steady += r_by;
}

void FormatLocalTime(WallTime r_time, char (&r_out)[23]) {
    // localtime_r takes the time-zone lock and is the slow part; lines logged within the same
    // second share its answer.
    thread_local std::time_t cachedSecond = -1;
    thread_local std::tm cached{};
    auto sinceEpoch = r_time.time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count();
    std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    int millis = static_cast<int>(ms - static_cast<std::int64_t>(seconds) * 1000);
    if (seconds != cachedSecond) {
        localtime_r(&seconds, &cached);
        cachedSecond = seconds;
    }
    int year = cached.tm_year + 1900;
    r_out[0] = static_cast<char>('0' + year / 1000 % 10);
    r_out[1] = static_cast<char>('0' + year / 100 % 10);
    Put2(r_out + 2, year % 100);
    r_out[4] = '-';
    Put2(r_out + 5, cached.tm_mon + 1);
    r_out[7] = '-';
    Put2(r_out + 8, cached.tm_mday);
    r_out[10] = ' ';
    Put2(r_out + 11, cached.tm_hour);
    r_out[13] = ':';
    Put2(r_out + 14, cached.tm_min);
    r_out[16] = ':';
    Put2(r_out + 17, cached.tm_sec);
    r_out[19] = '.';
    r_out[20] = static_cast<char>('0' + millis / 100);
    Put2(r_out + 21, millis % 100);
}

std::string FormatLocalTime(WallTime r_time) {
    char text[23];
    FormatLocalTime(r_time, text);
    return std::string(text, sizeof text);
}

std::int64_t UnixMilliseconds(WallTime r_time) {
    return std::chrono::round<std::chrono::milliseconds>(r_time.time_since_epoch()).count();
}

Sleeper& RealSleeper() {
    static Real sleeper;
    return sleeper;
}

bool SteppedSleeper::SleepFor(std::chrono::milliseconds r_duration, std::stop_token r_stop) {
    std::unique_lock lock(m_mutex);
    ++m_begun;
    m_last = r_duration;
    m_changed.notify_all();
    if (!m_changed.wait(lock, r_stop, [this] { return m_permits > 0; })) return false;
    --m_permits;
    return true;
}

void SteppedSleeper::Release(int r_count) {
    std::scoped_lock lock(m_mutex);
    m_permits += r_count;
    m_changed.notify_all();
}

bool SteppedSleeper::WaitForSleeps(std::int64_t r_count, std::chrono::milliseconds r_timeout) {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, r_timeout, [&] { return m_begun >= r_count; });
}

std::int64_t SteppedSleeper::SleepsBegun() const {
    std::scoped_lock lock(m_mutex);
    return m_begun;
}

std::chrono::milliseconds SteppedSleeper::LastDuration() const {
    std::scoped_lock lock(m_mutex);
    return m_last;
}

}  // namespace platform::clock
