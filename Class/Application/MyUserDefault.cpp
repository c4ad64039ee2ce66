/*
 * Puts one named setter and getter in front of a key-value settings store for each setting, every
 * pair sharing one key constant or one key-building helper below. Setters pass values through
 * unchanged, choosing setInteger, setBool, setDouble or setObject by the parameter's type. Most
 * getters return the raw stored kit::Value, so the caller decides how to read it and can test
 * isNothing for a key never written, as RVViewController::refreshPeriod does. Two getters turn the
 * value into a string through textOrEmpty, getIsOpenApp reads a bool, and getUpdate reads a
 * dictionary. RVViewController reaches the shared instance through standardUserDefaults.
 */
#include "Application/MyUserDefault.h"

#include <mutex>

namespace {

// These texts are the names values are saved under in the store, so renaming one leaves values
// already saved under the old name unread.
constexpr const char* kSidKey = "sid";
constexpr const char* kAppVersionKey = "appVersion";
constexpr const char* kUserBeanNumKey = "userBeanNum";
constexpr const char* kUserSetNameGoldKey = "UserSetNameGold";
constexpr const char* kUserIdKey = "UserId";
constexpr const char* kJFQIsCheckKey = "JFQIsCheck";
constexpr const char* kInviteGoldKey = "UserInviteGold";
constexpr const char* kUpdateDelayTimeKey = "updateDelayTime";
constexpr const char* kLoginTimeKey = "LoginTime";
constexpr const char* kLoginedKey = "Logined";
constexpr const char* kAppUseTimeKey = "AppUseTime";
constexpr const char* kNetWorkKey = "NetWork";
constexpr const char* kUserInvcodeKey = "UserInvcode";
constexpr const char* kSignFreshTimeKey = "SignFreshTime";
constexpr const char* kViewFreshTimeKey = "ViewFreshTime";
constexpr const char* kUserDeviceTokenKey = "userDeviceToken";
constexpr const char* kIsRegistRemotionKey = "isRegistRemotion";
constexpr const char* kUserMd5DeveiceTokenKey = "UserMd5DeveiceToken";
constexpr const char* kBDUserPushIdKey = "BDUserPushId";
constexpr const char* kUserQNumKey = "userQNum";
constexpr const char* kUserZFBKey = "userZFB";
constexpr const char* kUserCFTKey = "userCFT";
constexpr const char* kUserPhoneNumKey = "userPhoneNum";
constexpr const char* kUserPicKey = "userPic";
constexpr const char* kUserLogKey = "UserLog";
constexpr const char* kUserInviteCountKey = "userInviteCount";
constexpr const char* kUserMsgNumKey = "userMsgNum";
constexpr const char* kUserAskStrKey = "UserAskStr";
constexpr const char* kIsHavePullShowPostsKey = "IsHavePullShowPosts";
constexpr const char* kIsHavePullMyPostsKey = "IsHavePullMyPosts";
constexpr const char* kYaoYiYaoKey = "YaoYiYao";
constexpr const char* kPinLunLocationDataKey = "PinLunLocationData";
constexpr const char* kAppStoreAdressKey = "AppStoreAdress";
constexpr const char* kActiveCenterDutyShowKey = "ActiveCenterDutyShow";
constexpr const char* kShaiDanCenterDutyShowKey = "ShaiDanCenterDutyShow";
constexpr const char* kShareCenterDutyShowKey = "ShareCenterDutyShow";
constexpr const char* kShowPostsCommentKey = "ShowPostsComment";
constexpr const char* kPostTypeKey = "PostType";
constexpr const char* kDaTingRefreshTimeKey = "daTingRefreshTime";
constexpr const char* kRewordRefreshTimeKey = "rewordRefreshTime";
constexpr const char* kIsShowDutyViewKey = "IsShowDutyView";
constexpr const char* kIsNeedReloadKey = "IsNeedReload";
constexpr const char* kIsNeedDutyViewKey = "IsNeedDutyView";
constexpr const char* kIsNeedActivityViewKey = "IsNeedActivityView";
constexpr const char* kAppSchemesKey = "APP_SCHEMES";
constexpr const char* kUserLockingKey = "UserLocking";
constexpr const char* kTokenKey = "token";
constexpr const char* kDidKey = "Did";
constexpr const char* kRewardContentKey = "RewardContent";
constexpr const char* kLasttimeKey = "lasttime";
constexpr const char* kTopicReplyNumberKey = "TopicReplyNumber";
constexpr const char* kMyCommentNumberKey = "MyCommentNumber";
constexpr const char* kHotTopicRefreshTimeKey = "hotTopicRefreshTime";
constexpr const char* kNewestTopicRefreshTimeKey = "newestTopicRefreshTime";
constexpr const char* kUserSubmitOpinionTextKey = "UserSubmitOpinionText";
constexpr const char* kUserSortedPhotoKey = "UserSortedPhoto";
constexpr const char* kUserNicknameKey = "UserNickname";
// Holds the update offer dictionary whose "Type", "Ver", "Delay", "Content" and "Apk" entries
// RVViewController reads.
constexpr const char* kUpdateKey = "Update";
constexpr const char* kUserIconUrlKey = "UserIconUrl";
constexpr const char* kIsOpenAppKey = "IsOpenApp";

// Keys formed from a task application's scheme, or from a number.
std::string appIdKey(const std::string& schemes)
{
    // For the scheme "abc" this gives "APPID_abc", appTimeKey gives "APP_abc" and appStatusKey
    // gives "APPabc_Status", so one scheme's three settings live under three keys.
    return "APPID_" + schemes;
}

std::string appTimeKey(const std::string& schemes)
{
    return "APP_" + schemes;
}

std::string appStatusKey(const std::string& schemes)
{
    return "APP" + schemes + "_Status";
}

std::string replyContentKey(const kit::Value& time)
{
    // The key depends only on time.description(), so reading back needs a time value with the same
    // description as the one used to store.
    return "replyContent" + time.description();
}

std::string topicReplyKey(int topicId, int addedReplyCellTag, int indexNum)
{
    // The three numbers are joined as decimal digits with nothing between them: (12, 3, 4) gives
    // "topicId1234".
    return "topicId" + std::to_string(topicId) + std::to_string(addedReplyCellTag) + std::to_string(indexNum);
}

std::string userTopicTextKey(int topicType)
{
    // Topic type 2 gives "UserTopicText2".
    return "UserTopicText" + std::to_string(topicType);
}

std::string oldReplyNumKey(int tid)
{
    // tid 7 gives "RMTID_7".
    return "RMTID_" + std::to_string(tid);
}

// A stored text as it is, a number as its digits, and "" for anything else.
std::string textOrEmpty(const kit::Value& value)
{
    // A number goes through description(), so 42 comes back as "42". A missing key, a dictionary
    // or any other kind yields "", which the caller cannot tell from a stored empty text.
    if (value.isText())
        return value.stringValue();
    if (value.isNumber())
        return value.description();
    return "";
}

}

