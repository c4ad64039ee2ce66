#pragma once

#include "Foundation/Value.h"

#include <string>

// The relative age of a post or comment, as list cells show it: "刚刚" (just
// now), "5分钟前", "3小时前", "2天前" or "4个月前" (months of 30 days), from
// its time in seconds since 1970. Stateless; any thread may call it.
class TimeClass {
public:
    // `oldTime` is a number or a numeric text (anything else reads as 0).
    // A future time reads "刚刚"; an age of 12 months (360 days) or more
    // reads "ad".
    static std::string getTimeByOldTime(const kit::Value& oldTime);
};
