/*
 * Tests MyUserDefault, the typed accessors over a kit::UserDefaults store kept in a file in a
 * temporary directory. Setters write under fixed keys, some formed from an id, in the kind given
 * by the key's entry in MyUserDefault::storedKeys(), and getters read them back. afterRestart
 * synchronises the store and opens a second one over the same file, so values are checked as a
 * later run finds them. The tests cover an empty store, each key's kept kind, removal on null or
 * an absent Value, text conversions, keys also written straight into the store, and the shared
 * instance made from several threads.
 */
#include "Base/MyUserDefault.h"
#include "Testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using kit::Value;

Value json(const char* text)
{
    // Dereferences the parse result without a check, so it only takes the literal, valid JSON
    // written in this file.
    return *Value::parseJson(text);
}

// The kind a value given to a key of `stored` kind is kept as.
Value::Kind storedKindOf(MyUserDefault::StoredKind stored, const Value& given)
{
    // Integer, Bool and Double keys convert what they are given, while a Value key keeps the given
    // value's own kind, so a text stays a text.
    switch (stored) {
    case MyUserDefault::StoredKind::Integer:
        return Value::Kind::Integer;
    case MyUserDefault::StoredKind::Bool:
        return Value::Kind::Bool;
    case MyUserDefault::StoredKind::Double:
        return Value::Kind::Double;
    case MyUserDefault::StoredKind::Value:
        return given.kind();
    }
    // Reached only for a StoredKind outside the four cases above.
    return Value::Kind::Nothing;
}

// A key of the table with its "{}" replaced by `id`.
std::string formedKey(std::string_view name, std::string_view id)
{
    std::string key(name);
    // Only the first "{}" is replaced: "APP{}_Status" with "abc" gives "APPabc_Status", and a name
    // without one is returned unchanged.
    if (const std::size_t slot = key.find("{}"); slot != std::string::npos)
        key.replace(slot, 2, id);
    return key;
}

class MyUserDefaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh file, so no setting carries over from one test to the next.
        file = directory / kit::UserDefaults::kFileName;
        store = kit::UserDefaults::create(file);
    }

    void TearDown() override
    {
        store.reset(); // it writes what is left when it goes
    }

    // The settings as the next run of the application finds them.
    std::shared_ptr<kit::UserDefaults> afterRestart()
    {
        // Writes pending values first, so the second store reads everything set so far; the first
        // store stays open alongside it.
        store->synchronize();
        return kit::UserDefaults::create(file);
    }

    kit::TemporaryDirectory temporary{"myuserdefault-test"};
    // Initialised from temporary, so it must stay declared after it.
    const std::filesystem::path directory = temporary.path();
    std::filesystem::path file;
    std::shared_ptr<kit::UserDefaults> store;
};

TEST_F(MyUserDefaultTest, AFreshInstallationGivesEmptyTextsAndNo)
{
    MyUserDefault settings(*store);
    // An empty store gives "" for the texts, false for the flags and Nothing for the Value
    // getters, and Nothing reads as 0.
    EXPECT_EQ(settings.getUserNickname(), "");
    EXPECT_EQ(settings.getUserIconUrl(), "");
    EXPECT_FALSE(settings.getIsOpenApp());
    EXPECT_TRUE(settings.getSid().isNothing());
    EXPECT_TRUE(settings.getUpdate().isNothing());
    EXPECT_EQ(settings.getUserBeanNum().intValue(), 0);
}

