/*
 * Builds message-centre entries from service dictionaries and formats their dates. The shown
 * "MM月dd日" text and the same-day key are both cut from one local "yyyy-MM-dd" text made by
 * localDay(), so two messages that share a key also show the same date. shownText() turns the
 * service's escaped line breaks into real ones each time it is asked.
 */
#include "Community/SysMessage.h"

#include "Foundation/Clock.h"
#include "Foundation/DateTime.h"

namespace {

// "yyyy-MM-dd" of the time as the device's zone shows it now.
std::string localDay(const kit::Value& time)
{
    const double seconds = time.doubleValue();
    // Adding the zone offset before formatting as GMT gives the local wall-clock date: 57600
    // seconds (16:00 GMT) plus 28800 (a UTC+8 zone) is 86400, which formats as 1970-01-02.
    const double shifted = seconds + static_cast<double>(kit::DateTime::localOffsetSeconds(kit::Clock::now()));
    return kit::DateTime::gmtText(shifted).substr(0, 10);
}

}

std::string SysMessage::changeTimeWith(const kit::Value& time)
{
    const std::string day = localDay(time);
    // Offsets 5 and 8 of "yyyy-MM-dd" are the month and the day, so "1970-01-02" gives "01月02日".
    return day.substr(5, 2) + "月" + day.substr(8, 2) + "日";
}

SysMessage SysMessage::initSysMessageByDic(const kit::Value& dictionary)
{
    SysMessage message;
    message.msgId_ = dictionary["Id"].intValue();
    // description() yields a text for any value, so a number keeps its digits; the lines below
    // blank it for anything that is neither text nor number, such as null or a list.
    message.msgCom_ = dictionary["Msg"].description();
    if (!dictionary["Msg"].isText())
        message.msgCom_ = dictionary["Msg"].isNumber() ? message.msgCom_ : "";
    message.msgStatus_ = dictionary["Status"].intValue();
    message.msgTime_ = changeTimeWith(dictionary["Time"]);
    message.dayKey_ = localDay(dictionary["Time"]);
    message.type_ = dictionary["Type"].intValue();
    return message;
}

std::string SysMessage::shownText() const
{
    std::string shown;
    shown.reserve(msgCom_.size());
    for (std::size_t index = 0; index < msgCom_.size(); ++index) {
        // Only a backslash directly followed by 'n' is joined; a lone backslash, including one at
        // the very end, is copied as it is.
        if (msgCom_[index] == '\\' && index + 1 < msgCom_.size() && msgCom_[index + 1] == 'n') {
            shown += '\n';
            ++index;
        } else {
            shown += msgCom_[index];
        }
    }
    return shown;
}
