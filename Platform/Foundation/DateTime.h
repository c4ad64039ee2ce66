#pragma once

#include "Foundation/Clock.h"

#include <string>

// Calendar views of a moment (seconds since 1970 in UTC, as kit::Clock gives
// them): the local time zone's offset and the few fixed date texts the
// application shows or sends. The local zone is the process's TZ setting: a
// change of TZ applies at the next call. The zone read is kept between calls
// (one record for the process), and the system's zone file, the zone when TZ
// is not set, is looked at again at most once a second, so converting many
// moments costs no file system call each.
//
// Times are 64-bit throughout: moments after 2038 format correctly. A moment
// beyond the years 1 to 9999 (or not a number) is brought to the nearest end
// of that range; fractions of a second are dropped toward the earlier second.
namespace kit {

class DateTime {
public:
    // The local zone's offset from UTC at `moment`, in seconds east of
    // Greenwich (Beijing +28800); daylight saving time counts at the moments
    // it applies.
    static long localOffsetSeconds(Clock::TimePoint moment);

    // "yyyy-MM-dd HH:mm:ss" in local time, e.g. "2014-03-05 08:09:10".
    static std::string localDateTimeText(Clock::TimePoint moment);

    // "yyyyMMdd" in local time, e.g. "20140305".
    static std::string localDateText(Clock::TimePoint moment);

    // The platform's description of a date: UTC with its zone written out,
    // e.g. "2014-03-05 00:09:10 +0000".
    static std::string gmtText(Clock::TimePoint moment);
};

}
