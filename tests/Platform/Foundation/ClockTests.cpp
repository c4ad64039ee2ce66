/*
 * Checks that the clock reports real seconds since 1970, and that in virtual mode it stays at its
 * start value until advanced by hand.
 */
#include "Foundation/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(Clock, RealTimeIsSecondsSince1970)
{
    kit::Clock::useReal();
    // 2020-01-01 and 2100-01-01 bracket any machine this runs on.
    EXPECT_GT(kit::Clock::now(), 1577836800.0);
    EXPECT_LT(kit::Clock::now(), 4102444800.0);
}

TEST(Clock, VirtualTimeMovesOnlyWhenAdvanced)
{
    kit::Clock::useVirtual(1000.0);
    EXPECT_DOUBLE_EQ(kit::Clock::now(), 1000.0);
    kit::Clock::advanceVirtual(9.5);
    EXPECT_DOUBLE_EQ(kit::Clock::now(), 1009.5);
    kit::Clock::useReal();
    EXPECT_FALSE(kit::Clock::isVirtual());
}

}
