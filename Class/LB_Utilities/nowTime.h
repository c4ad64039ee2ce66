#pragma once

#include <cstdint>

// The platform's date type gained one class-level operation here: the current
// time as whole seconds since 1970 (UTC), for the refresh times of the lists.
// It is the same number in every time zone. The class carries the name of
// that addition.
class nowTime {
public:
    // kit::Clock's now, truncated toward zero.
    static std::int64_t getNowTime();
};
