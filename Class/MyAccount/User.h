#pragma once

#include "Foundation/Value.h"

#include <optional>
#include <string>

// The signed-in user's profile as the body of MyCenterUI/GetUserInfo gives
// it, one field per key. The account tab builds one from each successful
// reply and hands the same object (shared, not copied) to the profile screen
// and its log count to the income log.
//
// Reading rules: an integer field takes the value's own integer reading (a
// number's integer part, the leading digits of a text, 0 for a missing key
// or null); a text field keeps the text as sent, and holds no text at all
// for a missing key or null, which the profile screen tells apart from the
// empty text. Nothing is trimmed, bounded or validated.
//
// The account tab writes two fields after construction: the nickname the
// profile screen stored, and the literal kLocalPictureMark as the icon once
// a picture of the user's own is stored, so that the profile screen knows
// the avatar is set. Neither is ever sent. Main thread once built.
class User {
public:
    static constexpr const char* kLocalPictureMark = "test";

    User() = default;
    explicit User(const kit::Value& body);

    const std::optional<std::string>& userName() const { return userName_; }
    void setUserName(std::optional<std::string> name) { userName_ = std::move(name); }
    int userBean() const { return userBean_; }
    void setUserBean(int beans) { userBean_ = beans; }
    int userId() const { return userId_; }
    void setUserId(int id) { userId_ = id; }
    const std::optional<std::string>& userHelp() const { return userHelp_; }
    void setUserHelp(std::optional<std::string> help) { userHelp_ = std::move(help); }
    const std::optional<std::string>& userIcon() const { return userIcon_; }
    void setUserIcon(std::optional<std::string> icon) { userIcon_ = std::move(icon); }
    int userInvite() const { return userInvite_; }
    void setUserInvite(int invited) { userInvite_ = invited; }
    int userInvitedGold() const { return userInvitedGold_; }
    void setUserInvitedGold(int beans) { userInvitedGold_ = beans; }
    int userMessage() const { return userMessage_; }
    void setUserMessage(int count) { userMessage_ = count; }
    int userIsvite() const { return userIsvite_; }
    void setUserIsvite(int invited) { userIsvite_ = invited; }
    int userLog() const { return userLog_; }
    void setUserLog(int count) { userLog_ = count; }
    int giftGold() const { return giftGold_; }
    void setGiftGold(int beans) { giftGold_ = beans; }
    const std::optional<std::string>& appStoreAdress() const { return appStoreAdress_; }
    void setAppStoreAdress(std::optional<std::string> address) { appStoreAdress_ = std::move(address); }

private:
    std::optional<std::string> userName_;
    int userBean_ = 0;
    int userId_ = 0;
    std::optional<std::string> userHelp_;
    std::optional<std::string> userIcon_;
    int userInvite_ = 0;
    int userInvitedGold_ = 0;
    int userMessage_ = 0;
    int userIsvite_ = 0;
    int userLog_ = 0;
    int giftGold_ = 0;
    std::optional<std::string> appStoreAdress_;
};
