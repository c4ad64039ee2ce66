/*
 * Checks that getNowTime returns the clock's seconds cut toward zero in any time zone: .75 is
 * dropped, -1.5 gives -1 rather than -2, and 2214129600 lies beyond a signed 32-bit range.
 */
#include "LB_Utilities/nowTime.h"

#include "Foundation/Clock.h"
#include "Testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace {

TEST(nowTime, WholeSecondsTruncatedTowardZeroInEveryTimeZone)
{
    kit::ScopedTimeZone timeZone("UTC0");
    kit::Clock::useVirtual(1393978150.75);
    for (const char* zone : {"CST-8", "UTC0", "EST5EDT,M3.2.0,M11.1.0"}) {
        timeZone.set(zone);
        EXPECT_EQ(nowTime::getNowTime(), 1393978150) << zone;
    }
    kit::Clock::useVirtual(2214129600.5);   // after 2038
    EXPECT_EQ(nowTime::getNowTime(), 2214129600);
    kit::Clock::useVirtual(-1.5);
    EXPECT_EQ(nowTime::getNowTime(), -1);
    kit::Clock::useReal();
}

}
