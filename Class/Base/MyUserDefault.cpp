/*
 * Maps each named setting of the application onto one key of the platform's user-defaults store
 * and the kind that key is stored as. A single table, ordered like the Setting enum and checked at
 * compile time, spells every key. Setters go through write, which converts the value to the row's
 * kind or removes the key on nothing or JSON null. Getters go through read and mostly return the
 * stored value as it is. Keys with a "{}" slot are filled with an id on each call, so one setting
 * stands for a family of keys. The shared instance wraps the standard store; the constructor can
 * wrap any other store.
 */
#include "Base/MyUserDefault.h"

#include <array>
#include <cstddef>

namespace {

using Kind = MyUserDefault::StoredKind;

// One per key, in the order of the table below.
enum class Setting : std::size_t {
    // The members run from zero in steps of one, so each is also the index of its own row in
    // kTable.
    UserNickname,
    Sid,
    Update,
    AppVersion,
    UserBeanNum,
    UserSetNameGold,
    UserId,
    JFQIsCheck,
    InviteGold,
    UpdateDelayTime,
    LoginTime,
    Logined,
    AppUseTime,
    NetWork,
    UserIconUrl,
    UserInvcode,
    SignFreshTime,
    ViewFreshTime,
    UserDeviceToken,
    IsRegistRemotion,
    UserMd5DeveiceToken,
    BDUserPushId,
    UserQNum,
    UserZFB,
    UserCFT,
    UserPhoneNum,
    UserPic,
    UserLog,
    UserInviteCount,
    UserMsgNum,
    UserAskStr,
    IsHavePullShowPosts,
    IsHavePullMyPosts,
    YaoYiYaoDate,
    PinLunLocationData,
    AppStoreAdress,
    ActiveCenterDutyShow,
    ShaiDanCenterDutyShow,
    ShareCenterDutyShow,
    ShowPostsComment,
    ShowPostsType,
    DaTingRefreshTime,
    RewordRefreshTime,
    IsShowDutyView,
    IsNeedReloadRV,
    IsNeedDutyView,
    IsNeedActivityView,
    IsOpenApp,
    AppSchemes,
    AppSchemesAppId,
    AppSchemesTime,
    AppSchemesStatus,
    UserLocking,
    Token,
    Did,
    RewardContent,
    ReplyContent,
    TopIdReplyContent,
    UserTopicText,
    Lasttime,
    TopicReplyNumber,
    MyCommentNumber,
    OldReplyNum,
    HotTopicRefreshTime,
    NewestTopicRefreshTime,
    UserSubmitOpinionText,
    UserSortedPhoto,
    // Count must stay last: it is the number of settings, and the check below compares it with the
    // table's size.
    Count
};

// Keeping the setting in the row lets the compile-time check confirm that each row sits at its
// setting's position.
struct Entry {
    Setting setting;
    MyUserDefault::StoredKey key;
};

// The one place where a key is spelled and where its stored kind is chosen.
constexpr auto kTable = std::to_array<Entry>({
    {Setting::UserNickname, {"UserNickname", Kind::Value}},
    {Setting::Sid, {"sid", Kind::Value}},
    {Setting::Update, {"Update", Kind::Value}},
    {Setting::AppVersion, {"appVersion", Kind::Value}},
    {Setting::UserBeanNum, {"userBeanNum", Kind::Integer}},
    {Setting::UserSetNameGold, {"UserSetNameGold", Kind::Integer}},
    {Setting::UserId, {"UserId", Kind::Value}},
    {Setting::JFQIsCheck, {"JFQIsCheck", Kind::Integer}},
    {Setting::InviteGold, {"UserInviteGold", Kind::Integer}},
    {Setting::UpdateDelayTime, {"updateDelayTime", Kind::Integer}},
    {Setting::LoginTime, {"LoginTime", Kind::Integer}},
    {Setting::Logined, {"Logined", Kind::Bool}},
    {Setting::AppUseTime, {"AppUseTime", Kind::Double}},
    {Setting::NetWork, {"NetWork", Kind::Integer}},
    {Setting::UserIconUrl, {"UserIconUrl", Kind::Value}},
    {Setting::UserInvcode, {"UserInvcode", Kind::Value}},
    {Setting::SignFreshTime, {"SignFreshTime", Kind::Value}},
    {Setting::ViewFreshTime, {"ViewFreshTime", Kind::Value}},
    {Setting::UserDeviceToken, {"userDeviceToken", Kind::Value}},
    {Setting::IsRegistRemotion, {"isRegistRemotion", Kind::Bool}},
    {Setting::UserMd5DeveiceToken, {"UserMd5DeveiceToken", Kind::Value}},
    {Setting::BDUserPushId, {"BDUserPushId", Kind::Value}},
    {Setting::UserQNum, {"userQNum", Kind::Value}},
    {Setting::UserZFB, {"userZFB", Kind::Value}},
    {Setting::UserCFT, {"userCFT", Kind::Value}},
    {Setting::UserPhoneNum, {"userPhoneNum", Kind::Value}},
    {Setting::UserPic, {"userPic", Kind::Value}},
    {Setting::UserLog, {"UserLog", Kind::Integer}},
    {Setting::UserInviteCount, {"userInviteCount", Kind::Integer}},
    {Setting::UserMsgNum, {"userMsgNum", Kind::Integer}},
    {Setting::UserAskStr, {"UserAskStr", Kind::Value}},
    {Setting::IsHavePullShowPosts, {"IsHavePullShowPosts", Kind::Value}},
    {Setting::IsHavePullMyPosts, {"IsHavePullMyPosts", Kind::Value}},
    {Setting::YaoYiYaoDate, {"YaoYiYao", Kind::Value}},
    {Setting::PinLunLocationData, {"PinLunLocationData", Kind::Value}},
    {Setting::AppStoreAdress, {"AppStoreAdress", Kind::Value}},
    {Setting::ActiveCenterDutyShow, {"ActiveCenterDutyShow", Kind::Value}},
    {Setting::ShaiDanCenterDutyShow, {"ShaiDanCenterDutyShow", Kind::Value}},
    {Setting::ShareCenterDutyShow, {"ShareCenterDutyShow", Kind::Value}},
    {Setting::ShowPostsComment, {"ShowPostsComment", Kind::Value}},
    {Setting::ShowPostsType, {"PostType", Kind::Value}},
    {Setting::DaTingRefreshTime, {"daTingRefreshTime", Kind::Integer}},
    {Setting::RewordRefreshTime, {"rewordRefreshTime", Kind::Integer}},
    {Setting::IsShowDutyView, {"IsShowDutyView", Kind::Integer}},
    {Setting::IsNeedReloadRV, {"IsNeedReload", Kind::Integer}},
    {Setting::IsNeedDutyView, {"IsNeedDutyView", Kind::Value}},
    {Setting::IsNeedActivityView, {"IsNeedActivityView", Kind::Value}},
    {Setting::IsOpenApp, {"IsOpenApp", Kind::Bool}},
    {Setting::AppSchemes, {"APP_SCHEMES", Kind::Value}},
    {Setting::AppSchemesAppId, {"APPID_{}", Kind::Value}},
    {Setting::AppSchemesTime, {"APP_{}", Kind::Value}},
    {Setting::AppSchemesStatus, {"APP{}_Status", Kind::Integer}},
    {Setting::UserLocking, {"UserLocking", Kind::Integer}},
    {Setting::Token, {"token", Kind::Value}},
    {Setting::Did, {"Did", Kind::Integer}},
    {Setting::RewardContent, {"RewardContent", Kind::Value}},
    {Setting::ReplyContent, {"replyContent{}", Kind::Value}},
    {Setting::TopIdReplyContent, {"topicId{}", Kind::Value}},
    {Setting::UserTopicText, {"UserTopicText{}", Kind::Value}},
    {Setting::Lasttime, {"lasttime", Kind::Integer}},
    {Setting::TopicReplyNumber, {"TopicReplyNumber", Kind::Integer}},
    {Setting::MyCommentNumber, {"MyCommentNumber", Kind::Integer}},
    {Setting::OldReplyNum, {"RMTID_{}", Kind::Integer}},
    {Setting::HotTopicRefreshTime, {"hotTopicRefreshTime", Kind::Value}},
    {Setting::NewestTopicRefreshTime, {"newestTopicRefreshTime", Kind::Value}},
    {Setting::UserSubmitOpinionText, {"UserSubmitOpinionText", Kind::Value}},
    {Setting::UserSortedPhoto, {"UserSortedPhoto", Kind::Value}},
});

// A row added, removed or out of the enum's order fails the static_assert, because storedKey
// indexes the table by number and never searches it. Example: a new enum member X after Sid moves
// Update to 3, while Update's row stays at index 2, so the loop returns false.
constexpr bool tableFollowsTheSettings()
{
    if (kTable.size() != static_cast<std::size_t>(Setting::Count))
        return false;
    for (std::size_t index = 0; index < kTable.size(); ++index) {
        if (static_cast<std::size_t>(kTable[index].setting) != index)
            return false;
    }
    return true;
}

static_assert(tableFollowsTheSettings(), "every setting has one row, at its own position in the table");

// Precondition: setting is below Count; Count itself would index one past the table.
const MyUserDefault::StoredKey& storedKey(Setting setting)
{
    return kTable[static_cast<std::size_t>(setting)].key;
}

// Where a formed key takes its id.
constexpr std::string_view kIdSlot = "{}";

// Only the first "{}" is replaced, and the id goes in verbatim; a key without a slot ignores the
// id. Examples: OldReplyNum with "17" gives "RMTID_17", and AppSchemesStatus with "abc" gives
// "APPabc_Status".
std::string keyFor(Setting setting, std::string_view id)
{
    std::string name(storedKey(setting).name);
    if (const std::size_t slot = name.find(kIdSlot); slot != std::string::npos)
        name.replace(slot, kIdSlot.size(), id);
    return name;
}

// The stored value of a key, or nothing.
kit::Value read(const kit::UserDefaults& store, Setting setting, std::string_view id = {})
{
    // The key is formed afresh on every call, so for a slotted setting the id must match the one
    // used when writing, character for character.
    return store.objectForKey(keyFor(setting, id));
}

// Stores `value` as the kind the table gives its key; nothing or JSON null
// removes the key.
void write(kit::UserDefaults& store, Setting setting, const kit::Value& value, std::string_view id = {})
{
    const std::string key = keyFor(setting, id);
    // Writing nothing or null therefore clears a setting: the next read gives nothing, not a
    // stored null.
    if (value.isNothing() || value.isNull()) {
        store.removeObjectForKey(key);
        return;
    }
    // The kind comes from the table, not from the value passed. An Integer key stores whatever
    // longLongValue makes of its value, and a Value key keeps the value as given, dictionaries and
    // arrays included.
    switch (storedKey(setting).kind) {
    case Kind::Integer:
        store.setInteger(value.longLongValue(), key);
        return;
    case Kind::Bool:
        store.setBool(value.boolValue(), key);
        return;
    case Kind::Double:
        store.setDouble(value.doubleValue(), key);
        return;
    case Kind::Value:
        store.setObject(value, key);
        return;
    }
}

// The id of a topic reply's key: the three numbers written one after another.
std::string topicReplyId(int topicId, int addedReplyCellTag, int indexNum)
{
    // There is no separator between the numbers: topic 12, tag 3 and index 45 give "12345", so the
    // key is "topicId12345".
    return std::to_string(topicId) + std::to_string(addedReplyCellTag) + std::to_string(indexNum);
}

// A stored text as it is, a number as its digits, and "" for anything else.
std::string textOrEmpty(const kit::Value& value)
{
    // Examples: stored text "Li" reads as "Li", a stored 42 as "42", and a dictionary or a missing
    // key as "".
    if (value.isText())
        return value.stringValue();
    if (value.isNumber())
        return value.description();
    return "";
}

kit::Value dictionaryOrNothing(const kit::Value& value)
{
    // Anything under the key that is not a dictionary reads as missing, so getUpdate's callers
    // only need to test for nothing.
    return value.isDictionary() ? value : kit::Value();
}

}

