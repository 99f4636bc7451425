#pragma once

#include <compare>
#include <cstdint>
#include <optional>

namespace core {

// A calendar date and time of day without a zone, counted like the platform's date-and-time value:
// 100-nanosecond ticks since 0001-01-01 00:00:00, up to 9999-12-31 23:59:59.9999999.
class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;
    static constexpr std::int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;

    constexpr DateTime() = default;
    // None when a part is out of range (month 1-12, a day the month has, hour 0-23, ...).
    static std::optional<DateTime> FromParts(int r_year, int r_month, int r_day, int r_hour = 0, int r_minute = 0,
                                             int r_second = 0, std::int64_t r_subsecondTicks = 0);
    static std::optional<DateTime> FromTicks(std::int64_t r_ticks);

    std::int64_t Ticks() const { return m_ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(m_ticks / (TicksPerSecond * 3600) % 24); }
    int Minute() const { return static_cast<int>(m_ticks / (TicksPerSecond * 60) % 60); }
    int Second() const { return static_cast<int>(m_ticks / TicksPerSecond % 60); }
    std::int64_t SubsecondTicks() const { return m_ticks % TicksPerSecond; }

    auto operator<=>(const DateTime&) const = default;

private:
    explicit constexpr DateTime(std::int64_t r_ticks) : m_ticks(r_ticks) {}
    struct Civil {
        int year, month, day;
    };
    Civil ToCivil() const;

    std::int64_t m_ticks = 0;
};

}  // namespace core
