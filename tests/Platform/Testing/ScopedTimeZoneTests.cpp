/*
 * Checks ScopedTimeZone, which sets the TZ zone for as long as it lives and restores the earlier
 * setting when it ends. Inner scopes stack on outer ones, so ending an inner scope brings back the
 * outer zone, and ending the outermost leaves TZ and the local offset as they were.
 */
#include "Testing/ScopedTimeZone.h"

#include "Foundation/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using kit::DateTime;
using kit::ScopedTimeZone;

// 2014-03-05 00:09:10 UTC.
constexpr double kMoment = 1393978150.0;
// Beijing has a fixed offset of eight hours, so the expected value does not depend on the date.
constexpr int kBeijingOffsetSeconds = 8 * 3600;

std::optional<std::string> zoneSetting()
{
    const char* zone = std::getenv("TZ");
    return zone ? std::optional<std::string>(zone) : std::nullopt;
}

TEST(ScopedTimeZone, LocalTimeFollowsTheZoneUntilTheScopeEndsAndScopesNest)
{
    const auto before = zoneSetting();
    const long offsetBefore = DateTime::localOffsetSeconds(kMoment);
    {
        ScopedTimeZone beijing(ScopedTimeZone::kBeijing);
        EXPECT_EQ(DateTime::localOffsetSeconds(kMoment), kBeijingOffsetSeconds);
        {
            ScopedTimeZone utc("UTC0");
            EXPECT_EQ(DateTime::localOffsetSeconds(kMoment), 0);
            // set changes the zone inside the same scope. kMoment falls on 5 March, before the
            // second Sunday of March that starts daylight time in this rule, so the offset is -5
            // h.
            utc.set("EST5EDT,M3.2.0,M11.1.0");
            EXPECT_EQ(DateTime::localOffsetSeconds(kMoment), -5 * 3600);
        }
        // Ending the inner scope restores Beijing, not the zone that was set before the test.
        EXPECT_EQ(DateTime::localOffsetSeconds(kMoment), kBeijingOffsetSeconds);
    }
    // TZ comes back exactly, including being unset if it was unset before.
    EXPECT_EQ(zoneSetting(), before);
    EXPECT_EQ(DateTime::localOffsetSeconds(kMoment), offsetBefore);
}

}