// A function-local static, so it is built once, on first use, even when first called from two
// threads.
MyUserDefault& MyUserDefault::standardUserDefaults()
{
    static MyUserDefault shared(kit::UserDefaults::standardUserDefaults());
    return shared;
}

// Every accessor reads and writes through the store given here.
MyUserDefault::MyUserDefault(kit::UserDefaults& store)
    : user(store)
{
}

// The keys in table order, one per setting. Slotted ones still hold "{}", so they are patterns
// rather than keys present in the store.
std::vector<MyUserDefault::StoredKey> MyUserDefault::storedKeys()
{
    std::vector<StoredKey> keys;
    keys.reserve(kTable.size());
    for (const Entry& entry : kTable)
        keys.push_back(entry.key);
    return keys;
}

// A Value key: a nickname given as a number is stored as a number, and getUserNickname then gives
// its digits.
void MyUserDefault::setUserNickname(const kit::Value& nickname)
{
    write(user, Setting::UserNickname, nickname);
}

// Returns text, "" when nothing is stored, so callers cannot tell an empty nickname from a missing
// one.
std::string MyUserDefault::getUserNickname() const
{
    return textOrEmpty(read(user, Setting::UserNickname));
}

void MyUserDefault::setSid(const kit::Value& sid)
{
    write(user, Setting::Sid, sid);
}

