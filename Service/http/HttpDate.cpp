/*
 * Writes and reads the fixed 29-character date form. format splits seconds into UTC fields with
 * gmtime_r and prints them with English day and month names. parse checks each separator at its
 * fixed position, reads the numeric fields and the month name, and rebuilds the seconds with
 * timegm.
 */
#include "http/HttpDate.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>

namespace service {

namespace {

constexpr std::array<const char*, 7> kWeekdays { "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat" };
constexpr std::array<const char*, 12> kMonths { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
    "Nov", "Dec" };
// "Sun, 06 Nov 1994 08:49:37 GMT"
constexpr std::size_t kDateLength = 29;
// tm_year counts years from 1900, so 1994 is stored as 94.
constexpr int kFirstYear = 1900;

std::optional<int> numberAt(std::string_view text, std::size_t position, std::size_t length)
{
    int value = 0;
    const char* first = text.data() + position;
    // Succeeds only when the whole field is read as one int: " 6" fails on its blank, and "6x"
    // fails because reading stops before the end.
    auto [end, error] = std::from_chars(first, first + length, value);
    if (error != std::errc() || end != first + length)
        return std::nullopt;
    return value;
}

std::optional<int> monthAt(std::string_view text, std::size_t position)
{
    auto name = text.substr(position, 3);
    for (std::size_t month = 0; month < kMonths.size(); ++month) {
        if (name == kMonths[month])
            return static_cast<int>(month);
    }
    return std::nullopt;
}

}

std::string HttpDate::format(std::int64_t seconds)
{
    auto time = static_cast<std::time_t>(seconds);
    std::tm parts {};
    // gmtime_r fills the caller's own tm rather than a shared static one.
    gmtime_r(&time, &parts);
    // Room for any int in each field, which the compiler cannot tell are
    // a date's few digits; a real date fills kDateLength of it.
    constexpr std::size_t kRoomForAnyFields = 96;
    std::array<char, kRoomForAnyFields> text {};
    std::snprintf(text.data(), text.size(), "%s, %02d %s %04d %02d:%02d:%02d GMT", kWeekdays[parts.tm_wday],
        parts.tm_mday, kMonths[parts.tm_mon], parts.tm_year + kFirstYear, parts.tm_hour, parts.tm_min, parts.tm_sec);
    // The array is zero-filled and snprintf terminates within its size, so the string ends where
    // the formatted text does.
    return text.data();
}

std::optional<std::int64_t> HttpDate::parse(std::string_view text)
{
    // In "Sun, 06 Nov 1994 08:49:37 GMT" the day is at 5, the month at 8, the year at 12 and the
    // time at 17 to 24; the weekday name is not read.
    if (text.size() != kDateLength || text.substr(3, 2) != ", " || text.substr(25) != " GMT")
        return std::nullopt;
    auto day = numberAt(text, 5, 2);
    auto month = monthAt(text, 8);
    auto year = numberAt(text, 12, 4);
    auto hour = numberAt(text, 17, 2);
    auto minute = numberAt(text, 20, 2);
    auto second = numberAt(text, 23, 2);
    if (!day || !month || !year || !hour || !minute || !second || text[16] != ' ' || text[19] != ':' || text[22] != ':')
        return std::nullopt;
    std::tm parts {};
    parts.tm_mday = *day;
    parts.tm_mon = *month;
    parts.tm_year = *year - kFirstYear;
    parts.tm_hour = *hour;
    parts.tm_min = *minute;
    parts.tm_sec = *second;
    // timegm reads the fields as UTC rather than local time, and ignores tm_wday.
    return static_cast<std::int64_t>(timegm(&parts));
}

}
