#include "LB_Utilities/TimeClass.h"

#include "Foundation/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float kSecondsPerMinute = 60.0f;
constexpr float kSecondsPerHour = 3600.0f;
constexpr float kSecondsPerDay = 86400.0f;
constexpr float kSecondsPerMonth = 2592000.0f;  // 30 days

constexpr const char* kAgeBeyondMonths = "ad";

bool isBetweenZeroAnd(float count, float limit) { return count > 0.0f && count < limit; }

std::string counted(float count, const char* unit)
{
    return std::to_string(static_cast<int>(count)) + unit;
}

// The age in seconds as a single-precision number, as the cells always
// measured it. An age beyond float's range is clamped to it, and one that is
// not a number reads as the largest age, so it gets the oldest band's text.
float ageInSeconds(double oldTime)
{
    constexpr double kLargestFloat = std::numeric_limits<float>::max();
    const double age = kit::Clock::now() - oldTime;
    if (std::isnan(age))
        return static_cast<float>(kLargestFloat);
    return static_cast<float>(std::clamp(age, -kLargestFloat, kLargestFloat));
}

}

std::string TimeClass::getTimeByOldTime(const kit::Value& oldTime)
{
    const float age = ageInSeconds(oldTime.doubleValue());
    // Each band replaces the text of the coarser one before it, so the finest
    // band that applies wins.
    std::string text = kAgeBeyondMonths;
    if (const float months = age / kSecondsPerMonth; isBetweenZeroAnd(months, 12.0f))
        text = counted(months, "个月前");
    if (const float days = age / kSecondsPerDay; isBetweenZeroAnd(days, 30.0f))
        text = counted(days, "天前");
    if (const float hours = age / kSecondsPerHour; isBetweenZeroAnd(hours, 24.0f))
        text = counted(hours, "小时前");
    if (const float minutes = age / kSecondsPerMinute; isBetweenZeroAnd(minutes, 60.0f))
        text = counted(minutes, "分钟前");
    if (age < kSecondsPerMinute)
        text = "刚刚";
    return text;
}