// Returned as stored, of whatever type was written; nothing once the sid was cleared or never set.
kit::Value MyUserDefault::getSid() const
{
    return read(user, Setting::Sid);
}

// Any value is stored, but only a dictionary reads back through getUpdate.
void MyUserDefault::setUpdate(const kit::Value& offer)
{
    write(user, Setting::Update, offer);
}

kit::Value MyUserDefault::getUpdate() const
{
    return dictionaryOrNothing(read(user, Setting::Update));
}

void MyUserDefault::setAppVersion(const kit::Value& version)
{
    write(user, Setting::AppVersion, version);
}

kit::Value MyUserDefault::getAppVersion() const
{
    return read(user, Setting::AppVersion);
}

// Integer key "userBeanNum". The getter hands back the store's value, not a long.
void MyUserDefault::setUserBeanNum(long beans)
{
    write(user, Setting::UserBeanNum, beans);
}

kit::Value MyUserDefault::getUserBeanNum() const
{
    return read(user, Setting::UserBeanNum);
}

void MyUserDefault::setUserSetNameGold(int beans)
{
    write(user, Setting::UserSetNameGold, beans);
}

kit::Value MyUserDefault::getUserSetNameGold() const
{
    return read(user, Setting::UserSetNameGold);
}

void MyUserDefault::setUserId(const kit::Value& userId)
{
    write(user, Setting::UserId, userId);
}

