/*
 * Checks local time formatting, rounding to Unix milliseconds, and a sleeper whose sleeps end by
 * permit or by stop instead of by real time.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <thread>

#include "platform/clock/Clock.h"

namespace {

TEST(ClockTest, LocalTimeIsFormattedWithMilliseconds) {
    std::tm parts{};
    // Years count from 1900 and months from 0, so 2 means March. Going through mktime keeps the
    // expected text independent of the machine's time zone.
    parts.tm_year = 2024 - 1900;
    parts.tm_mon = 2;
    parts.tm_mday = 5;
    parts.tm_hour = 17;
    parts.tm_min = 5;
    parts.tm_sec = 9;
    parts.tm_isdst = -1;
    auto time = std::chrono::system_clock::from_time_t(std::mktime(&parts)) + std::chrono::milliseconds(31);
    EXPECT_EQ(platform::clock::FormatLocalTime(time), "2024-03-05 17:05:09.031");
    // 31 + 1969 ms is exactly two seconds, so 09.031 carries to 11.000.
    EXPECT_EQ(platform::clock::FormatLocalTime(time + std::chrono::milliseconds(1969)), "2024-03-05 17:05:11.000");
}

// Server time stamps: total milliseconds since the epoch, rounded to the nearest.
TEST(ClockTest, UnixMillisecondsRoundToTheNearest) {
    using std::chrono::microseconds;
    const platform::clock::WallTime epoch{};
    EXPECT_EQ(platform::clock::UnixMilliseconds(epoch + microseconds(301600)), 302);
    EXPECT_EQ(platform::clock::UnixMilliseconds(epoch + microseconds(301400)), 301);
    EXPECT_EQ(platform::clock::UnixMilliseconds(epoch + microseconds(301000)), 301);
}

TEST(ClockTest, SteppedSleeperReleasesOneSleepPerPermitAndWakesOnStop) {
    platform::clock::SteppedSleeper sleeper;
    std::stop_source stop;
    int woke = 0;
    std::thread sleeperThread([&] {
        while (sleeper.SleepFor(std::chrono::milliseconds(200), stop.get_token())) ++woke;
    });
    ASSERT_TRUE(sleeper.WaitForSleeps(1));
    sleeper.Release(2);
    // The third sleep begins only after both permitted ones were counted, so woke is settled here.
    // The stop then ends the loop, without which join would wait forever.
    ASSERT_TRUE(sleeper.WaitForSleeps(3));
    EXPECT_EQ(woke, 2);
    stop.request_stop();
    sleeperThread.join();
    EXPECT_EQ(sleeper.LastDuration(), std::chrono::milliseconds(200));
}

}  // namespace
