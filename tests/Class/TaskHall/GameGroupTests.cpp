/*
 * Checks how GameGroup reads one app-task dictionary: how each field is converted, where the
 * mission state comes from, the sign-in record written to MyUserDefault under the app's scheme,
 * and the steps appended later. Each test builds groups through initGameAllInfor from parsed JSON,
 * then reads the getters or the stored settings. The fixture places the stores in a fresh
 * temporary directory, so each test's settings are kept apart.
 */
#include "TaskHall/GameGroup.h"

#include "Base/MyUserDefault.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TemporaryStores.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using kit::Value;

// Dereferences the parse result without checking it, so every text passed here must be valid JSON.
Value json(const std::string& text)
{
    return *Value::parseJson(text);
}

class GameGroupTest : public testing::Test {
protected:
    static MyUserDefault& settings() { return MyUserDefault::standardUserDefaults(); }

    // Declared before stores, so the directory exists when stores is built from its path and is
    // destroyed only after stores.
    kit::TemporaryDirectory temporary{"game-group-test"};
    kit::TemporaryStores stores{temporary.path()};
};

// Digit texts such as "731", "4" and "100" become integers, and false as the second argument
// leaves isOpen false.
TEST_F(GameGroupTest, ReadsEveryFieldOfAnAppTask)
{
    Value app = json(R"({"AppId":"731","AppName":"星际","AppSize":12,"AppScore":"4","AppIcon":"http://x/i.png",
        "AppInfo":"好玩","AppUrl":"https://store/id731?mt=8","GiftBeanNum":300,"GetBeanNum":"100",
        "Introduce":"介绍","UrlJump":"http://t/1","UrlVerify":"http://t/2","Description":"说明",
        "SignIn":5,"Schemes":"xingji","SignInState":0,"MissionState":1,
        "Tasks":[{"Step":"1","State":2}]})");

    auto group = GameGroup::initGameAllInfor(app, false, 1);

    EXPECT_FALSE(group->isOpen());
    EXPECT_EQ(group->appId(), 731);
    EXPECT_EQ(group->appName(), "星际");
    EXPECT_EQ(group->appSize(), 12);
    EXPECT_EQ(group->appScore(), 4);
    EXPECT_EQ(group->appIcon(), "http://x/i.png");
    EXPECT_EQ(group->appInfor(), "好玩");
    EXPECT_EQ(group->appUrl(), "https://store/id731?mt=8");
    EXPECT_EQ(group->giftBeanNum(), 300);
    EXPECT_EQ(group->getBeanNum(), 100);
    EXPECT_EQ(group->appIntroduce(), "介绍");
    EXPECT_EQ(group->adUrl(), "http://t/1");
    EXPECT_EQ(group->udidUrl(), "http://t/2");
    EXPECT_EQ(group->appdescription(), "说明");
    EXPECT_EQ(group->signIn(), 5);
    EXPECT_EQ(group->schemes(), "xingji");
    EXPECT_EQ(group->signInState(), 0);
    EXPECT_EQ(group->missionState(), 1);
    // The constructor leaves the steps to the task hall.
    EXPECT_TRUE(group->subCells().empty());
}

// A null, an object and a list all read as no text. "abc" and missing numbers read as 0, and true
// as the second argument opens the group.
TEST_F(GameGroupTest, MissingOrUnusableValuesReadAsNothingAndZero)
{
    auto group = GameGroup::initGameAllInfor(
        json(R"({"AppName":null,"AppIcon":{"a":1},"AppInfo":[1],"AppId":"abc","SignIn":null,"AppUrl":7})"), true, 0);

    EXPECT_TRUE(group->isOpen());
    EXPECT_EQ(group->appName(), std::nullopt);
    EXPECT_EQ(group->appIcon(), std::nullopt);
    EXPECT_EQ(group->appInfor(), std::nullopt);
    EXPECT_EQ(group->appdescription(), std::nullopt);
    EXPECT_EQ(group->schemes(), std::nullopt);
    // A number where a text belongs keeps its digits.
    EXPECT_EQ(group->appUrl(), "7");
    EXPECT_EQ(group->appId(), 0);
    EXPECT_EQ(group->signIn(), 0);
    EXPECT_EQ(group->giftBeanNum(), 0);
}

TEST_F(GameGroupTest, DigitTextsAndNumbersGiveTheSameIntegers)
{
    // The leading space in " 300" and the minus sign in "-2" are both accepted.
    auto fromText = GameGroup::initGameAllInfor(json(R"({"AppId":"42","GiftBeanNum":" 300","SignIn":"-2"})"), false, 0);
    auto fromNumber = GameGroup::initGameAllInfor(json(R"({"AppId":42,"GiftBeanNum":300,"SignIn":-2})"), false, 0);

    EXPECT_EQ(fromText->appId(), fromNumber->appId());
    EXPECT_EQ(fromText->giftBeanNum(), fromNumber->giftBeanNum());
    EXPECT_EQ(fromText->signIn(), -2);
}

// An explicit third argument wins over the dictionary (3 over "2"). Without it the dictionary's
// value is read, and a missing key gives 0.
TEST_F(GameGroupTest, MissionStateComesFromTheArgumentOrTheDictionary)
{
    Value app = json(R"({"MissionState":"2"})");

    EXPECT_EQ(GameGroup::initGameAllInfor(app, false, 3)->missionState(), 3);
    EXPECT_EQ(GameGroup::initGameAllInfor(app, false)->missionState(), 2);
    EXPECT_EQ(GameGroup::initGameAllInfor(json("{}"), false)->missionState(), 0);
}