kit::Value MyUserDefault::getUserId() const
{
    return read(user, Setting::UserId);
}

void MyUserDefault::setJFQIsCheck(int checked)
{
    write(user, Setting::JFQIsCheck, checked);
}

kit::Value MyUserDefault::getJFQIsCheck() const
{
    return read(user, Setting::JFQIsCheck);
}

// Stored under "UserInviteGold": in several rows the key's spelling differs from the method's
// name, so look keys up in the table.
void MyUserDefault::setInviteGold(int beans)
{
    write(user, Setting::InviteGold, beans);
}

kit::Value MyUserDefault::getInviteGold() const
{
    return read(user, Setting::InviteGold);
}

void MyUserDefault::setUpdateDelayTime(int delay)
{
    write(user, Setting::UpdateDelayTime, delay);
}

kit::Value MyUserDefault::getUpdateDelayTime() const
{
    return read(user, Setting::UpdateDelayTime);
}

// Integer key. Together with the refresh times below, it holds whole seconds.
void MyUserDefault::setLoginTime(long long seconds)
{
    write(user, Setting::LoginTime, seconds);
}

kit::Value MyUserDefault::getLoginTime() const
{
    return read(user, Setting::LoginTime);
}

// One of the three Bool keys, with "isRegistRemotion" and "IsOpenApp".
void MyUserDefault::setLogined(bool logined)
{
    write(user, Setting::Logined, logined);
}

kit::Value MyUserDefault::getLogined() const
{
    return read(user, Setting::Logined);
}