MyUserDefault& MyUserDefault::standardUserDefaults()
{
    // Built on the first call around the platform's standard store. C++11 runs this initialization
    // once even when threads race into it, and every later call returns the same object.
    static MyUserDefault shared(kit::UserDefaults::standardUserDefaults());
    return shared;
}

// Every accessor below reads and writes through user, so the store given here decides where all
// settings live.
MyUserDefault::MyUserDefault(kit::UserDefaults& store)
    : user(store)
{
}

void MyUserDefault::setUserNickname(const kit::Value& nickname)
{
    // Stored in whatever form the caller passes; the conversion to a string happens only in
    // getUserNickname.
    user.setObject(nickname, kUserNicknameKey);
}

std::string MyUserDefault::getUserNickname() const
{
    // Gives "" when nothing, or something other than text or a number, is stored.
    return textOrEmpty(user.objectForKey(kUserNicknameKey));
}

void MyUserDefault::setUpdate(const kit::Value& offer)
{
    // The whole offer is saved. RVViewController reads it again both when scheduling the prompt
    // and when the delayed prompt fires, so a later call here changes what that prompt shows.
    user.setObject(offer, kUpdateKey);
}

kit::Value MyUserDefault::getUpdate() const
{
    // Read with dictionaryForKey. The caller still checks isNothing and an empty key list before
    // using it.
    return user.dictionaryForKey(kUpdateKey);
}

