#include "core/util/DateTime.h"

namespace core {

namespace {

bool IsLeapYear(int r_year) { return (r_year % 4 == 0 && r_year % 100 != 0) || r_year % 400 == 0; }

int DaysInMonth(int r_year, int r_month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return r_month == 2 && IsLeapYear(r_year) ? 29 : kDays[r_month - 1];
}

// Days from 0001-01-01 in the proleptic Gregorian calendar (the civil-from-days algorithm, shifted
// so that the year starts in March and leap days fall at the end of a cycle year).
std::int64_t DaysFromCivil(int r_year, int r_month, int r_day) {
    const int y = r_year - (r_month <= 2 ? 1 : 0);
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int monthIndex = r_month > 2 ? r_month - 3 : r_month + 9;
    const int dayOfYear = (153 * monthIndex + 2) / 5 + r_day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 0000-03-01 is day 0 of era 0; 0001-01-01 is 306 days later.
    return static_cast<std::int64_t>(era) * 146'097 + dayOfEra - 306;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int r_year, int r_month, int r_day, int r_hour, int r_minute, int r_second,
                                            std::int64_t r_subsecondTicks) {
    if (r_year < 1 || r_year > 9999 || r_month < 1 || r_month > 12) return std::nullopt;
    if (r_day < 1 || r_day > DaysInMonth(r_year, r_month)) return std::nullopt;
    if (r_hour < 0 || r_hour > 23 || r_minute < 0 || r_minute > 59 || r_second < 0 || r_second > 59)
        return std::nullopt;
    if (r_subsecondTicks < 0 || r_subsecondTicks >= TicksPerSecond) return std::nullopt;
    const std::int64_t seconds = static_cast<std::int64_t>(r_hour) * 3600 + r_minute * 60 + r_second;
    return DateTime(DaysFromCivil(r_year, r_month, r_day) * TicksPerDay + seconds * TicksPerSecond + r_subsecondTicks);
}

std::optional<DateTime> DateTime::FromTicks(std::int64_t r_ticks) {
    if (r_ticks < 0 || r_ticks > MaxTicks) return std::nullopt;
    return DateTime(r_ticks);
}

DateTime::Civil DateTime::ToCivil() const {
    const std::int64_t days = m_ticks / TicksPerDay + 306;
    const std::int64_t era = days / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400) + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

int DateTime::Year() const { return ToCivil().year; }
int DateTime::Month() const { return ToCivil().month; }
int DateTime::Day() const { return ToCivil().day; }

}  // namespace core