// AppUseTime is the table's only Double key, so fractions of a second are kept here alone.
void MyUserDefault::setAppUseTime(double seconds)
{
    write(user, Setting::AppUseTime, seconds);
}

kit::Value MyUserDefault::getAppUseTime() const
{
    return read(user, Setting::AppUseTime);
}

void MyUserDefault::setNetWork(int networkType)
{
    write(user, Setting::NetWork, networkType);
}

kit::Value MyUserDefault::getNetWork() const
{
    return read(user, Setting::NetWork);
}

// Stored under "UserIconUrl" and read back as text by getUserIconUrl, as the nickname is.
void MyUserDefault::setUserIconUrlStr(const kit::Value& address)
{
    write(user, Setting::UserIconUrl, address);
}

std::string MyUserDefault::getUserIconUrl() const
{
    return textOrEmpty(read(user, Setting::UserIconUrl));
}

void MyUserDefault::setUserInvcode(const kit::Value& code)
{
    write(user, Setting::UserInvcode, code);
}

kit::Value MyUserDefault::getUserInvcode() const
{
    return read(user, Setting::UserInvcode);
}

// A Value key: the time keeps the type it was given, unlike LoginTime, which is converted to an
// integer.
void MyUserDefault::setSignFreshTime(const kit::Value& seconds)
{
    write(user, Setting::SignFreshTime, seconds);
}

kit::Value MyUserDefault::getSignFreshTime() const
{
    return read(user, Setting::SignFreshTime);
}

void MyUserDefault::setViewFreshTime(const kit::Value& seconds)
{
    write(user, Setting::ViewFreshTime, seconds);
}

kit::Value MyUserDefault::getViewFreshTime() const
{
    return read(user, Setting::ViewFreshTime);
}

void MyUserDefault::setUserDeviceToken(const kit::Value& token)
{
    write(user, Setting::UserDeviceToken, token);
}

kit::Value MyUserDefault::getUserDeviceToken() const
{
    return read(user, Setting::UserDeviceToken);
}

void MyUserDefault::setIsRegistRemotion(bool registered)
{
    write(user, Setting::IsRegistRemotion, registered);
}

kit::Value MyUserDefault::getIsRegistRemotion() const
{
    return read(user, Setting::IsRegistRemotion);
}

void MyUserDefault::setUserMd5DeveiceToken(const kit::Value& digest)
{
    write(user, Setting::UserMd5DeveiceToken, digest);
}

kit::Value MyUserDefault::getUserMd5DeveiceToken() const
{
    return read(user, Setting::UserMd5DeveiceToken);
}

void MyUserDefault::setBDUserPushId(const kit::Value& userId)
{
    write(user, Setting::BDUserPushId, userId);
}

kit::Value MyUserDefault::getBDUserPushId() const
{
    return read(user, Setting::BDUserPushId);
}

void MyUserDefault::setUserQNum(const kit::Value& number)
{
    write(user, Setting::UserQNum, number);
}

kit::Value MyUserDefault::getUserQNum() const
{
    return read(user, Setting::UserQNum);
}

void MyUserDefault::setUserZFB(const kit::Value& account)
{
    write(user, Setting::UserZFB, account);
}

kit::Value MyUserDefault::getUserZFB() const
{
    return read(user, Setting::UserZFB);
}

void MyUserDefault::setUserCFT(const kit::Value& account)
{
    write(user, Setting::UserCFT, account);
}

kit::Value MyUserDefault::getUserCFT() const
{
    return read(user, Setting::UserCFT);
}

void MyUserDefault::setUserPhoneNum(const kit::Value& number)
{
    write(user, Setting::UserPhoneNum, number);
}

kit::Value MyUserDefault::getUserPhoneNum() const
{
    return read(user, Setting::UserPhoneNum);
}

void MyUserDefault::setUserPic(const kit::Value& picture)
{
    write(user, Setting::UserPic, picture);
}

kit::Value MyUserDefault::getUserPic() const
{
    return read(user, Setting::UserPic);
}

// Integer key, like the invite and message counts that follow.
void MyUserDefault::setUserLog(int count)
{
    write(user, Setting::UserLog, count);
}

