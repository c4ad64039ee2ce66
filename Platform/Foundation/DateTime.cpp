#include "Foundation/DateTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace kit {

namespace {

// 0001-01-01 00:00:00 and 9999-12-31 23:59:59 UTC: the years a four-digit
// format can show.
constexpr double kEarliestSeconds = -62135596800.0;
constexpr double kLatestSeconds = 253402300799.0;

std::time_t wholeSeconds(Clock::TimePoint moment)
{
    if (std::isnan(moment))
        return 0;
    const double clamped = std::fmin(std::fmax(std::floor(moment), kEarliestSeconds), kLatestSeconds);
    return static_cast<std::time_t>(clamped);
}

std::tm localFields(Clock::TimePoint moment)
{
    // localtime_r need not look at TZ again; tzset makes a changed TZ count.
    tzset();
    const std::time_t seconds = wholeSeconds(moment);
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return fields;
}

std::tm utcFields(Clock::TimePoint moment)
{
    const std::time_t seconds = wholeSeconds(moment);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    return fields;
}

std::string dateTimeText(const std::tm& fields)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", fields.tm_year + 1900,
                  fields.tm_mon + 1, fields.tm_mday, fields.tm_hour, fields.tm_min, fields.tm_sec);
    return text;
}

}

long DateTime::localOffsetSeconds(Clock::TimePoint moment)
{
    return localFields(moment).tm_gmtoff;
}

std::string DateTime::localDateTimeText(Clock::TimePoint moment)
{
    return dateTimeText(localFields(moment));
}

std::string DateTime::localDateText(Clock::TimePoint moment)
{
    const std::tm fields = localFields(moment);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d", fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
    return text;
}

std::string DateTime::gmtText(Clock::TimePoint moment)
{
    return dateTimeText(utcFields(moment)) + " +0000";
}

}