void MyUserDefault::setUserIconUrlStr(const kit::Value& address)
{
    user.setObject(address, kUserIconUrlKey);
}

std::string MyUserDefault::getUserIconUrl() const
{
    // Same conversion as getUserNickname, so a stored number comes back as its digits.
    return textOrEmpty(user.objectForKey(kUserIconUrlKey));
}

void MyUserDefault::setIsOpenApp(bool open)
{
    // setLogined and setIsRegistRemotion also store bools, but only this flag is read back as a
    // plain bool; their getters return the raw Value.
    user.setBool(open, kIsOpenAppKey);
}

bool MyUserDefault::getIsOpenApp() const
{
    return user.boolForKey(kIsOpenAppKey);
}

void MyUserDefault::setAppSchemesAppId(const kit::Value& appId, const std::string& schemes)
{
    // Each task application's id is kept under a key built from that application's scheme, so the
    // same scheme text must be used to read it back.
    user.setObject(appId, appIdKey(schemes));
}

kit::Value MyUserDefault::getAppAppIdWithSchemes(const std::string& schemes) const
{
    return user.objectForKey(appIdKey(schemes));
}

void MyUserDefault::setAppSchemesTime(const std::string& schemes, const kit::Value& seconds)
{
    // Stored as given; nothing here converts it to a number.
    user.setObject(seconds, appTimeKey(schemes));
}

kit::Value MyUserDefault::getAppSchemesTime(const std::string& schemes) const
{
    return user.objectForKey(appTimeKey(schemes));
}

void MyUserDefault::setAppSchemesStatus(int status, const std::string& schemes)
{
    // Written as an integer but read back as the raw Value, so the caller does the conversion.
    user.setInteger(status, appStatusKey(schemes));
}

kit::Value MyUserDefault::getAppSchemesStatus(const std::string& schemes) const
{
    return user.objectForKey(appStatusKey(schemes));
}

void MyUserDefault::setReplyContent(const kit::Value& content, const kit::Value& time)
{
    user.setObject(content, replyContentKey(time));
}

kit::Value MyUserDefault::getReplyContent(const kit::Value& time) const
{
    return user.objectForKey(replyContentKey(time));
}

void MyUserDefault::setTopIdReplyContent(const kit::Value& content, int topicId, int addedReplyCellTag, int indexNum)
{
    // The same three numbers, in the same order, must be passed to getTopIdReplyContent to find
    // this draft.
    user.setObject(content, topicReplyKey(topicId, addedReplyCellTag, indexNum));
}

kit::Value MyUserDefault::getTopIdReplyContent(int topicId, int addedReplyCellTag, int indexNum) const
{
    return user.objectForKey(topicReplyKey(topicId, addedReplyCellTag, indexNum));
}

void MyUserDefault::setUserTopicText(const kit::Value& text, int topicType)
{
    user.setObject(text, userTopicTextKey(topicType));
}

kit::Value MyUserDefault::getUserTopicText(int topicType) const
{
    return user.objectForKey(userTopicTextKey(topicType));
}

void MyUserDefault::setOldReplyNum(int number, int tid)
{
    // One reply count is kept for each topic id, each under its own key.
    user.setInteger(number, oldReplyNumKey(tid));
}

kit::Value MyUserDefault::getOldReplyNum(int tid) const
{
    return user.objectForKey(oldReplyNumKey(tid));
}