kit::Value MyUserDefault::getUserLog() const
{
    return read(user, Setting::UserLog);
}

void MyUserDefault::setUserInviteCount(int count)
{
    write(user, Setting::UserInviteCount, count);
}

kit::Value MyUserDefault::getUserInviteCount() const
{
    return read(user, Setting::UserInviteCount);
}

void MyUserDefault::setUserMsgNum(int count)
{
    write(user, Setting::UserMsgNum, count);
}

kit::Value MyUserDefault::getUserMsgNum() const
{
    return read(user, Setting::UserMsgNum);
}

void MyUserDefault::setUserAskStr(const kit::Value& question)
{
    write(user, Setting::UserAskStr, question);
}

kit::Value MyUserDefault::getuserAskStr() const
{
    return read(user, Setting::UserAskStr);
}

void MyUserDefault::setIsHavePullShowPosts(const kit::Value& loaded)
{
    write(user, Setting::IsHavePullShowPosts, loaded);
}

kit::Value MyUserDefault::getIsHavePullShowPosts() const
{
    return read(user, Setting::IsHavePullShowPosts);
}

void MyUserDefault::setIsHavePullMyPosts(const kit::Value& loaded)
{
    write(user, Setting::IsHavePullMyPosts, loaded);
}

kit::Value MyUserDefault::getIsHavePullMyPosts() const
{
    return read(user, Setting::IsHavePullMyPosts);
}

// Stored under "YaoYiYao", without the "Date" of the setting's name.
void MyUserDefault::setYaoYiYaoDateStr(const kit::Value& date)
{
    write(user, Setting::YaoYiYaoDate, date);
}

kit::Value MyUserDefault::getYaoYiYaoDateStr() const
{
    return read(user, Setting::YaoYiYaoDate);
}

// A Value key, so a whole list or dictionary of comments can be kept under one key.
void MyUserDefault::setPinLunLocationData(const kit::Value& comments)
{
    write(user, Setting::PinLunLocationData, comments);
}

kit::Value MyUserDefault::getPinLunLocationData() const
{
    return read(user, Setting::PinLunLocationData);
}

void MyUserDefault::setAppStoreAdress(const kit::Value& address)
{
    write(user, Setting::AppStoreAdress, address);
}

kit::Value MyUserDefault::getAppStoreAdress() const
{
    return read(user, Setting::AppStoreAdress);
}

void MyUserDefault::setActiveCenterDutyShow(const kit::Value& flag)
{
    write(user, Setting::ActiveCenterDutyShow, flag);
}

kit::Value MyUserDefault::getActiveCenterDutyShow() const
{
    return read(user, Setting::ActiveCenterDutyShow);
}

void MyUserDefault::setShaiDanCenterDutyShow(const kit::Value& flag)
{
    write(user, Setting::ShaiDanCenterDutyShow, flag);
}

kit::Value MyUserDefault::getShaiDanCenterDutyShow() const
{
    return read(user, Setting::ShaiDanCenterDutyShow);
}

void MyUserDefault::setShareCenterDutyShow(const kit::Value& flag)
{
    write(user, Setting::ShareCenterDutyShow, flag);
}

kit::Value MyUserDefault::getShareCenterDutyShow() const
{
    return read(user, Setting::ShareCenterDutyShow);
}

void MyUserDefault::setShowPostsComment(const kit::Value& comment)
{
    write(user, Setting::ShowPostsComment, comment);
}

kit::Value MyUserDefault::getShowPostsComment() const
{
    return read(user, Setting::ShowPostsComment);
}

// Stored under "PostType".
void MyUserDefault::setShowPostsType(const kit::Value& type)
{
    write(user, Setting::ShowPostsType, type);
}

kit::Value MyUserDefault::getShowPostsType() const
{
    return read(user, Setting::ShowPostsType);
}

// Integer key "daTingRefreshTime"; the reward list's refresh time below works the same way.
void MyUserDefault::setDaTingRefreshTime(long long seconds)
{
    write(user, Setting::DaTingRefreshTime, seconds);
}

