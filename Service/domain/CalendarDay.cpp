/*
 * Maps a moment to a day number, either with a fixed UTC offset or through the machine's local
 * time, and formats a day number back to yyyyMMdd text. of picks the conversion. text goes from
 * the number through the proleptic Gregorian calendar of std::chrono.
 */
#include "domain/CalendarDay.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace service {

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

// Rounds toward minus infinity: -1 second divided by 86400 gives -1 (the day before 1970-01-01),
// where plain C++ division gives 0.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor)
{
    auto quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::int64_t localDayNumber(std::int64_t secondsSince1970)
{
    auto seconds = static_cast<std::time_t>(secondsSince1970);
    std::tm local {};
    // When local time cannot be computed, the UTC day is used instead.
    if (!::localtime_r(&seconds, &local))
        return floorDivide(secondsSince1970, kSecondsPerDay);
    using namespace std::chrono;
    year_month_day date { year(local.tm_year + 1900), month(static_cast<unsigned>(local.tm_mon + 1)),
        day(static_cast<unsigned>(local.tm_mday)) };
    // The local civil date is counted as days since 1970-01-01, so the day changes at local
    // midnight.
    return sys_days(date).time_since_epoch().count();
}

}

CalendarDay CalendarDay::of(std::int64_t secondsSince1970, std::optional<std::int64_t> utcOffsetSeconds)
{
    if (utcOffsetSeconds)
        return CalendarDay(floorDivide(secondsSince1970 + *utcOffsetSeconds, kSecondsPerDay));
    return CalendarDay(localDayNumber(secondsSince1970));
}

std::string CalendarDay::text() const
{
    using namespace std::chrono;
    year_month_day date { sys_days(days(m_number)) };
    // Sixteen bytes hold the eight digits and the terminator, with room for a wider year.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02u%02u", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer;
}

}