void MyUserDefault::setSid(const kit::Value& sid)
{
    user.setObject(sid, kSidKey);
}

kit::Value MyUserDefault::getSid() const
{
    return user.objectForKey(kSidKey);
}

void MyUserDefault::setAppVersion(const kit::Value& version)
{
    // RVViewController writes the offer's "Ver" here when the user declines an optional update. It
    // reads the value back as the version not to offer again.
    user.setObject(version, kAppVersionKey);
}

kit::Value MyUserDefault::getAppVersion() const
{
    return user.objectForKey(kAppVersionKey);
}

// The long goes through setInteger like the int setters; the getter returns it as a raw Value.
void MyUserDefault::setUserBeanNum(long beans)
{
    user.setInteger(beans, kUserBeanNumKey);
}

kit::Value MyUserDefault::getUserBeanNum() const
{
    return user.objectForKey(kUserBeanNumKey);
}

void MyUserDefault::setUserSetNameGold(int beans)
{
    user.setInteger(beans, kUserSetNameGoldKey);
}

kit::Value MyUserDefault::getUserSetNameGold() const
{
    return user.objectForKey(kUserSetNameGoldKey);
}

void MyUserDefault::setUserId(const kit::Value& userId)
{
    user.setObject(userId, kUserIdKey);
}

kit::Value MyUserDefault::getUserId() const
{
    return user.objectForKey(kUserIdKey);
}

void MyUserDefault::setJFQIsCheck(int checked)
{
    user.setInteger(checked, kJFQIsCheckKey);
}

kit::Value MyUserDefault::getJFQIsCheck() const
{
    return user.objectForKey(kJFQIsCheckKey);
}

void MyUserDefault::setInviteGold(int beans)
{
    user.setInteger(beans, kInviteGoldKey);
}

kit::Value MyUserDefault::getInviteGold() const
{
    return user.objectForKey(kInviteGoldKey);
}

void MyUserDefault::setUpdateDelayTime(int delay)
{
    user.setInteger(delay, kUpdateDelayTimeKey);
}

kit::Value MyUserDefault::getUpdateDelayTime() const
{
    return user.objectForKey(kUpdateDelayTimeKey);
}

// A long long count of seconds, written through setInteger.
void MyUserDefault::setLoginTime(long long seconds)
{
    user.setInteger(seconds, kLoginTimeKey);
}

kit::Value MyUserDefault::getLoginTime() const
{
    return user.objectForKey(kLoginTimeKey);
}

void MyUserDefault::setLogined(bool logined)
{
    user.setBool(logined, kLoginedKey);
}

kit::Value MyUserDefault::getLogined() const
{
    return user.objectForKey(kLoginedKey);
}

// The only setting stored through setDouble.
void MyUserDefault::setAppUseTime(double seconds)
{
    user.setDouble(seconds, kAppUseTimeKey);
}

kit::Value MyUserDefault::getAppUseTime() const
{
    return user.objectForKey(kAppUseTimeKey);
}

void MyUserDefault::setNetWork(int networkType)
{
    user.setInteger(networkType, kNetWorkKey);
}

kit::Value MyUserDefault::getNetWork() const
{
    return user.objectForKey(kNetWorkKey);
}

void MyUserDefault::setUserInvcode(const kit::Value& code)
{
    user.setObject(code, kUserInvcodeKey);
}

kit::Value MyUserDefault::getUserInvcode() const
{
    return user.objectForKey(kUserInvcodeKey);
}

void MyUserDefault::setSignFreshTime(const kit::Value& seconds)
{
    user.setObject(seconds, kSignFreshTimeKey);
}

kit::Value MyUserDefault::getSignFreshTime() const
{
    return user.objectForKey(kSignFreshTimeKey);
}

// RVViewController::refreshPeriod reads this with intValue as its refresh period in seconds, and
// falls back to its default only when the key was never written.
void MyUserDefault::setViewFreshTime(const kit::Value& seconds)
{
    user.setObject(seconds, kViewFreshTimeKey);
}