kit::Value MyUserDefault::getDaTingRefreshTime() const
{
    return read(user, Setting::DaTingRefreshTime);
}

void MyUserDefault::setRewordRefreshTime(long long seconds)
{
    write(user, Setting::RewordRefreshTime, seconds);
}

kit::Value MyUserDefault::getRewordRefreshTime() const
{
    return read(user, Setting::RewordRefreshTime);
}

void MyUserDefault::setIsShowDutyView(int shown)
{
    write(user, Setting::IsShowDutyView, shown);
}

kit::Value MyUserDefault::getIsShowDutyView() const
{
    return read(user, Setting::IsShowDutyView);
}

// Stored under "IsNeedReload" as an integer.
void MyUserDefault::setIsNeedReloadRV(int needed)
{
    write(user, Setting::IsNeedReloadRV, needed);
}

kit::Value MyUserDefault::getIsNeedReloadRV() const
{
    return read(user, Setting::IsNeedReloadRV);
}

// A Value key, although IsShowDutyView next to it is an Integer key; each reads back in its own
// kind.
void MyUserDefault::setIsNeedDutyView(const kit::Value& value)
{
    write(user, Setting::IsNeedDutyView, value);
}

kit::Value MyUserDefault::getIsNeedDutyView() const
{
    return read(user, Setting::IsNeedDutyView);
}

void MyUserDefault::setIsNeedActivityView(const kit::Value& value)
{
    write(user, Setting::IsNeedActivityView, value);
}

kit::Value MyUserDefault::getIsNeedActivityView() const
{
    return read(user, Setting::IsNeedActivityView);
}

void MyUserDefault::setIsOpenApp(bool open)
{
    write(user, Setting::IsOpenApp, open);
}

// The only getter that converts to bool; the others hand back the stored Value or text.
bool MyUserDefault::getIsOpenApp() const
{
    return read(user, Setting::IsOpenApp).boolValue();
}

void MyUserDefault::setAppSchemes(const kit::Value& schemes)
{
    write(user, Setting::AppSchemes, schemes);
}

kit::Value MyUserDefault::getAppSchemes() const
{
    return read(user, Setting::AppSchemes);
}

// The app id comes first and the scheme second, the opposite of setAppSchemesTime. Scheme "abc"
// gives the key "APPID_abc".
void MyUserDefault::setAppSchemesAppId(const kit::Value& appId, const std::string& schemes)
{
    write(user, Setting::AppSchemesAppId, appId, schemes);
}

// Reads the same "APPID_<scheme>" key that setAppSchemesAppId writes.
kit::Value MyUserDefault::getAppAppIdWithSchemes(const std::string& schemes) const
{
    return read(user, Setting::AppSchemesAppId, schemes);
}

// The scheme comes first here; scheme "abc" gives the key "APP_abc".
void MyUserDefault::setAppSchemesTime(const std::string& schemes, const kit::Value& seconds)
{
    write(user, Setting::AppSchemesTime, seconds, schemes);
}

kit::Value MyUserDefault::getAppSchemesTime(const std::string& schemes) const
{
    return read(user, Setting::AppSchemesTime, schemes);
}

// Integer key; scheme "abc" gives "APPabc_Status".
void MyUserDefault::setAppSchemesStatus(int status, const std::string& schemes)
{
    write(user, Setting::AppSchemesStatus, status, schemes);
}

kit::Value MyUserDefault::getAppSchemesStatus(const std::string& schemes) const
{
    return read(user, Setting::AppSchemesStatus, schemes);
}

void MyUserDefault::setUserLocking(int locking)
{
    write(user, Setting::UserLocking, locking);
}

kit::Value MyUserDefault::getUserLocking() const
{
    return read(user, Setting::UserLocking);
}

// A Value key: the token is kept as it was given.
void MyUserDefault::setToken(const kit::Value& token)
{
    write(user, Setting::Token, token);
}

kit::Value MyUserDefault::getToken() const
{
    return read(user, Setting::Token);
}

// Integer key "Did".
void MyUserDefault::setDid(int did)
{
    write(user, Setting::Did, did);
}

kit::Value MyUserDefault::getDid() const
{
    return read(user, Setting::Did);
}

