/*
 * Checks the relative-age text TimeClass gives for a timestamp. SetUp fixes the clock at kNow with
 * a virtual clock, and TearDown restores the real one.
 */
#include "LB_Utilities/TimeClass.h"

#include "Foundation/Clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr double kNow = 1393978150.0;
constexpr double kMinute = 60.0;
constexpr double kHour = 3600.0;
constexpr double kDay = 86400.0;

class TimeClassTest : public ::testing::Test {
protected:
    void SetUp() override { kit::Clock::useVirtual(kNow); }
    void TearDown() override { kit::Clock::useReal(); }
};

TEST_F(TimeClassTest, EachAgeGetsTheFinestBandThatApplies)
{
    const struct {
        double ageSeconds;
        std::string text;
    } cases[] = {
        {-30.0, "刚刚"},                 // in the future
        {-400 * kDay, "刚刚"},
        {0.0, "刚刚"},
        {59.9, "刚刚"},
        {60.0, "1分钟前"},
        {90.0, "1分钟前"},
        {59 * kMinute, "59分钟前"},
        {kHour - 1, "59分钟前"},
        {kHour, "1小时前"},
        {23 * kHour + 59 * kMinute, "23小时前"},
        {kDay, "1天前"},
        {25 * kHour, "1天前"},
        {29.9 * kDay, "29天前"},
        {30 * kDay, "1个月前"},
        {59 * kDay, "1个月前"},
        {359 * kDay, "11个月前"},
        {360 * kDay, "ad"},
        {20 * 360 * kDay, "ad"},
    };
    // Each age is subtracted from kNow, and a band takes the whole count: 90 s gives 1 minute, 25
    // h gives 1 day, and 359 days at 30 per month gives 359 / 30 = 11.97, so 11 months. Ages under
    // 60 s, future ones included, get the first band; 360 days or more get the last.
    for (const auto& c : cases)
        EXPECT_EQ(TimeClass::getTimeByOldTime(kNow - c.ageSeconds), c.text) << c.ageSeconds;
}

TEST_F(TimeClassTest, ReadsNumericTextAndSurvivesOddValues)
{
    // A decimal string of seconds reads as the same time, three days back.
    EXPECT_EQ(TimeClass::getTimeByOldTime(std::to_string(static_cast<long long>(kNow - 3 * kDay))), "3天前");
    EXPECT_EQ(TimeClass::getTimeByOldTime(static_cast<long long>(kNow - 2 * kHour)), "2小时前");
    // Nothing, null and non-numbers read as 1970: far more than a year ago.
    EXPECT_EQ(TimeClass::getTimeByOldTime(kit::Value()), "ad");
    EXPECT_EQ(TimeClass::getTimeByOldTime(kit::Value::null()), "ad");
    EXPECT_EQ(TimeClass::getTimeByOldTime("abc"), "ad");
    // A time far in the future is a negative age and so lands in the first band; one far in the
    // past lands in the last.
    EXPECT_EQ(TimeClass::getTimeByOldTime(1e300), "刚刚");
    EXPECT_EQ(TimeClass::getTimeByOldTime(-1e300), "ad");
}

}
