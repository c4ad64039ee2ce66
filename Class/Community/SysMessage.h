#pragma once

#include "Foundation/Value.h"

#include <string>

// One entry of the message centre's list, read from a dictionary of
// MyCenterUI/GetMyMsg (or the question the composer just stored): its id,
// its text, its date as "MM月dd日" and who wrote it. The date is taken in
// the device's time zone as it stands now. Two messages are of one day when
// year, month and day agree, not the month and day alone, so a message of a
// year before still shows its date line.
class SysMessage {
public:
    // "Type" 2 marks a message of the user; any other of the operator.
    static constexpr int kUserType = 2;

    static SysMessage initSysMessageByDic(const kit::Value& dictionary);
    // "MM月dd日" of a time in seconds since 1970, a number or a numeric text.
    static std::string changeTimeWith(const kit::Value& time);

    int msgId() const { return msgId_; }
    const std::string& msgCom() const { return msgCom_; }
    int msgStatus() const { return msgStatus_; }
    const std::string& msgTime() const { return msgTime_; }
    int type() const { return type_; }
    bool isFromUser() const { return type_ == kUserType; }

    // The text as shown: the service keeps line breaks as backslash and n,
    // and they show as line breaks.
    std::string shownText() const;
    bool isSameDay(const SysMessage& other) const { return dayKey_ == other.dayKey_; }

private:
    int msgId_ = 0;
    std::string msgCom_;
    int msgStatus_ = 0;
    std::string msgTime_;
    std::string dayKey_;
    int type_ = 0;
};