kit::Value MyUserDefault::getViewFreshTime() const
{
    return user.objectForKey(kViewFreshTimeKey);
}

void MyUserDefault::setUserDeviceToken(const kit::Value& token)
{
    user.setObject(token, kUserDeviceTokenKey);
}

kit::Value MyUserDefault::getUserDeviceToken() const
{
    return user.objectForKey(kUserDeviceTokenKey);
}

void MyUserDefault::setIsRegistRemotion(bool registered)
{
    user.setBool(registered, kIsRegistRemotionKey);
}

kit::Value MyUserDefault::getIsRegistRemotion() const
{
    return user.objectForKey(kIsRegistRemotionKey);
}

// Stored as given; no hashing happens here.
void MyUserDefault::setUserMd5DeveiceToken(const kit::Value& digest)
{
    user.setObject(digest, kUserMd5DeveiceTokenKey);
}

kit::Value MyUserDefault::getUserMd5DeveiceToken() const
{
    return user.objectForKey(kUserMd5DeveiceTokenKey);
}

void MyUserDefault::setBDUserPushId(const kit::Value& userId)
{
    user.setObject(userId, kBDUserPushIdKey);
}

kit::Value MyUserDefault::getBDUserPushId() const
{
    return user.objectForKey(kBDUserPushIdKey);
}

void MyUserDefault::setUserQNum(const kit::Value& number)
{
    user.setObject(number, kUserQNumKey);
}

kit::Value MyUserDefault::getUserQNum() const
{
    return user.objectForKey(kUserQNumKey);
}

void MyUserDefault::setUserZFB(const kit::Value& account)
{
    user.setObject(account, kUserZFBKey);
}

kit::Value MyUserDefault::getUserZFB() const
{
    return user.objectForKey(kUserZFBKey);
}

void MyUserDefault::setUserCFT(const kit::Value& account)
{
    user.setObject(account, kUserCFTKey);
}

kit::Value MyUserDefault::getUserCFT() const
{
    return user.objectForKey(kUserCFTKey);
}

void MyUserDefault::setUserPhoneNum(const kit::Value& number)
{
    user.setObject(number, kUserPhoneNumKey);
}

kit::Value MyUserDefault::getUserPhoneNum() const
{
    return user.objectForKey(kUserPhoneNumKey);
}

void MyUserDefault::setUserPic(const kit::Value& picture)
{
    user.setObject(picture, kUserPicKey);
}

kit::Value MyUserDefault::getUserPic() const
{
    return user.objectForKey(kUserPicKey);
}

void MyUserDefault::setUserLog(int count)
{
    user.setInteger(count, kUserLogKey);
}

kit::Value MyUserDefault::getUserLog() const
{
    return user.objectForKey(kUserLogKey);
}

void MyUserDefault::setUserInviteCount(int count)
{
    user.setInteger(count, kUserInviteCountKey);
}

kit::Value MyUserDefault::getUserInviteCount() const
{
    return user.objectForKey(kUserInviteCountKey);
}

void MyUserDefault::setUserMsgNum(int count)
{
    user.setInteger(count, kUserMsgNumKey);
}

kit::Value MyUserDefault::getUserMsgNum() const
{
    return user.objectForKey(kUserMsgNumKey);
}

void MyUserDefault::setUserAskStr(const kit::Value& question)
{
    user.setObject(question, kUserAskStrKey);
}

// Reads the key setUserAskStr writes, despite the lower-case "user" in its name.
kit::Value MyUserDefault::getuserAskStr() const
{
    return user.objectForKey(kUserAskStrKey);
}

void MyUserDefault::setIsHavePullShowPosts(const kit::Value& loaded)
{
    user.setObject(loaded, kIsHavePullShowPostsKey);
}

kit::Value MyUserDefault::getIsHavePullShowPosts() const
{
    return user.objectForKey(kIsHavePullShowPostsKey);
}

