/*
 * Returns kit::Clock's seconds with the fraction dropped: 100.9 becomes 100.
 */
#include "LB_Utilities/nowTime.h"

#include "Foundation/Clock.h"

std::int64_t nowTime::getNowTime()
{
    return static_cast<std::int64_t>(kit::Clock::now());
}
