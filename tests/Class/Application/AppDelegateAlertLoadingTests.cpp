/*
 * Follows the shared loading animation through the network alert, the login alert and a screen's
 * own alert. The scripted server's held replies keep a login or a task-hall page in flight while
 * the animation is checked. Each test first logs in and lets the task hall settle. It then starts
 * a second login, either by tapping the network alert after an outage or through makeATest, and
 * checks that the animation stops only when its own load has ended, and that late replies from
 * given-up attempts leave it alone.
 */
#include "AppDelegateFixture.h"
#include "Base/MyUserDefault.h"
#include "Presentation/NetPrompt.h"
#include "UI/AlertView.h"
#include "support/Wire/LoginReplies.h"
#include "support/Wire/QuenmoorReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The loading animation that a network alert's button starts, after the
// first login and the task hall's first load have ended, so that a later
// login leaves the hall as it is.
class AppDelegateAlertLoadingTest : public AppDelegateFixture {
protected:
    void launchAndLogIn()
    {
        service.reply("LoginUI", "Login", LoginReplies::login());
        launch(kit::kReachabilityFlagReachable);
        waitForLoginsToEnd(delegate);
        waitForTheTaskHallToSettle();
        ASSERT_FALSE(loadingShows());
    }

    // The network goes away, the user taps the alert's button and the
    // network is back when the watch restarts, which logs in again.
    void tapTheNetworkAlertDuringAnOutage()
    {
        // Zero flags make the fake network unreachable; running until idle lets the delegate react
        // and show its network alert.
        network->setFlags(kit::ReachabilityFlags{0});
        env.runUntilIdle();
        const auto alert = kit::AlertView::visibleAlert();
        ASSERT_TRUE(alert);
        ASSERT_EQ(alert->tag(), NetPrompt::kNetworkWatchTag);
        ASSERT_TRUE(touch.tapAlertButton(NetPrompt::kButtonTitle));
        EXPECT_TRUE(loadingShows());
        network->setFlags(kit::kReachabilityFlagReachable);
        // Moving the clock past the restart delay lets the watch restart on the restored network
        // and start the second login.
        env.fastForwardBy(AppDelegate::kWatchRestartDelaySeconds);
    }

    // The alert of a screen's own request, in front while the login retries.
    static std::shared_ptr<kit::AlertView> showAScreensAlert()
    {
        auto alert = NetPrompt::showNetAlert();
        alert->setTag(NetPrompt::kScreenRequestTag);
        alert->show();
        return alert;
    }
};

struct LoginEnd {
    const char* name;
    std::string reply;
};

// Lets gtest print a parameter by its name in its messages.
void PrintTo(const LoginEnd& end, std::ostream* out)
{
    *out << end.name;
}

class AppDelegateAlertLoadingReplyTest : public AppDelegateAlertLoadingTest,
                                         public ::testing::WithParamInterface<LoginEnd> {};

TEST_P(AppDelegateAlertLoadingReplyTest, TheNetworkAlertsAnimationShowsUntilTheLoginIsAnswered)
{
    launchAndLogIn();
    // The reply is held, so this second login stays unanswered until release; the launch's login
    // used the reply scripted in launchAndLogIn.
    auto reply = service.replyHeld("LoginUI", "Login", GetParam().reply);

    tapTheNetworkAlertDuringAnOutage();
    ASSERT_TRUE(waitForRequests("LoginUI", "Login", 2));
    EXPECT_TRUE(loadingShows()) << "while the login is under way";

    // Each parameter ends the login differently: a login reply, an ignored one, text that is not
    // JSON, and a failure. The animation must stop for every one.
    reply->release();
    waitForLoginsToEnd(delegate);
    env.runUntilIdle();
    EXPECT_FALSE(loadingShows());
}

INSTANTIATE_TEST_SUITE_P(
    AppDelegateAnswers, AppDelegateAlertLoadingReplyTest,
    ::testing::Values(LoginEnd{"Succeeded", LoginReplies::login({{"sid", "s-2"}})},
                      LoginEnd{"Ignored", R"({"flag":1})"}, LoginEnd{"NotJSON", "<html>busy</html>"},
                      LoginEnd{"Locked", ServiceReplies::failure(-1)}),
    [](const ::testing::TestParamInfo<LoginEnd>& info) { return std::string(info.param.name); });