void MyUserDefault::setIsHavePullMyPosts(const kit::Value& loaded)
{
    user.setObject(loaded, kIsHavePullMyPostsKey);
}

kit::Value MyUserDefault::getIsHavePullMyPosts() const
{
    return user.objectForKey(kIsHavePullMyPostsKey);
}

// Kept under the key "YaoYiYao".
void MyUserDefault::setYaoYiYaoDateStr(const kit::Value& date)
{
    user.setObject(date, kYaoYiYaoKey);
}

kit::Value MyUserDefault::getYaoYiYaoDateStr() const
{
    return user.objectForKey(kYaoYiYaoKey);
}

void MyUserDefault::setPinLunLocationData(const kit::Value& comments)
{
    user.setObject(comments, kPinLunLocationDataKey);
}

kit::Value MyUserDefault::getPinLunLocationData() const
{
    return user.objectForKey(kPinLunLocationDataKey);
}

void MyUserDefault::setAppStoreAdress(const kit::Value& address)
{
    user.setObject(address, kAppStoreAdressKey);
}

kit::Value MyUserDefault::getAppStoreAdress() const
{
    return user.objectForKey(kAppStoreAdressKey);
}

void MyUserDefault::setActiveCenterDutyShow(const kit::Value& flag)
{
    user.setObject(flag, kActiveCenterDutyShowKey);
}

kit::Value MyUserDefault::getActiveCenterDutyShow() const
{
    return user.objectForKey(kActiveCenterDutyShowKey);
}

void MyUserDefault::setShaiDanCenterDutyShow(const kit::Value& flag)
{
    user.setObject(flag, kShaiDanCenterDutyShowKey);
}

kit::Value MyUserDefault::getShaiDanCenterDutyShow() const
{
    return user.objectForKey(kShaiDanCenterDutyShowKey);
}

void MyUserDefault::setShareCenterDutyShow(const kit::Value& flag)
{
    user.setObject(flag, kShareCenterDutyShowKey);
}

kit::Value MyUserDefault::getShareCenterDutyShow() const
{
    return user.objectForKey(kShareCenterDutyShowKey);
}

void MyUserDefault::setShowPostsComment(const kit::Value& comment)
{
    user.setObject(comment, kShowPostsCommentKey);
}

kit::Value MyUserDefault::getShowPostsComment() const
{
    return user.objectForKey(kShowPostsCommentKey);
}

// Kept under the key "PostType", not a key with "ShowPosts" in it.
void MyUserDefault::setShowPostsType(const kit::Value& type)
{
    user.setObject(type, kPostTypeKey);
}

kit::Value MyUserDefault::getShowPostsType() const
{
    return user.objectForKey(kPostTypeKey);
}

// RVViewController reads this back with longLongValue and compares it with nowTime::getNowTime()
// to decide whether the task hall list is stale.
void MyUserDefault::setDaTingRefreshTime(long long seconds)
{
    user.setInteger(seconds, kDaTingRefreshTimeKey);
}

kit::Value MyUserDefault::getDaTingRefreshTime() const
{
    return user.objectForKey(kDaTingRefreshTimeKey);
}

// The prize tab's last-load time, used by RVViewController just like the task hall's.
void MyUserDefault::setRewordRefreshTime(long long seconds)
{
    user.setInteger(seconds, kRewordRefreshTimeKey);
}

kit::Value MyUserDefault::getRewordRefreshTime() const
{
    return user.objectForKey(kRewordRefreshTimeKey);
}

void MyUserDefault::setIsShowDutyView(int shown)
{
    user.setInteger(shown, kIsShowDutyViewKey);
}

kit::Value MyUserDefault::getIsShowDutyView() const
{
    return user.objectForKey(kIsShowDutyViewKey);
}

// Uses the key "IsNeedReload", without "RV".
void MyUserDefault::setIsNeedReloadRV(int needed)
{
    user.setInteger(needed, kIsNeedReloadKey);
}

