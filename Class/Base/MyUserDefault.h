#pragma once

#include "Foundation/UserDefaults.h"
#include "Foundation/Value.h"

#include <string>
#include <string_view>
#include <vector>

// The one store of what the application keeps between runs and shares
// between screens: the session of the last login, the bean balance, refresh
// times, the tracking of task applications, what the user last typed into the
// exchange forms, and interface flags. One named getter and setter per key,
// so that no screen spells a key itself.
//
// It is a thin typed layer over kit::UserDefaults (`user`): a setter writes at
// once, a getter reads at each call, nothing is cached here. Every key is
// spelled once, in one table with the kind it is stored as (storedKeys()):
// integers (int and long alike), bools and doubles are stored as that kind;
// the other keys store the Value they are given. A setter given nothing or
// JSON null removes its key. Getters give the stored Value, nothing when absent,
// except where a getter says otherwise. Some keys are formed from an id (a
// task application's scheme, a topic number); the table holds them with
// "{}" where the id goes. Safe to call from any thread, as the store
// underneath is.
class MyUserDefault {
public:
    // The shared store over kit::UserDefaults::standardUserDefaults(), made on
    // first use, once also when several threads ask at the same moment.
    static MyUserDefault& standardUserDefaults();

    explicit MyUserDefault(kit::UserDefaults& store);

    // How a key's value is kept in the store.
    enum class StoredKind { Value, Integer, Bool, Double };

    // One key of the table: its name, with "{}" where a formed key takes its
    // id, and the kind its value is stored as.
    struct StoredKey {
        std::string_view name;
        StoredKind kind;
    };

    // Every key the store keeps, in the order of the accessors below.
    static std::vector<StoredKey> storedKeys();

    // The session and the user, from the login.
    void setUserNickname(const kit::Value& nickname);
    // The nickname text, "" when none is stored.
    std::string getUserNickname() const;
    void setSid(const kit::Value& sid);
    kit::Value getSid() const;
    // The update offer, a dictionary; nothing removes it.
    void setUpdate(const kit::Value& offer);
    // The stored offer when it is a dictionary, else nothing.
    kit::Value getUpdate() const;
    void setAppVersion(const kit::Value& version);
    kit::Value getAppVersion() const;
    void setUserBeanNum(long beans);
    kit::Value getUserBeanNum() const;
    void setUserSetNameGold(int beans);
    kit::Value getUserSetNameGold() const;
    void setUserId(const kit::Value& userId);
    kit::Value getUserId() const;
    void setJFQIsCheck(int checked);
    kit::Value getJFQIsCheck() const;
    void setInviteGold(int beans);
    kit::Value getInviteGold() const;
    void setUpdateDelayTime(int delay);
    kit::Value getUpdateDelayTime() const;
    // Whole seconds since 1970.
    void setLoginTime(long long seconds);
    kit::Value getLoginTime() const;
    void setLogined(bool logined);
    kit::Value getLogined() const;
    // Seconds of use, kept as a double.
    void setAppUseTime(double seconds);
    kit::Value getAppUseTime() const;
    void setNetWork(int networkType);
    kit::Value getNetWork() const;
    void setUserIconUrlStr(const kit::Value& address);
    // The avatar's address, "" when none is stored.
    std::string getUserIconUrl() const;
    void setUserInvcode(const kit::Value& code);
    kit::Value getUserInvcode() const;
    void setSignFreshTime(const kit::Value& seconds);
    kit::Value getSignFreshTime() const;
    void setViewFreshTime(const kit::Value& seconds);
    kit::Value getViewFreshTime() const;

    // Push notifications.
    void setUserDeviceToken(const kit::Value& token);
    kit::Value getUserDeviceToken() const;
    void setIsRegistRemotion(bool registered);
    kit::Value getIsRegistRemotion() const;
    void setUserMd5DeveiceToken(const kit::Value& digest);
    kit::Value getUserMd5DeveiceToken() const;
    void setBDUserPushId(const kit::Value& userId);
    kit::Value getBDUserPushId() const;

    // What the user last typed into the exchange forms.
    void setUserQNum(const kit::Value& number);
    kit::Value getUserQNum() const;
    void setUserZFB(const kit::Value& account);
    kit::Value getUserZFB() const;
    void setUserCFT(const kit::Value& account);
    kit::Value getUserCFT() const;
    void setUserPhoneNum(const kit::Value& number);
    kit::Value getUserPhoneNum() const;