TEST_F(AppDelegateAlertLoadingTest, GivingUpBehindAScreensAlertStopsTheNetworkAlertsAnimation)
{
    launchAndLogIn();
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    for (int i = 0; i < 3; ++i)
        holds.push_back(service.replyHeld("LoginUI", "Login", "{}"));

    tapTheNetworkAlertDuringAnOutage();
    const auto screensAlert = showAScreensAlert();
    // Attempts two to four each time out in turn. After the third, the screen's alert must still
    // be in front, with no alert waiting behind it and the animation stopped.
    for (std::size_t attempt = 2; attempt <= 4; ++attempt) {
        ASSERT_TRUE(waitForRequests("LoginUI", "Login", attempt));
        EXPECT_TRUE(loadingShows());
        env.fastForwardBy(AppDelegate::kRequestTimeoutSeconds);
    }

    EXPECT_EQ(kit::AlertView::visibleAlert(), screensAlert);
    EXPECT_TRUE(kit::AlertView::waitingAlerts().empty());
    EXPECT_FALSE(loadingShows());

    // Releasing the holds and waiting keeps their late replies from reaching the next test.
    for (auto& hold : holds)
        hold->release();
    waitForLoginsToEnd(delegate);
}

TEST_F(AppDelegateAlertLoadingTest, TheLoginAlertsAnimationStopsWhenItsLoginSucceeds)
{
    launchAndLogIn();
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    for (int i = 0; i < 3; ++i)
        holds.push_back(service.replyHeld("LoginUI", "Login", "{}"));
    // Starts a login by hand; its three timed-out attempts bring up the login alert checked below.
    delegate->makeATest();
    for (std::size_t attempt = 2; attempt <= 4; ++attempt) {
        ASSERT_TRUE(waitForRequests("LoginUI", "Login", attempt));
        env.fastForwardBy(AppDelegate::kRequestTimeoutSeconds);
    }
    const auto alert = kit::AlertView::visibleAlert();
    ASSERT_TRUE(alert);
    ASSERT_EQ(alert->tag(), NetPrompt::kLoginTag);

    auto reply = service.replyHeld("LoginUI", "Login", LoginReplies::login({{"sid", "s-5"}}));
    ASSERT_TRUE(touch.tapAlertButton(NetPrompt::kButtonTitle));
    ASSERT_TRUE(waitForRequests("LoginUI", "Login", 5));
    // The given-up attempts answer late; they belong to the older login.
    for (auto& hold : holds)
        hold->release();
    // The old attempts' replies must not end the new login or its animation, so only the fifth
    // request may be left in flight.
    ASSERT_TRUE(env.runUntil([&] { return delegate->loginRequestsInFlight() == 1; }));
    EXPECT_TRUE(loadingShows());

    reply->release();
    waitForLoginsToEnd(delegate);
    EXPECT_EQ(stored("sid"), kit::Value("s-5"));
    EXPECT_FALSE(loadingShows());
}

// A task hall that reloads at the login shows the animation for its own
// load, until its page has come.
TEST_F(AppDelegateAlertLoadingTest, AReloadingTaskHallKeepsTheAnimationForItsOwnLoad)
{
    launchAndLogIn();
    // With this flag set, the task hall reloads at the login, so a page request follows the login.
    MyUserDefault::standardUserDefaults().setIsOpenApp(true);
    service.reply("LoginUI", "Login", LoginReplies::login());
    auto hallsPage = service.replyHeld("QuenmoorUI", "GetApps1", QuenmoorReplies::appsPage({}));

    tapTheNetworkAlertDuringAnOutage();
    ASSERT_TRUE(waitForRequests("QuenmoorUI", "GetApps1", 2));
    waitForLoginsToEnd(delegate);
    // The login has ended, but the held page keeps the animation on.
    EXPECT_TRUE(loadingShows());

    hallsPage->release();
    EXPECT_TRUE(env.runUntil([] { return !loadingShows(); }));
}

}
