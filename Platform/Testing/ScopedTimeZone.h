#pragma once

#include "Testing/ScopedEnvironmentVariable.h"

#include <optional>
#include <string>

// The local time zone of the process for the length of a test: it sets TZ,
// where the C library reads the zone from, and puts the earlier setting back
// when it goes, making the C library read TZ again both times. POSIX zone
// rules ("CST-8") need no zone database; names ("Asia/Shanghai") use the
// system's.
//
// One thread at a time: nothing may read the time zone on another thread
// while one is made or goes.
namespace kit {

class ScopedTimeZone {
public:
    static constexpr const char* kBeijing = "Asia/Shanghai";

    explicit ScopedTimeZone(const std::string& zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

    // Switches to another zone; the one in use before this object came is
    // still what its end puts back.
    void set(const std::string& zone);

private:
    // Ended explicitly, so that the C library reads the restored TZ.
    std::optional<ScopedEnvironmentVariable> variable_;
};

}