kit::Value MyUserDefault::getIsNeedReloadRV() const
{
    return user.objectForKey(kIsNeedReloadKey);
}

void MyUserDefault::setIsNeedDutyView(const kit::Value& value)
{
    user.setObject(value, kIsNeedDutyViewKey);
}

kit::Value MyUserDefault::getIsNeedDutyView() const
{
    return user.objectForKey(kIsNeedDutyViewKey);
}

void MyUserDefault::setIsNeedActivityView(const kit::Value& value)
{
    user.setObject(value, kIsNeedActivityViewKey);
}

kit::Value MyUserDefault::getIsNeedActivityView() const
{
    return user.objectForKey(kIsNeedActivityViewKey);
}

void MyUserDefault::setAppSchemes(const kit::Value& schemes)
{
    user.setObject(schemes, kAppSchemesKey);
}

kit::Value MyUserDefault::getAppSchemes() const
{
    return user.objectForKey(kAppSchemesKey);
}

void MyUserDefault::setUserLocking(int locking)
{
    // Written as an integer; getUserLocking returns the raw Value.
    user.setInteger(locking, kUserLockingKey);
}

kit::Value MyUserDefault::getUserLocking() const
{
    return user.objectForKey(kUserLockingKey);
}

void MyUserDefault::setToken(const kit::Value& token)
{
    user.setObject(token, kTokenKey);
}

kit::Value MyUserDefault::getToken() const
{
    return user.objectForKey(kTokenKey);
}

void MyUserDefault::setDid(int did)
{
    user.setInteger(did, kDidKey);
}

kit::Value MyUserDefault::getDid() const
{
    return user.objectForKey(kDidKey);
}

void MyUserDefault::setRewardContent(const kit::Value& content)
{
    user.setObject(content, kRewardContentKey);
}

kit::Value MyUserDefault::getRewardContent() const
{
    return user.objectForKey(kRewardContentKey);
}

void MyUserDefault::setLasttime(int time)
{
    user.setInteger(time, kLasttimeKey);
}

kit::Value MyUserDefault::getLasttime() const
{
    return user.objectForKey(kLasttimeKey);
}

void MyUserDefault::setTopicReplyNumber(int number)
{
    user.setInteger(number, kTopicReplyNumberKey);
}

kit::Value MyUserDefault::getTopicReplyNumber() const
{
    return user.objectForKey(kTopicReplyNumberKey);
}

void MyUserDefault::setMyCommentNumber(int number)
{
    user.setInteger(number, kMyCommentNumberKey);
}

kit::Value MyUserDefault::getMyCommentNumber() const
{
    return user.objectForKey(kMyCommentNumberKey);
}

void MyUserDefault::setHotTopicRefreshTime(const kit::Value& time)
{
    user.setObject(time, kHotTopicRefreshTimeKey);
}

kit::Value MyUserDefault::getHotTopicRefreshTime() const
{
    return user.objectForKey(kHotTopicRefreshTimeKey);
}

void MyUserDefault::setNewestTopicRefreshTime(const kit::Value& time)
{
    user.setObject(time, kNewestTopicRefreshTimeKey);
}

kit::Value MyUserDefault::getNewestTopicRefreshTime() const
{
    return user.objectForKey(kNewestTopicRefreshTimeKey);
}

void MyUserDefault::setUserSubmitOpinionText(const kit::Value& text)
{
    user.setObject(text, kUserSubmitOpinionTextKey);
}

kit::Value MyUserDefault::getUserSubmitOpinionText() const
{
    return user.objectForKey(kUserSubmitOpinionTextKey);
}

void MyUserDefault::setUserSortedPhoto(const kit::Value& photo)
{
    user.setObject(photo, kUserSortedPhotoKey);
}

kit::Value MyUserDefault::getUserSortedPhoto() const
{
    return user.objectForKey(kUserSortedPhotoKey);
}
