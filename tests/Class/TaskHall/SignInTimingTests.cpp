/*
 * Tests how time spent in a task application turns into a sign-in. SchemeTimeCounter counts whole
 * seconds away under the task's scheme in MyUserDefault, holds one background task while counting,
 * and stops by itself at SchemeTimeCounter::kMaximumSeconds. SignInRule::atActivation later reads
 * that count, the login's fresh-time threshold and the install status to choose between reloading,
 * sending a sign-in, or doing nothing. AppTaskOpening::open decides whether a tapped task is
 * opened for a sign-in, opened plainly, or sent to install. Every check reads the same shared
 * settings store that the production code writes.
 */
#include "AppTaskFixture.h"

#include "Base/MyUserDefault.h"
#include "TaskHall/AppTaskOpening.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/SchemeTimeCounter.h"
#include "TaskHall/SignInRule.h"
#include "UI/Application.h"
#include "support/Wire/QuenmoorReplies.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Every stored count, app id and status in these tests is keyed by this scheme.
constexpr const char* kScheme = "taskapp";
// The counter records this id as the string "4711", not as a number.
constexpr int kAppId = 4711;

class SignInTimingTest : public AppTaskFixture {
protected:
    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    // Each test gets its own counter, so counting never carries over from another test.
    std::shared_ptr<SchemeTimeCounter> counter = SchemeTimeCounter::create();

    // The user leaves for the task application and stays `seconds`.
    void stayAway(double seconds, int status = SignInRule::kSignInOpenStatus)
    {
        // The status is written before the counter starts. With any status other than
        // kSignInOpenStatus, nothing is counted and no background task stays open.
        settings.setAppSchemesStatus(status, kScheme);
        kit::Application::shared().enterBackground();
        counter->start(kScheme, kAppId);
        // Advancing the fake clock is what runs the counter's per-second ticks.
        env.fastForwardBy(seconds);
    }

    // Returning to the foreground ends the count and its background task.
    void comeBack() { kit::Application::shared().enterForeground(); }

    // A count that was never stored reads here as 0, which the closed-status test relies on.
    int storedSeconds() const { return settings.getAppSchemesTime(kScheme).intValue(); }
};

TEST_F(SignInTimingTest, CountsTheSecondsAwayAndRecordsTheSchemeAndAppId)
{
    stayAway(12);
    EXPECT_EQ(storedSeconds(), 12);
    EXPECT_TRUE(counter->isCounting());
    EXPECT_EQ(kit::Application::shared().openBackgroundTaskCount(), 1u);
    EXPECT_EQ(settings.getAppSchemes(), kit::Value(kScheme));
    EXPECT_EQ(settings.getAppAppIdWithSchemes(kScheme), kit::Value("4711"));
}

TEST_F(SignInTimingTest, ThreeMinutesAwayStoreAHundredSecondsAndEndTheBackgroundTask)
{
    // 180 seconds pass the cap, so 100 is stored. The counter stops and ends the background task
    // by itself, with no return to the foreground.
    stayAway(180);
    EXPECT_EQ(storedSeconds(), SchemeTimeCounter::kMaximumSeconds);
    EXPECT_FALSE(counter->isCounting());
    EXPECT_EQ(kit::Application::shared().openBackgroundTaskCount(), 0u);
}

TEST_F(SignInTimingTest, ComingBackEndsTheCountWithoutTheSecondUnderWay)
{
    // Only whole seconds are stored: 29.5 seconds keeps 29. The extra 10 seconds after coming back
    // show that no tick runs once the app is in front.
    stayAway(29.5);
    comeBack();
    env.fastForwardBy(10);
    EXPECT_EQ(storedSeconds(), 29);
    EXPECT_FALSE(counter->isCounting());
    EXPECT_EQ(kit::Application::shared().openBackgroundTaskCount(), 0u);
}

TEST_F(SignInTimingTest, ALaterStayGoesOnFromTheStoredCountUpToTheCap)
{
    // Each stay adds to the stored count: 40 + 50 = 90. Then 90 + 50 = 140 is clipped to the cap
    // of 100.
    stayAway(40);
    comeBack();
    stayAway(50);
    EXPECT_EQ(storedSeconds(), 90);
    comeBack();
    stayAway(50);
    EXPECT_EQ(storedSeconds(), 100);
}

TEST_F(SignInTimingTest, NothingIsCountedUnlessTodaysSignInIsOpen)
{
    // Both 1 and -1 count as a closed sign-in. comeBack between rounds starts each status from the
    // foreground.
    for (int status : {1, -1}) {
        stayAway(60, status);
        EXPECT_EQ(storedSeconds(), 0) << status;
        EXPECT_FALSE(counter->isCounting()) << status;
        EXPECT_EQ(kit::Application::shared().openBackgroundTaskCount(), 0u) << status;
        comeBack();
    }
}

TEST_F(SignInTimingTest, AStartWhileCountingOnlyRecordsTheNewTask)
{
    stayAway(5);
    // A second start while counting keeps the first count running under the old scheme (5 + 5 =
    // 10). It only replaces the recorded scheme and app id, and it opens no second background
    // task.
    counter->start("othertask", 99);
    env.fastForwardBy(5);
    EXPECT_EQ(storedSeconds(), 10);
    EXPECT_EQ(settings.getAppSchemesTime("othertask"), kit::Value());
    EXPECT_EQ(settings.getAppSchemes(), kit::Value("othertask"));
    EXPECT_EQ(settings.getAppAppIdWithSchemes("othertask"), kit::Value("99"));
    EXPECT_EQ(kit::Application::shared().openBackgroundTaskCount(), 1u);
}

