/*
 * Checks local and GMT formatting of moments given as double seconds since 1970, with the local
 * zone taken from TZ. ScopedTimeZone sets a POSIX zone string for a block and restores it
 * afterwards. ScopedEnvironmentVariable changes TZ without telling the C library, which shows
 * whether the formatter notices a change by itself.
 */
#include "Foundation/DateTime.h"

#include "Testing/ScopedEnvironmentVariable.h"
#include "Testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kit::DateTime;
using kit::ScopedTimeZone;

// 2014-03-05 00:09:10 UTC.
constexpr double kMoment = 1393978150.0;

TEST(DateTime, FormatsInTheZoneOfTheMoment)
{
    {
        // In a POSIX zone string the sign is reversed: CST-8 is eight hours east of UTC, so
        // 00:09:10 UTC becomes 08:09:10.
        ScopedTimeZone zone("CST-8");
        EXPECT_EQ(DateTime::localOffsetSeconds(kMoment), 28800);
        EXPECT_EQ(DateTime::localDateTimeText(kMoment), "2014-03-05 08:09:10");
        EXPECT_EQ(DateTime::localDateText(kMoment - 9 * 3600), "20140304");  // 23:09 the day before
    }
    {
        ScopedTimeZone zone("UTC0");
        EXPECT_EQ(DateTime::localOffsetSeconds(kMoment), 0);
        EXPECT_EQ(DateTime::localDateTimeText(kMoment), "2014-03-05 00:09:10");
        EXPECT_EQ(DateTime::localDateText(kMoment), "20140305");
    }
    {
        // New York: standard time in March before the second Sunday, summer time in July.
        ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(DateTime::localOffsetSeconds(kMoment), -5 * 3600);
        // 120 days later falls in July, inside the daylight-saving span, so the offset shrinks to
        // four hours.
        EXPECT_EQ(DateTime::localOffsetSeconds(kMoment + 120 * 86400), -4 * 3600);
        EXPECT_EQ(DateTime::localDateTimeText(kMoment), "2014-03-04 19:09:10");
    }
}

TEST(DateTime, AChangeOfTZAppliesAtTheNextConversionWithoutAskingTheCLibraryToReadIt)
{
    // The zone read is kept between conversions; TZ set straight in the
    // environment (no tzset(), unlike ScopedTimeZone) still counts at once,
    // back and forth, also set and unset.
    kit::ScopedEnvironmentVariable zone("TZ", "CST-8");
    // Three rounds show that neither the kept zone nor the previous round's final empty TZ carries
    // into the next conversion.
    for (int round = 0; round < 3; ++round) {
        zone.set("CST-8");
        EXPECT_EQ(DateTime::localOffsetSeconds(kMoment), 28800);
        EXPECT_EQ(DateTime::localOffsetSeconds(kMoment + 1), 28800) << "kept";
        zone.set("UTC0");
        EXPECT_EQ(DateTime::localOffsetSeconds(kMoment), 0);
        zone.set("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(DateTime::localDateTimeText(kMoment), "2014-03-04 19:09:10");
        zone.set("");
        EXPECT_EQ(DateTime::localOffsetSeconds(kMoment), 0) << "an empty TZ is UTC";
    }
}

TEST(DateTime, GmtTextIgnoresTheLocalZone)
{
    ScopedTimeZone zone("CST-8");
    EXPECT_EQ(DateTime::gmtText(kMoment), "2014-03-05 00:09:10 +0000");
    EXPECT_EQ(DateTime::gmtText(0.0), "1970-01-01 00:00:00 +0000");
}

TEST(DateTime, MomentsPast2038AndFractionsAndOutOfRange)
{
    ScopedTimeZone zone("CST-8");
    // 2040-02-29 12:00:00 UTC, past the 32-bit limit of 2038-01-19.
    const double leapDay2040 = 2214129600.0;
    EXPECT_EQ(DateTime::gmtText(leapDay2040), "2040-02-29 12:00:00 +0000");
    EXPECT_EQ(DateTime::localDateTimeText(leapDay2040), "2040-02-29 20:00:00");
    EXPECT_EQ(DateTime::localDateText(leapDay2040 + 4 * 3600), "20400301");

    // Fractions go toward earlier time: 59.999 stays in second 59, and -0.5 falls back to the last
    // second of 1969.
    EXPECT_EQ(DateTime::gmtText(59.999), "1970-01-01 00:00:59 +0000");
    EXPECT_EQ(DateTime::gmtText(-0.5), "1969-12-31 23:59:59 +0000");
    // Values beyond the representable range are clamped to the first second of year 1 and the last
    // second of year 9999 rather than failing.
    EXPECT_EQ(DateTime::gmtText(1e300), "9999-12-31 23:59:59 +0000");
    EXPECT_EQ(DateTime::gmtText(-1e300), "0001-01-01 00:00:00 +0000");
}

}
