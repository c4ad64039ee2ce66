/*
 * Turns one log dictionary into a UserLog and makes its time text. The entry's stamp and the
 * present moment are both shifted by the local offset, each is formatted as GMT text, and their
 * day parts are compared.
 */
#include "MyAccount/UserLog.h"

#include "Foundation/DateTime.h"
#include "Wire/ServiceReply.h"

namespace {

// "yyyy-MM-dd HH:mm:ss" of a moment moved by `offsetSeconds`, read as GMT.
std::string shiftedText(double moment, long offsetSeconds)
{
    return kit::DateTime::gmtText(moment + static_cast<double>(offsetSeconds));
}

std::string dayPart(const std::string& text)
{
    return text.substr(0, 10);
}

std::string monthPart(const std::string& text)
{
    return text.substr(5, 2);
}

std::string dayOfMonthPart(const std::string& text)
{
    return text.substr(8, 2);
}

std::string clockPart(const std::string& text)
{
    // Takes the hour at offsets 11-12 and the minute at 14-15 of the "yyyy-MM-dd HH:mm:ss" text,
    // so a text ending in "08:09:41" gives "08:09".
    return text.substr(11, 2) + ":" + text.substr(14, 2);
}

}

UserLog UserLog::initWithDictionary(const kit::Value& entry)
{
    UserLog log;
    log.logId_ = ServiceReply::integer(entry["Id"]);
    log.message_ = ServiceReply::text(entry["Message"]);
    log.value_ = ServiceReply::text(entry["Value"]);
    // The clock is read on each call, so the text is fixed at the moment the entry is built.
    log.time_ = timeTextOf(entry["Time"].doubleValue(), kit::Clock::now());
    return log;
}

std::string UserLog::timeTextOf(double stamp, kit::Clock::TimePoint now)
{
    const long offset = kit::DateTime::localOffsetSeconds(now);
    const std::string entry = shiftedText(stamp, offset);
    const std::string today = shiftedText(now, offset);
    // The ten-character day part includes the year, so the same month and day of another year take
    // the month-and-day form.
    if (dayPart(entry) == dayPart(today))
        return "今天 " + clockPart(entry);
    return monthPart(entry) + "月" + dayOfMonthPart(entry) + "日 " + clockPart(entry);
}