    // The account, the community and the activity centre.
    // The avatar picture's bytes, as data.
    void setUserPic(const kit::Value& picture);
    kit::Value getUserPic() const;
    void setUserLog(int count);
    kit::Value getUserLog() const;
    void setUserInviteCount(int count);
    kit::Value getUserInviteCount() const;
    void setUserMsgNum(int count);
    kit::Value getUserMsgNum() const;
    void setUserAskStr(const kit::Value& question);
    kit::Value getuserAskStr() const;
    void setIsHavePullShowPosts(const kit::Value& loaded);
    kit::Value getIsHavePullShowPosts() const;
    void setIsHavePullMyPosts(const kit::Value& loaded);
    kit::Value getIsHavePullMyPosts() const;
    void setYaoYiYaoDateStr(const kit::Value& date);
    kit::Value getYaoYiYaoDateStr() const;
    void setPinLunLocationData(const kit::Value& comments);
    kit::Value getPinLunLocationData() const;
    void setAppStoreAdress(const kit::Value& address);
    kit::Value getAppStoreAdress() const;
    void setActiveCenterDutyShow(const kit::Value& flag);
    kit::Value getActiveCenterDutyShow() const;
    void setShaiDanCenterDutyShow(const kit::Value& flag);
    kit::Value getShaiDanCenterDutyShow() const;
    void setShareCenterDutyShow(const kit::Value& flag);
    kit::Value getShareCenterDutyShow() const;
    void setShowPostsComment(const kit::Value& comment);
    kit::Value getShowPostsComment() const;
    void setShowPostsType(const kit::Value& type);
    kit::Value getShowPostsType() const;

    // The task hall and the prize tab. Times are whole seconds since 1970.
    void setDaTingRefreshTime(long long seconds);
    kit::Value getDaTingRefreshTime() const;
    void setRewordRefreshTime(long long seconds);
    kit::Value getRewordRefreshTime() const;
    void setIsShowDutyView(int shown);
    kit::Value getIsShowDutyView() const;
    void setIsNeedReloadRV(int needed);
    kit::Value getIsNeedReloadRV() const;
    void setIsNeedDutyView(const kit::Value& value);
    kit::Value getIsNeedDutyView() const;
    void setIsNeedActivityView(const kit::Value& value);
    kit::Value getIsNeedActivityView() const;
    void setIsOpenApp(bool open);
    // False when nothing is stored.
    bool getIsOpenApp() const;

    // The task application opened last, and per scheme its app id, the
    // seconds it has run and its sign-in state.
    void setAppSchemes(const kit::Value& schemes);
    kit::Value getAppSchemes() const;
    void setAppSchemesAppId(const kit::Value& appId, const std::string& schemes);
    kit::Value getAppAppIdWithSchemes(const std::string& schemes) const;
    void setAppSchemesTime(const std::string& schemes, const kit::Value& seconds);
    kit::Value getAppSchemesTime(const std::string& schemes) const;
    void setAppSchemesStatus(int status, const std::string& schemes);
    kit::Value getAppSchemesStatus(const std::string& schemes) const;

    // Keys that nothing in the application uses any more; they stay part of
    // the store.
    void setUserLocking(int locking);
    kit::Value getUserLocking() const;
    void setToken(const kit::Value& token);
    kit::Value getToken() const;
    void setDid(int did);
    kit::Value getDid() const;
    void setRewardContent(const kit::Value& content);
    kit::Value getRewardContent() const;
    void setReplyContent(const kit::Value& content, const kit::Value& time);
    kit::Value getReplyContent(const kit::Value& time) const;
    void setTopIdReplyContent(const kit::Value& content, int topicId, int addedReplyCellTag, int indexNum);
    kit::Value getTopIdReplyContent(int topicId, int addedReplyCellTag, int indexNum) const;
    void setUserTopicText(const kit::Value& text, int topicType);
    kit::Value getUserTopicText(int topicType) const;
    void setLasttime(int time);
    kit::Value getLasttime() const;
    void setTopicReplyNumber(int number);
    kit::Value getTopicReplyNumber() const;
    void setMyCommentNumber(int number);
    kit::Value getMyCommentNumber() const;
    void setOldReplyNum(int number, int tid);
    kit::Value getOldReplyNum(int tid) const;
    void setHotTopicRefreshTime(const kit::Value& time);
    kit::Value getHotTopicRefreshTime() const;
    void setNewestTopicRefreshTime(const kit::Value& time);
    kit::Value getNewestTopicRefreshTime() const;
    void setUserSubmitOpinionText(const kit::Value& text);
    kit::Value getUserSubmitOpinionText() const;
    void setUserSortedPhoto(const kit::Value& photo);
    kit::Value getUserSortedPhoto() const;

private:
    kit::UserDefaults& user;
};
