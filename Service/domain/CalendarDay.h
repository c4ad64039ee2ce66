#pragma once

// A calendar day of the service: the day a moment falls on in the service's
// time zone, as a running day number (days since 1970-01-01) and as the
// "yyyyMMdd" text that the client signs its daily sign-in with. The zone is
// a fixed offset from UTC when one is given (tests and operators who want
// one), otherwise the machine's local zone, as the client's own calendar.

#include <cstdint>
#include <optional>
#include <string>

namespace service {

class CalendarDay {
public:
    static CalendarDay of(std::int64_t secondsSince1970, std::optional<std::int64_t> utcOffsetSeconds);
    static CalendarDay fromNumber(std::int64_t dayNumber) { return CalendarDay(dayNumber); }

    std::int64_t number() const { return m_number; }
    std::string text() const;
    CalendarDay plusDays(std::int64_t days) const { return CalendarDay(m_number + days); }

    auto operator<=>(const CalendarDay&) const = default;

private:
    explicit CalendarDay(std::int64_t number)
        : m_number(number)
    {
    }

    std::int64_t m_number;
};

}
