#include "Foundation/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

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

// How long the C library's reading of the zone file is trusted before it is
// asked to look at the file again.
constexpr std::chrono::seconds kZoneFileCheckInterval{1};

// The zone the C library last read, so that a conversion calls tzset() (a
// stat of the zone file at least) only when the zone may have changed: when
// TZ differs from what it was, or a second has passed since the last look,
// for a zone that comes from the system's zone file, which tzset() checks
// for changes itself. localtime_r reads the zone tzset() set up.
class ZoneWatch {
public:
    void refresh()
    {
        const std::lock_guard lock(mutex_);
        const char* variable = std::getenv("TZ");
        const std::optional<std::string> zone = variable ? std::optional<std::string>(variable) : std::nullopt;
        const auto now = std::chrono::steady_clock::now();
        if (read_ && zone == zone_ && now - lastRead_ < kZoneFileCheckInterval) {
            return;
        }
        tzset();
        read_ = true;
        zone_ = zone;
        lastRead_ = now;
    }

private:
    std::mutex mutex_;
    bool read_ = false;
    std::optional<std::string> zone_;
    std::chrono::steady_clock::time_point lastRead_;
};

ZoneWatch& zoneWatch()
{
    static ZoneWatch watch;
    return watch;
}

std::tm localFields(Clock::TimePoint moment)
{
    zoneWatch().refresh();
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
