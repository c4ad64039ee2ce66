/*
 * Tests MyUserDefault over a kit::UserDefaults store kept in a file in a temporary directory.
 * SetUp creates the store. afterRestart synchronizes it and opens a second store on the same file,
 * so a test can check what a later run of the application would read. The tests cover an empty
 * store, the key and value kind each setter writes, removal by null or nothing, how text getters
 * convert values, keys that other code reads directly, and the one shared instance.
 */
#include "Application/MyUserDefault.h"
#include "Testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using kit::Value;

// Dereferences the parse result without a check, so it is fit only for literals known to parse.
Value json(const char* text)
{
    return *Value::parseJson(text);
}

class MyUserDefaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own file in a fresh temporary directory, so settings do not carry
        // over between tests.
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
        store->synchronize();
        return kit::UserDefaults::create(file);
    }

    // Declared before directory, which is initialised from it; members are initialised in
    // declaration order.
    kit::TemporaryDirectory temporary{"myuserdefault-test"};
    const std::filesystem::path directory = temporary.path();
    std::filesystem::path file;
    std::shared_ptr<kit::UserDefaults> store;
};

TEST_F(MyUserDefaultTest, AFreshInstallationGivesEmptyTextsAndNo)
{
    // Missing keys give empty text for the nickname and icon, but nothing for sid and Update, so
    // callers see both shapes.
    MyUserDefault settings(*store);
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

    // The raw store keeps the non-dictionary under Update, but the getter hides it by answering
    // nothing.
    settings.setUpdate(Value("not a dictionary"));
    EXPECT_TRUE(settings.getUpdate().isNothing());
    EXPECT_EQ(store->objectForKey("Update"), Value("not a dictionary"));

    settings.setUpdate(json(R"({"Type":0})"));
    // An empty Value removes the key, so even after a restart nothing is left.
    settings.setUpdate(Value());
    EXPECT_TRUE(settings.getUpdate().isNothing());
    EXPECT_TRUE(afterRestart()->objectForKey("Update").isNothing());
}

TEST_F(MyUserDefaultTest, SettersStoreTheKindTheirValueHasUnderTheExactKey)
{
    MyUserDefault settings(*store);
    settings.setAppSchemesStatus(2, "abc");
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
    settings.setTopIdReplyContent("draft", 1, 2, 3);
    settings.setUserTopicText("topic", 4);
    settings.setOldReplyNum(9, 77);

    struct Case {
        const char* key;
        Value::Kind kind;
        const char* jsonText;
    };
    // Composite keys join the setter's arguments: setOldReplyNum(9, 77) writes 9 under RMTID_77,
    // and setTopIdReplyContent("draft", 1, 2, 3) writes under topicId123. AppUseTime is given 12
    // but stored as a double, so it reads 12.0.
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
    // Checked after a reload, so the kinds are those that survive the file.
    auto reloaded = afterRestart();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.key);
        Value stored = reloaded->objectForKey(row.key);
        EXPECT_EQ(stored.kind(), row.kind);
        // Binary data has no JSON text, so the userPic row is checked by kind only.
        if (row.jsonText) {
            EXPECT_EQ(stored.jsonText(), row.jsonText);
        }
    }

    // A new wrapper on the reloaded store shows that each getter reads the key its setter wrote,
    // including a login time too large for 32 bits.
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
        // Both Value::null() and an empty Value must remove a key that was present.
        row.set(Value(1));
        ASSERT_FALSE(store->objectForKey(row.key).isNothing());
        row.set(Value::null());
        EXPECT_TRUE(store->objectForKey(row.key).isNothing());
        row.set(Value(1));
        row.set(Value());
        EXPECT_TRUE(store->objectForKey(row.key).isNothing());
    }
    EXPECT_EQ(settings.getUserNickname(), "");
    EXPECT_EQ(settings.getIsNeedActivityView().intValue(), 0);
    EXPECT_EQ(settings.getAppSchemesTime("abc").intValue(), 0);
    // After every removal, the restarted store must hold no keys at all.
    EXPECT_TRUE(afterRestart()->dictionaryRepresentation().keys().empty());
}

TEST_F(MyUserDefaultTest, TextGettersGiveTheTextOrDigitsOrEmpty)
{
    MyUserDefault settings(*store);
    settings.setUserNickname("小明");
    settings.setUserIconUrlStr("http://example.com/a.png");
    EXPECT_EQ(settings.getUserNickname(), "小明");
    EXPECT_EQ(settings.getUserIconUrl(), "http://example.com/a.png");

    // A number given as the nickname reads back as its digits, while a dictionary given as the
    // icon address reads as empty text.
    settings.setUserNickname(Value(12345));
    EXPECT_EQ(settings.getUserNickname(), "12345");
    settings.setUserIconUrlStr(json(R"({"not":"an address"})"));
    EXPECT_EQ(settings.getUserIconUrl(), "");
}

TEST_F(MyUserDefaultTest, KeysThatFeaturesAlsoUseDirectlyAreSpelledAsTheyExpect)
{
    // Other parts of the application read and write these straight in the
    // store, so a changed spelling would silently split one setting in two.
    MyUserDefault settings(*store);
    // Writes go through the raw store's typed setters, and each getter must find them under the
    // same spelling.
    store->setInteger(1, "JFQIsCheck");
    store->setDouble(90, "AppUseTime");
    store->setInteger(1700000000, "LoginTime");
    store->setObject("sid-1", "sid");
    EXPECT_EQ(settings.getJFQIsCheck(), Value(1));
    EXPECT_EQ(settings.getAppUseTime(), Value(90.0));
    EXPECT_EQ(settings.getLoginTime(), Value(1700000000));
    EXPECT_EQ(settings.getSid(), Value("sid-1"));
}

TEST_F(MyUserDefaultTest, TheSharedStoreIsMadeOnceOverTheSharedSettings)
{
    // Points the standard store at the test file, so that the shared instance, and the sid written
    // through it, land there.
    kit::UserDefaults::resetStandard(file);
    std::vector<MyUserDefault*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < seen.size(); ++index)
        threads.emplace_back([&seen, index] { seen[index] = &MyUserDefault::standardUserDefaults(); });
    for (std::thread& thread : threads)
        thread.join();
    for (MyUserDefault* instance : seen)
        EXPECT_EQ(instance, seen[0]);

    MyUserDefault::standardUserDefaults().setSid("shared");
    EXPECT_EQ(kit::UserDefaults::standardUserDefaults().stringForKey("sid"), "shared");
    kit::UserDefaults::standardUserDefaults().synchronize();
    // A new store opened on the file must read the sid only after synchronize has written it out.
    EXPECT_EQ(kit::UserDefaults::create(file)->stringForKey("sid"), "shared");
}

}