TEST_F(SignInTimingTest, TheForegroundRuleSignsInFromThirtySecondsUnlessTheLoginSaysOtherwise)
{
    struct Case {
        std::optional<int> signFreshTime;
        int seconds;
        int installStatus;
        SignInRule::Action action;
    };
    // Without a fresh time the threshold is 30: 29 reloads and 30 sends, so the test is "at
    // least". An install status of 1 reloads even at 100 seconds. A fresh time of 10 sends at 10,
    // and one of 60 still reloads at 59.
    const std::vector<Case> cases{
        {std::nullopt, 29, 0, SignInRule::Action::ReloadTable},
        {std::nullopt, 30, 0, SignInRule::Action::SendSignIn},
        {std::nullopt, 100, 1, SignInRule::Action::ReloadTable},
        {10, 10, 0, SignInRule::Action::SendSignIn},
        {60, 59, 0, SignInRule::Action::ReloadTable},
    };
    settings.setAppSchemes(kScheme);
    settings.setAppSchemesAppId("4711", kScheme);
    for (const Case& row : cases) {
        // An absent fresh time is stored as an empty Value, which leaves the rule on its default
        // threshold.
        settings.setSignFreshTime(row.signFreshTime ? kit::Value(*row.signFreshTime) : kit::Value());
        settings.setAppSchemesTime(kScheme, row.seconds);
        settings.setAppSchemesStatus(row.installStatus, kScheme);
        const auto decision = SignInRule::atActivation(std::string(kScheme));
        EXPECT_EQ(decision.action, row.action) << row.seconds << " of " << row.signFreshTime.value_or(30);
        if (decision.action == SignInRule::Action::SendSignIn) {
            // A sign-in carries the app id stored for the scheme.
            EXPECT_EQ(decision.appId, "4711");
        }
    }
}

TEST_F(SignInTimingTest, WithoutATaskInHandOrAStoredAppIdTheRuleStillDecides)
{
    settings.setAppSchemes(kScheme);
    settings.setAppSchemesTime(kScheme, 45);
    // With no task in hand the rule falls back to the stored scheme. 45 seconds but no stored app
    // id gives Nothing, and once the id is stored it gives SendSignIn.
    EXPECT_EQ(SignInRule::atActivation(std::nullopt).action, SignInRule::Action::Nothing);
    settings.setAppSchemesAppId("4711", kScheme);
    EXPECT_EQ(SignInRule::atActivation(std::nullopt).action, SignInRule::Action::SendSignIn);
    settings.setAppSchemes(kit::Value());
    // With no stored scheme at all, the rule only reloads the table.
    EXPECT_EQ(SignInRule::atActivation(std::nullopt).action, SignInRule::Action::ReloadTable);
}

TEST_F(SignInTimingTest, OnlyATaskWithItsFirstStepDoneAndTodaysSignInOpenIsOpenedForASignIn)
{
    using Outcome = AppTaskOpening::Outcome;
    struct Case {
        std::string name;
        std::string scheme;
        std::vector<int> stepStates;
        int signInState;
        Outcome outcome;
    };
    // Only kScheme is registered as installed, so the "elsewhere" and empty schemes end in
    // Install.
    kit::Application::shared().addInstalledScheme(kScheme);
    // A step state of 2 is a done step and a sign-in state of 0 is not yet signed today. Only a
    // done first step together with an open sign-in gives OpenedForSignIn.
    const std::vector<Case> cases{
        {"first step done, sign-in open", kScheme, {2, 1}, 0, Outcome::OpenedForSignIn},
        {"first step to do", kScheme, {1, 2}, 0, Outcome::Opened},
        {"signed in today", kScheme, {2, 2}, 1, Outcome::Opened},
        {"no steps", kScheme, {}, 0, Outcome::Opened},
        {"not installed", "elsewhere", {2}, 0, Outcome::Install},
        {"no scheme", "", {2}, 0, Outcome::Install},
    };
    for (const Case& row : cases) {
        // The flag is cleared before each case, so the check below sees only what this case's open
        // set.
        settings.setIsOpenApp(false);
        const kit::Value reply = QuenmoorReplies::appTask({.appId = kAppId,
                                                           .missionState = 1,
                                                           .steps = QuenmoorReplies::stepsInStates(row.stepStates),
                                                           .scheme = row.scheme,
                                                           .signIn = 5,
                                                           .signInState = row.signInState});
        const auto task = GameGroup::initGameAllInfor(reply, false);
        // initGameAllInfor does not take the steps in; they are appended from the reply's "Tasks"
        // list.
        task->appendSteps(reply["Tasks"]);
        EXPECT_EQ(AppTaskOpening::open(*task), row.outcome) << row.name;
        EXPECT_EQ(settings.getIsOpenApp(), row.outcome == Outcome::OpenedForSignIn) << row.name;
    }
    EXPECT_EQ(kit::Application::shared().openedURLs(),
              std::vector<std::string>(4, std::string(kScheme) + "://"));
}

}