void MyUserDefault::setRewardContent(const kit::Value& content)
{
    write(user, Setting::RewardContent, content);
}

kit::Value MyUserDefault::getRewardContent() const
{
    return read(user, Setting::RewardContent);
}

// The id is the time's "%@" text: a time of 1400 gives "replyContent1400", and a missing time
// gives "replyContent(null)", one key shared by every such call.
void MyUserDefault::setReplyContent(const kit::Value& content, const kit::Value& time)
{
    write(user, Setting::ReplyContent, content, time.description());
}

kit::Value MyUserDefault::getReplyContent(const kit::Value& time) const
{
    return read(user, Setting::ReplyContent, time.description());
}

// A reply draft is kept per topic, cell tag and index, joined as topicReplyId shows.
void MyUserDefault::setTopIdReplyContent(const kit::Value& content, int topicId, int addedReplyCellTag, int indexNum)
{
    write(user, Setting::TopIdReplyContent, content, topicReplyId(topicId, addedReplyCellTag, indexNum));
}

kit::Value MyUserDefault::getTopIdReplyContent(int topicId, int addedReplyCellTag, int indexNum) const
{
    return read(user, Setting::TopIdReplyContent, topicReplyId(topicId, addedReplyCellTag, indexNum));
}

// topicType 2 gives the key "UserTopicText2".
void MyUserDefault::setUserTopicText(const kit::Value& text, int topicType)
{
    write(user, Setting::UserTopicText, text, std::to_string(topicType));
}

kit::Value MyUserDefault::getUserTopicText(int topicType) const
{
    return read(user, Setting::UserTopicText, std::to_string(topicType));
}

// Integer key "lasttime".
void MyUserDefault::setLasttime(int time)
{
    write(user, Setting::Lasttime, time);
}

kit::Value MyUserDefault::getLasttime() const
{
    return read(user, Setting::Lasttime);
}

void MyUserDefault::setTopicReplyNumber(int number)
{
    write(user, Setting::TopicReplyNumber, number);
}

kit::Value MyUserDefault::getTopicReplyNumber() const
{
    return read(user, Setting::TopicReplyNumber);
}

void MyUserDefault::setMyCommentNumber(int number)
{
    write(user, Setting::MyCommentNumber, number);
}

kit::Value MyUserDefault::getMyCommentNumber() const
{
    return read(user, Setting::MyCommentNumber);
}

// The count comes first, then the topic id; tid 17 gives the key "RMTID_17".
void MyUserDefault::setOldReplyNum(int number, int tid)
{
    write(user, Setting::OldReplyNum, number, std::to_string(tid));
}

kit::Value MyUserDefault::getOldReplyNum(int tid) const
{
    return read(user, Setting::OldReplyNum, std::to_string(tid));
}

// A Value key, unlike the task hall's refresh time, which is an Integer key.
void MyUserDefault::setHotTopicRefreshTime(const kit::Value& time)
{
    write(user, Setting::HotTopicRefreshTime, time);
}

kit::Value MyUserDefault::getHotTopicRefreshTime() const
{
    return read(user, Setting::HotTopicRefreshTime);
}

void MyUserDefault::setNewestTopicRefreshTime(const kit::Value& time)
{
    write(user, Setting::NewestTopicRefreshTime, time);
}

kit::Value MyUserDefault::getNewestTopicRefreshTime() const
{
    return read(user, Setting::NewestTopicRefreshTime);
}

// A Value key, read back as stored by the getter below.
void MyUserDefault::setUserSubmitOpinionText(const kit::Value& text)
{
    write(user, Setting::UserSubmitOpinionText, text);
}

kit::Value MyUserDefault::getUserSubmitOpinionText() const
{
    return read(user, Setting::UserSubmitOpinionText);
}

// Stored under "UserSortedPhoto" as a Value, so any type the caller passes is kept as it is.
void MyUserDefault::setUserSortedPhoto(const kit::Value& photo)
{
    write(user, Setting::UserSortedPhoto, photo);
}

kit::Value MyUserDefault::getUserSortedPhoto() const
{
    return read(user, Setting::UserSortedPhoto);
}