// Each case first stores 40 counted seconds, so it is visible whether they survive. Trace: a
// SignIn of 0, -4, "0", or none at all gives kNoSignInStatus. SignIn 5 with state 1 records 1 and
// drops the seconds. A state of 0, 2, or none records that state (none as 0) and keeps the
// seconds.
TEST_F(GameGroupTest, RecordsTheSignInStateOfItsApplication)
{
    struct Case {
        const char* fields;
        int status;
        bool countedSecondsKept;
    };
    const Case cases[] = {
        {R"("SignInState":0)", GameGroup::kNoSignInStatus, true},
        {R"("SignIn":0,"SignInState":1)", GameGroup::kNoSignInStatus, true},
        {R"("SignIn":-4,"SignInState":0)", GameGroup::kNoSignInStatus, true},
        {R"("SignIn":"0","SignInState":1)", GameGroup::kNoSignInStatus, true},
        {R"("SignIn":5,"SignInState":1)", 1, false},
        {R"("SignIn":"5","SignInState":"1")", 1, false},
        {R"("SignIn":5,"SignInState":0)", 0, true},
        {R"("SignIn":5)", 0, true},
        {R"("SignIn":5,"SignInState":2)", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        settings().setAppSchemesTime("game", Value(40));

        // The dictionary is built as text, with each case's fields spliced in after the scheme.
        GameGroup::initGameAllInfor(json(std::string(R"({"Schemes":"game",)") + c.fields + "}"), false, 0);

        EXPECT_EQ(settings().getAppSchemesStatus("game"), Value(c.status));
        EXPECT_EQ(settings().getAppSchemesTime("game").isNothing(), !c.countedSecondsKept);
    }
}

// Status 1 from the first load removes the stored 100 seconds, so the second load finds none.
TEST_F(GameGroupTest, EachLoadRewritesTheRecord)
{
    settings().setAppSchemesTime("game", Value(100));
    GameGroup::initGameAllInfor(json(R"({"Schemes":"game","SignIn":5,"SignInState":1})"), false, 1);
    ASSERT_EQ(settings().getAppSchemesStatus("game"), Value(1));

    // The next day the service opens the sign-in again; the count starts from nothing.
    GameGroup::initGameAllInfor(json(R"({"Schemes":"game","SignIn":5,"SignInState":0})"), false, 1);

    EXPECT_EQ(settings().getAppSchemesStatus("game"), Value(0));
    EXPECT_TRUE(settings().getAppSchemesTime("game").isNothing());
}

// A missing, empty or null scheme writes no key at all, even with an open sign-in of 5 and state
// 1.
TEST_F(GameGroupTest, GroupsWithoutASchemeRecordNothing)
{
    GameGroup::initGameAllInfor(json(R"({"SignIn":5,"SignInState":1})"), false, 1);
    GameGroup::initGameAllInfor(json(R"({"Schemes":"","SignIn":0})"), false, 1);
    GameGroup::initGameAllInfor(json(R"({"Schemes":null,"SignIn":0})"), false, 1);

    // The whole user-defaults dictionary is read, so a stray key under any name would fail the
    // test.
    Value stored = kit::UserDefaults::standardUserDefaults().dictionaryRepresentation();
    EXPECT_TRUE(stored.keys().empty()) << stored.jsonText();
}

// Of the six items only the two dictionaries become steps, in reply order. The string, the number,
// the null and the list are skipped.
TEST_F(GameGroupTest, StepsAreTheDictionariesOfTheTasksListInOrder)
{
    auto group = GameGroup::initGameAllInfor(json("{}"), false, 0);

    group->appendSteps(json(R"([{"Step":"1","State":2},"stray",7,null,[1],{"Step":"2","State":1,"Pic":[{"Url":"u"}]}])"));

    ASSERT_EQ(group->subCells().size(), 2u);
    EXPECT_EQ(group->subCells()[0]["Step"], Value("1"));
    EXPECT_EQ(group->subCells()[1]["Step"], Value("2"));
    // Steps stay as the reply gave them.
    EXPECT_EQ(group->subCells()[1]["Pic"][0]["Url"], Value("u"));
}

// The constructor ignores Tasks, and appending a text or an empty Value adds no step.
TEST_F(GameGroupTest, AGroupWithoutATasksListHasAnEmptyStepList)
{
    Value app = json(R"({"AppId":1,"Tasks":"none"})");
    auto group = GameGroup::initGameAllInfor(app, false, 0);

    group->appendSteps(app["Tasks"]);
    group->appendSteps(Value());

    EXPECT_TRUE(group->subCells().empty());
}

// Eight threads each build 50 groups with distinct schemes, 400 in all. SignIn 3 is open, so each
// scheme's status is its state g % 3, and every one of them must be found after the joins.
TEST_F(GameGroupTest, GroupsBuiltOnSeveralThreadsAtOnceKeepEveryRecord)
{
    constexpr int kThreads = 8;
    constexpr int kGroupsPerThread = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int g = 0; g < kGroupsPerThread; ++g) {
                std::string scheme = "app" + std::to_string(t) + "_" + std::to_string(g);
                GameGroup::initGameAllInfor(
                    json(R"({"Schemes":")" + scheme + R"(","SignIn":3,"SignInState":)" + std::to_string(g % 3) + "}"),
                    false, 1);
            }
        });
    }
    // All threads are joined before reading, so the checks do not race the writers.
    for (std::thread& thread : threads)
        thread.join();

    for (int t = 0; t < kThreads; ++t) {
        for (int g = 0; g < kGroupsPerThread; ++g) {
            std::string scheme = "app" + std::to_string(t) + "_" + std::to_string(g);
            ASSERT_EQ(settings().getAppSchemesStatus(scheme), Value(g % 3)) << scheme;
        }
    }
}

}