TEST_F(MyUserDefaultTest, UpdateIsOnlyEverADictionary)
{
    MyUserDefault settings(*store);
    settings.setUpdate(json(R"({"Type":1,"Ver":"2.0","Apk":"http://example.com/a"})"));
    EXPECT_EQ(settings.getUpdate()["Ver"], Value("2.0"));

    // A non-dictionary is still stored as given, but the getter hides it and returns Nothing.
    settings.setUpdate(Value("not a dictionary"));
    EXPECT_TRUE(settings.getUpdate().isNothing());
    EXPECT_EQ(store->objectForKey("Update"), Value("not a dictionary"));

    settings.setUpdate(json(R"({"Type":0})"));
    // An absent Value removes the key, so the next run finds no Update at all.
    settings.setUpdate(Value());
    EXPECT_TRUE(settings.getUpdate().isNothing());
    EXPECT_TRUE(afterRestart()->objectForKey("Update").isNothing());
}

TEST_F(MyUserDefaultTest, SettersStoreTheKindTheirValueHasUnderTheExactKey)
{
    MyUserDefault settings(*store);
    // The setters take plain C++ values, and the id is built into the key: "abc" gives
    // "APPabc_Status".
    settings.setAppSchemesStatus(2, "abc");
    // The integer 12 is kept as the Double 12.0 under AppUseTime.
    settings.setAppUseTime(12);
    settings.setLoginTime(4102444800LL); // 2100-01-01, beyond 32-bit seconds
    settings.setUserBeanNum(300);
    settings.setLogined(true);
    settings.setIsOpenApp(true);
    settings.setAppSchemesAppId("12345", "abc");
    settings.setAppSchemesTime("abc", 29);
    settings.setUserPic(kit::Bytes {0x89, 'P', 'N', 'G'});
    settings.setUserAskStr(json(R"({"Content":"什么时候到账？","Time":"10:00"})"));
    settings.setShowPostsComment("an unsent reply");
    settings.setShowPostsType(3);
    settings.setReplyContent("draft", Value(17));
    // The three numbers are joined as digits in the key: 1, 2 and 3 give "topicId123".
    settings.setTopIdReplyContent("draft", 1, 2, 3);
    settings.setUserTopicText("topic", 4);
    // The number comes first and the id second, so 9 is stored under "RMTID_77".
    settings.setOldReplyNum(9, 77);

    struct Case {
        const char* key;
        Value::Kind kind;
        const char* jsonText;
    };
    const std::vector<Case> cases = {
        {"APPabc_Status", Value::Kind::Integer, "2"},
        {"AppUseTime", Value::Kind::Double, "12.0"},
        {"LoginTime", Value::Kind::Integer, "4102444800"},
        {"userBeanNum", Value::Kind::Integer, "300"},
        {"Logined", Value::Kind::Bool, "true"},
        {"IsOpenApp", Value::Kind::Bool, "true"},
        {"APPID_abc", Value::Kind::Text, R"("12345")"},
        {"APP_abc", Value::Kind::Integer, "29"},
        {"userPic", Value::Kind::Data, nullptr},
        {"UserAskStr", Value::Kind::Dictionary, R"({"Content":"什么时候到账？","Time":"10:00"})"},
        {"ShowPostsComment", Value::Kind::Text, R"("an unsent reply")"},
        {"PostType", Value::Kind::Integer, "3"},
        {"replyContent17", Value::Kind::Text, R"("draft")"},
        {"topicId123", Value::Kind::Text, R"("draft")"},
        {"UserTopicText4", Value::Kind::Text, R"("topic")"},
        {"RMTID_77", Value::Kind::Integer, "9"},
    };
    auto reloaded = afterRestart();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.key);
        Value stored = reloaded->objectForKey(row.key);
        EXPECT_EQ(stored.kind(), row.kind);
        // Data has no JSON text to compare, so the userPic row checks only its kind.
        if (row.jsonText) {
            EXPECT_EQ(stored.jsonText(), row.jsonText);
        }
    }

    // A MyUserDefault over the reloaded store reads the same values back through the getters.
    MyUserDefault later(*reloaded);
    EXPECT_EQ(later.getLoginTime().longLongValue(), 4102444800LL);
    EXPECT_EQ(later.getAppSchemesStatus("abc").intValue(), 2);
    EXPECT_EQ(later.getAppUseTime().doubleValue(), 12.0);
    EXPECT_TRUE(later.getIsOpenApp());
    EXPECT_EQ(later.getUserPic().dataValue(), (kit::Bytes {0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(later.getuserAskStr()["Time"], Value("10:00"));
    EXPECT_EQ(later.getAppAppIdWithSchemes("abc"), Value("12345"));
    EXPECT_EQ(later.getAppSchemesTime("abc"), Value(29));
    EXPECT_EQ(later.getReplyContent(Value(17)), Value("draft"));
    EXPECT_EQ(later.getTopIdReplyContent(1, 2, 3), Value("draft"));
    EXPECT_EQ(later.getOldReplyNum(77), Value(9));
}

TEST_F(MyUserDefaultTest, EveryKeyOfTheTableKeepsItsValueAndKindAcrossARestart)
{
    // One row per key of the table: a value of the key's kind, stored
    // through its setter and read back through its getter. Every row leaves
    // its own key in the file and the rows' values differ (the bools aside),
    // so two accessors reaching one key would show. Keys that
    // keep the Value they are given get texts, dictionaries, lists or data,
    // which no conversion to a number or a bool keeps, so a key marked with
    // the wrong kind in the table shows too.
    struct Case {
        const char* key;
        // Filled into the key's "{}" by formedKey; it is empty for keys without one.
        const char* id;
        // Given to the setter and expected back unchanged from the getter, kind included.
        Value value;
        std::function<void(MyUserDefault&, const Value&)> set;
        std::function<Value(const MyUserDefault&)> get;
    };
    const std::vector<Case> cases = {
        {"UserNickname", "", Value("小明"),
         [](MyUserDefault& s, const Value& v) { s.setUserNickname(v); },
         [](const MyUserDefault& s) { return Value(s.getUserNickname()); }},
        {"sid", "", Value("sid-7f3a"),
         [](MyUserDefault& s, const Value& v) { s.setSid(v); },
         [](const MyUserDefault& s) { return s.getSid(); }},
        {"Update", "", json(R"({"Type":1,"Ver":"2.0"})"),
         [](MyUserDefault& s, const Value& v) { s.setUpdate(v); },
         [](const MyUserDefault& s) { return s.getUpdate(); }},
        {"appVersion", "", Value("1.3.2"),
         [](MyUserDefault& s, const Value& v) { s.setAppVersion(v); },
         [](const MyUserDefault& s) { return s.getAppVersion(); }},
        {"userBeanNum", "", Value(300),
         [](MyUserDefault& s, const Value& v) { s.setUserBeanNum(static_cast<long>(v.longLongValue())); },
         [](const MyUserDefault& s) { return s.getUserBeanNum(); }},
        {"UserSetNameGold", "", Value(5),
         [](MyUserDefault& s, const Value& v) { s.setUserSetNameGold(v.intValue()); },
         [](const MyUserDefault& s) { return s.getUserSetNameGold(); }},
        {"UserId", "", Value("10086"),
         [](MyUserDefault& s, const Value& v) { s.setUserId(v); },
         [](const MyUserDefault& s) { return s.getUserId(); }},
        {"JFQIsCheck", "", Value(1),
         [](MyUserDefault& s, const Value& v) { s.setJFQIsCheck(v.intValue()); },
         [](const MyUserDefault& s) { return s.getJFQIsCheck(); }},
        {"UserInviteGold", "", Value(7),
         [](MyUserDefault& s, const Value& v) { s.setInviteGold(v.intValue()); },
         [](const MyUserDefault& s) { return s.getInviteGold(); }},
        {"updateDelayTime", "", Value(8),
         [](MyUserDefault& s, const Value& v) { s.setUpdateDelayTime(v.intValue()); },
         [](const MyUserDefault& s) { return s.getUpdateDelayTime(); }},
        {"LoginTime", "", Value(4102444800LL),
         [](MyUserDefault& s, const Value& v) { s.setLoginTime(v.longLongValue()); },
         [](const MyUserDefault& s) { return s.getLoginTime(); }},
        {"Logined", "", Value(true),
         [](MyUserDefault& s, const Value& v) { s.setLogined(v.boolValue()); },
         [](const MyUserDefault& s) { return s.getLogined(); }},
        {"AppUseTime", "", Value(12.5),
         [](MyUserDefault& s, const Value& v) { s.setAppUseTime(v.doubleValue()); },
         [](const MyUserDefault& s) { return s.getAppUseTime(); }},
        {"NetWork", "", Value(2),
         [](MyUserDefault& s, const Value& v) { s.setNetWork(v.intValue()); },
         [](const MyUserDefault& s) { return s.getNetWork(); }},
        {"UserIconUrl", "", Value("http://example.com/a.png"),
         [](MyUserDefault& s, const Value& v) { s.setUserIconUrlStr(v); },
         [](const MyUserDefault& s) { return Value(s.getUserIconUrl()); }},
        {"UserInvcode", "", Value("K9X2"),
         [](MyUserDefault& s, const Value& v) { s.setUserInvcode(v); },
         [](const MyUserDefault& s) { return s.getUserInvcode(); }},
        {"SignFreshTime", "", Value("1700000001"),
         [](MyUserDefault& s, const Value& v) { s.setSignFreshTime(v); },
         [](const MyUserDefault& s) { return s.getSignFreshTime(); }},
        {"ViewFreshTime", "", Value("1700000002"),
         [](MyUserDefault& s, const Value& v) { s.setViewFreshTime(v); },
         [](const MyUserDefault& s) { return s.getViewFreshTime(); }},
        {"userDeviceToken", "", Value("device-token"),
         [](MyUserDefault& s, const Value& v) { s.setUserDeviceToken(v); },
         [](const MyUserDefault& s) { return s.getUserDeviceToken(); }},
        {"isRegistRemotion", "", Value(true),
         [](MyUserDefault& s, const Value& v) { s.setIsRegistRemotion(v.boolValue()); },
         [](const MyUserDefault& s) { return s.getIsRegistRemotion(); }},
        {"UserMd5DeveiceToken", "", Value("token-digest"),
         [](MyUserDefault& s, const Value& v) { s.setUserMd5DeveiceToken(v); },
         [](const MyUserDefault& s) { return s.getUserMd5DeveiceToken(); }},
        {"BDUserPushId", "", Value("push-user"),
         [](MyUserDefault& s, const Value& v) { s.setBDUserPushId(v); },
         [](const MyUserDefault& s) { return s.getBDUserPushId(); }},
        {"userQNum", "", Value("10001"),
         [](MyUserDefault& s, const Value& v) { s.setUserQNum(v); },
         [](const MyUserDefault& s) { return s.getUserQNum(); }},
        {"userZFB", "", Value("a@example.com"),
         [](MyUserDefault& s, const Value& v) { s.setUserZFB(v); },
         [](const MyUserDefault& s) { return s.getUserZFB(); }},
        {"userCFT", "", Value("cft-account"),
         [](MyUserDefault& s, const Value& v) { s.setUserCFT(v); },
         [](const MyUserDefault& s) { return s.getUserCFT(); }},
        {"userPhoneNum", "", Value("13800000000"),
         [](MyUserDefault& s, const Value& v) { s.setUserPhoneNum(v); },
         [](const MyUserDefault& s) { return s.getUserPhoneNum(); }},
        {"userPic", "", Value(kit::Bytes {0x89, 'P', 'N', 'G'}),
         [](MyUserDefault& s, const Value& v) { s.setUserPic(v); },
         [](const MyUserDefault& s) { return s.getUserPic(); }},
        {"UserLog", "", Value(9),
         [](MyUserDefault& s, const Value& v) { s.setUserLog(v.intValue()); },
         [](const MyUserDefault& s) { return s.getUserLog(); }},
        {"userInviteCount", "", Value(10),
         [](MyUserDefault& s, const Value& v) { s.setUserInviteCount(v.intValue()); },
         [](const MyUserDefault& s) { return s.getUserInviteCount(); }},
        {"userMsgNum", "", Value(11),
         [](MyUserDefault& s, const Value& v) { s.setUserMsgNum(v.intValue()); },
         [](const MyUserDefault& s) { return s.getUserMsgNum(); }},
        {"UserAskStr", "", json(R"({"Content":"什么时候到账？","Time":"10:00"})"),
         [](MyUserDefault& s, const Value& v) { s.setUserAskStr(v); },
         [](const MyUserDefault& s) { return s.getuserAskStr(); }},
        {"IsHavePullShowPosts", "", Value("1"),
         [](MyUserDefault& s, const Value& v) { s.setIsHavePullShowPosts(v); },
         [](const MyUserDefault& s) { return s.getIsHavePullShowPosts(); }},
        {"IsHavePullMyPosts", "", Value("0"),
         [](MyUserDefault& s, const Value& v) { s.setIsHavePullMyPosts(v); },
         [](const MyUserDefault& s) { return s.getIsHavePullMyPosts(); }},
        {"YaoYiYao", "", Value("2026-12-14"),
         [](MyUserDefault& s, const Value& v) { s.setYaoYiYaoDateStr(v); },
         [](const MyUserDefault& s) { return s.getYaoYiYaoDateStr(); }},
        {"PinLunLocationData", "", json(R"([{"Tid":5,"Content":"好"}])"),
         [](MyUserDefault& s, const Value& v) { s.setPinLunLocationData(v); },
         [](const MyUserDefault& s) { return s.getPinLunLocationData(); }},
        {"AppStoreAdress", "", Value("https://example.com/app"),
         [](MyUserDefault& s, const Value& v) { s.setAppStoreAdress(v); },
         [](const MyUserDefault& s) { return s.getAppStoreAdress(); }},
        {"ActiveCenterDutyShow", "", Value("12"),
         [](MyUserDefault& s, const Value& v) { s.setActiveCenterDutyShow(v); },
         [](const MyUserDefault& s) { return s.getActiveCenterDutyShow(); }},
        {"ShaiDanCenterDutyShow", "", Value("13"),
         [](MyUserDefault& s, const Value& v) { s.setShaiDanCenterDutyShow(v); },
         [](const MyUserDefault& s) { return s.getShaiDanCenterDutyShow(); }},
        {"ShareCenterDutyShow", "", Value("14"),
         [](MyUserDefault& s, const Value& v) { s.setShareCenterDutyShow(v); },
         [](const MyUserDefault& s) { return s.getShareCenterDutyShow(); }},
        {"ShowPostsComment", "", Value("an unsent reply"),
         [](MyUserDefault& s, const Value& v) { s.setShowPostsComment(v); },
         [](const MyUserDefault& s) { return s.getShowPostsComment(); }},
        {"PostType", "", Value("3"),
         [](MyUserDefault& s, const Value& v) { s.setShowPostsType(v); },
         [](const MyUserDefault& s) { return s.getShowPostsType(); }},
        {"daTingRefreshTime", "", Value(1700000003),
         [](MyUserDefault& s, const Value& v) { s.setDaTingRefreshTime(v.longLongValue()); },
         [](const MyUserDefault& s) { return s.getDaTingRefreshTime(); }},
        {"rewordRefreshTime", "", Value(1700000004),
         [](MyUserDefault& s, const Value& v) { s.setRewordRefreshTime(v.longLongValue()); },
         [](const MyUserDefault& s) { return s.getRewordRefreshTime(); }},
        {"IsShowDutyView", "", Value(15),
         [](MyUserDefault& s, const Value& v) { s.setIsShowDutyView(v.intValue()); },
         [](const MyUserDefault& s) { return s.getIsShowDutyView(); }},
        {"IsNeedReload", "", Value(16),
         [](MyUserDefault& s, const Value& v) { s.setIsNeedReloadRV(v.intValue()); },
         [](const MyUserDefault& s) { return s.getIsNeedReloadRV(); }},
        {"IsNeedDutyView", "", Value("17"),
         [](MyUserDefault& s, const Value& v) { s.setIsNeedDutyView(v); },
         [](const MyUserDefault& s) { return s.getIsNeedDutyView(); }},
        {"IsNeedActivityView", "", Value("18"),
         [](MyUserDefault& s, const Value& v) { s.setIsNeedActivityView(v); },
         [](const MyUserDefault& s) { return s.getIsNeedActivityView(); }},
        {"IsOpenApp", "", Value(true),
         [](MyUserDefault& s, const Value& v) { s.setIsOpenApp(v.boolValue()); },
         [](const MyUserDefault& s) { return Value(s.getIsOpenApp()); }},
        {"APP_SCHEMES", "", Value("marvikgame"),
         [](MyUserDefault& s, const Value& v) { s.setAppSchemes(v); },
         [](const MyUserDefault& s) { return s.getAppSchemes(); }},
        {"APPID_{}", "abc", Value("12345"),
         [](MyUserDefault& s, const Value& v) { s.setAppSchemesAppId(v, "abc"); },
         [](const MyUserDefault& s) { return s.getAppAppIdWithSchemes("abc"); }},
        {"APP_{}", "abc", Value("29"),
         [](MyUserDefault& s, const Value& v) { s.setAppSchemesTime("abc", v); },
         [](const MyUserDefault& s) { return s.getAppSchemesTime("abc"); }},
        {"APP{}_Status", "abc", Value(25),
         [](MyUserDefault& s, const Value& v) { s.setAppSchemesStatus(v.intValue(), "abc"); },
         [](const MyUserDefault& s) { return s.getAppSchemesStatus("abc"); }},
        {"UserLocking", "", Value(19),
         [](MyUserDefault& s, const Value& v) { s.setUserLocking(v.intValue()); },
         [](const MyUserDefault& s) { return s.getUserLocking(); }},
        {"token", "", Value("old-token"),
         [](MyUserDefault& s, const Value& v) { s.setToken(v); },
         [](const MyUserDefault& s) { return s.getToken(); }},
        {"Did", "", Value(20),
         [](MyUserDefault& s, const Value& v) { s.setDid(v.intValue()); },
         [](const MyUserDefault& s) { return s.getDid(); }},
        {"RewardContent", "", Value("reward draft"),
         [](MyUserDefault& s, const Value& v) { s.setRewardContent(v); },
         [](const MyUserDefault& s) { return s.getRewardContent(); }},
        {"replyContent{}", "17", Value("reply draft"),
         [](MyUserDefault& s, const Value& v) { s.setReplyContent(v, Value(17)); },
         [](const MyUserDefault& s) { return s.getReplyContent(Value(17)); }},
        {"topicId{}", "123", Value("topic reply draft"),
         [](MyUserDefault& s, const Value& v) { s.setTopIdReplyContent(v, 1, 2, 3); },
         [](const MyUserDefault& s) { return s.getTopIdReplyContent(1, 2, 3); }},
        {"UserTopicText{}", "4", Value("topic text"),
         [](MyUserDefault& s, const Value& v) { s.setUserTopicText(v, 4); },
         [](const MyUserDefault& s) { return s.getUserTopicText(4); }},
        {"lasttime", "", Value(21),
         [](MyUserDefault& s, const Value& v) { s.setLasttime(v.intValue()); },
         [](const MyUserDefault& s) { return s.getLasttime(); }},
        {"TopicReplyNumber", "", Value(22),
         [](MyUserDefault& s, const Value& v) { s.setTopicReplyNumber(v.intValue()); },
         [](const MyUserDefault& s) { return s.getTopicReplyNumber(); }},
        {"MyCommentNumber", "", Value(23),
         [](MyUserDefault& s, const Value& v) { s.setMyCommentNumber(v.intValue()); },
         [](const MyUserDefault& s) { return s.getMyCommentNumber(); }},
        {"RMTID_{}", "77", Value(24),
         [](MyUserDefault& s, const Value& v) { s.setOldReplyNum(v.intValue(), 77); },
         [](const MyUserDefault& s) { return s.getOldReplyNum(77); }},
        {"hotTopicRefreshTime", "", Value("2026-12-14 10:00"),
         [](MyUserDefault& s, const Value& v) { s.setHotTopicRefreshTime(v); },
         [](const MyUserDefault& s) { return s.getHotTopicRefreshTime(); }},
        {"newestTopicRefreshTime", "", Value("2026-12-14 11:00"),
         [](MyUserDefault& s, const Value& v) { s.setNewestTopicRefreshTime(v); },
         [](const MyUserDefault& s) { return s.getNewestTopicRefreshTime(); }},
        {"UserSubmitOpinionText", "", Value("an opinion"),
         [](MyUserDefault& s, const Value& v) { s.setUserSubmitOpinionText(v); },
         [](const MyUserDefault& s) { return s.getUserSubmitOpinionText(); }},
        {"UserSortedPhoto", "", Value(kit::Bytes {1, 2, 3}),
         [](MyUserDefault& s, const Value& v) { s.setUserSortedPhoto(v); },
         [](const MyUserDefault& s) { return s.getUserSortedPhoto(); }},
    };

    std::multiset<std::string_view> tableKeys;
    std::map<std::string_view, MyUserDefault::StoredKind> kindOf;
    // storedKeys() gives each key's name and kind; a multiset keeps a name that is listed twice
    // visible.
    for (const MyUserDefault::StoredKey& key : MyUserDefault::storedKeys()) {
        tableKeys.insert(key.name);
        kindOf[key.name] = key.kind;
    }
    std::multiset<std::string_view> rowKeys;
    for (const Case& row : cases)
        rowKeys.insert(row.key);
    // Rows and table must name the same keys the same number of times, so a key added to only one
    // of them stops the test here.
    ASSERT_EQ(rowKeys, tableKeys);

    MyUserDefault settings(*store);
    // All setters run on one store before the restart, so a setter that overwrote an earlier row's
    // key would show below.
    for (const Case& row : cases)
        row.set(settings, row.value);

    auto reloaded = afterRestart();
    // One entry per row: two setters writing the same formed key would leave fewer entries than
    // rows.
    EXPECT_EQ(reloaded->dictionaryRepresentation().size(), cases.size());
    MyUserDefault later(*reloaded);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.key);
        // The expected kind comes from the table, and both the stored kind and the getter's kind
        // are checked against it.
        const Value::Kind kind = storedKindOf(kindOf[row.key], row.value);
        EXPECT_EQ(reloaded->objectForKey(formedKey(row.key, row.id)).kind(), kind);
        const Value read = row.get(later);
        EXPECT_EQ(read.kind(), kind);
        // description() prints the value read back when it differs from the one given.
        EXPECT_EQ(read, row.value) << "read back: " << read.description();
    }
}

TEST_F(MyUserDefaultTest, NullOrNothingGivenToASetterRemovesTheKey)
{
    MyUserDefault settings(*store);
    using Setter = std::function<void(const Value&)>;
    struct Case {
        const char* key;
        Setter set;
    };
    const std::vector<Case> cases = {
        {"sid", [&](const Value& v) { settings.setSid(v); }},
        {"UserNickname", [&](const Value& v) { settings.setUserNickname(v); }},
        {"UserIconUrl", [&](const Value& v) { settings.setUserIconUrlStr(v); }},
        {"UserAskStr", [&](const Value& v) { settings.setUserAskStr(v); }},
        {"ShowPostsComment", [&](const Value& v) { settings.setShowPostsComment(v); }},
        {"IsNeedActivityView", [&](const Value& v) { settings.setIsNeedActivityView(v); }},
        {"APP_abc", [&](const Value& v) { settings.setAppSchemesTime("abc", v); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.key);
        // Sets a value first so the key is present before it is cleared.
        row.set(Value(1));
        ASSERT_FALSE(store->objectForKey(row.key).isNothing());
        // An explicit null removes the key rather than storing a null.
        row.set(Value::null());
        EXPECT_TRUE(store->objectForKey(row.key).isNothing());
        row.set(Value(1));
        // An absent Value removes the key too.
        row.set(Value());
        EXPECT_TRUE(store->objectForKey(row.key).isNothing());
    }
    // After removal the text getter gives "", and the number getters read 0.
    EXPECT_EQ(settings.getUserNickname(), "");
    EXPECT_EQ(settings.getIsNeedActivityView().intValue(), 0);
    EXPECT_EQ(settings.getAppSchemesTime("abc").intValue(), 0);
    // Every row's key is gone from the file, so no setter wrote anything under another key.
    EXPECT_TRUE(afterRestart()->dictionaryRepresentation().keys().empty());
}

TEST_F(MyUserDefaultTest, TextGettersGiveTheTextOrDigitsOrEmpty)
{
    MyUserDefault settings(*store);
    settings.setUserNickname("小明");
    settings.setUserIconUrlStr("http://example.com/a.png");
    EXPECT_EQ(settings.getUserNickname(), "小明");
    EXPECT_EQ(settings.getUserIconUrl(), "http://example.com/a.png");

    // A number given to a text key reads back as its digits.
    settings.setUserNickname(Value(12345));
    EXPECT_EQ(settings.getUserNickname(), "12345");
    // A dictionary has no text form, so the getter gives "".
    settings.setUserIconUrlStr(json(R"({"not":"an address"})"));
    EXPECT_EQ(settings.getUserIconUrl(), "");
}

TEST_F(MyUserDefaultTest, KeysThatFeaturesAlsoUseDirectlyAreSpelledAsTheyExpect)
{
    // Other parts of the application read and write these straight in the
    // store, so a changed spelling would silently split one setting in two.
    MyUserDefault settings(*store);
    // Written through the store's own typed setters, then read through MyUserDefault, so both
    // sides must spell each key the same way.
    store->setInteger(1, "JFQIsCheck");
    store->setDouble(90, "AppUseTime");
    store->setInteger(1700000000, "LoginTime");
    store->setObject("sid-1", "sid");
    EXPECT_EQ(settings.getJFQIsCheck(), Value(1));
    // The double 90 reads back as 90.0.
    EXPECT_EQ(settings.getAppUseTime(), Value(90.0));
    EXPECT_EQ(settings.getLoginTime(), Value(1700000000));
    EXPECT_EQ(settings.getSid(), Value("sid-1"));
}

TEST_F(MyUserDefaultTest, TheSharedStoreIsMadeOnceOverTheSharedSettings)
{
    // Points the shared kit store at this test's file, which the shared MyUserDefault and the last
    // check then use.
    kit::UserDefaults::resetStandard(file);
    // Sized before the threads start, so each thread writes only its own slot and nothing
    // reallocates.
    std::vector<MyUserDefault*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < seen.size(); ++index)
        threads.emplace_back([&seen, index] { seen[index] = &MyUserDefault::standardUserDefaults(); });
    // Joining before reading makes every thread's write visible here.
    for (std::thread& thread : threads)
        thread.join();
    for (MyUserDefault* instance : seen)
        EXPECT_EQ(instance, seen[0]);

    // The shared MyUserDefault writes into kit's shared store, as the next check shows.
    MyUserDefault::standardUserDefaults().setSid("shared");
    EXPECT_EQ(kit::UserDefaults::standardUserDefaults().stringForKey("sid"), "shared");
    kit::UserDefaults::standardUserDefaults().synchronize();
    // A fresh store over the file finds the value once the shared store has synchronised.
    EXPECT_EQ(kit::UserDefaults::create(file)->stringForKey("sid"), "shared");
}

}
