#pragma once

#include "Foundation/Clock.h"
#include "Foundation/Value.h"

#include <string>

// One entry of the income and expense log, as a row shows it: what the beans
// were for, the signed amount ("+30" income, "-500" spending) and the time
// of the change as a short text, "今天 08:05" for an entry of the present
// local day and "03月05日 08:09" for any other (the year is never shown).
// The time stamp itself is not kept, only its text, which is worked out
// when the entry is read: the lists build a new entry for every row they
// lay out, so the text always counts from the present day.
//
// A plain value; any thread may build one.
class UserLog {
public:
    // Reads "Id", "Message", "Value" and "Time" of one dictionary of the
    // reply's "UserLog" list. A missing or unreadable key reads as 0 or the
    // empty text; a missing "Time" counts as 0 seconds since 1970.
    static UserLog initWithDictionary(const kit::Value& entry);

    // The time text of `stamp` (seconds since 1970) seen at `now`. Both
    // moments are shifted by the local zone's offset at `now`, so an entry on
    // the other side of a daylight-saving change is shown with today's
    // offset, and the two calendar days are compared.
    static std::string timeTextOf(double stamp, kit::Clock::TimePoint now);

    int logId() const { return logId_; }
    void setLogId(int logId) { logId_ = logId; }
    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    const std::string& value() const { return value_; }
    void setValue(std::string value) { value_ = std::move(value); }
    const std::string& time() const { return time_; }
    void setTime(std::string time) { time_ = std::move(time); }

private:
    int logId_ = 0;
    std::string message_;
    std::string value_;
    std::string time_;
};
