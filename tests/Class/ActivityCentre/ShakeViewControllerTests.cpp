/*
 * Drives the shake-to-draw screen with injected accelerometer samples and a scripted service.
 * Opening asks GetYaoInfo for the draws left; a sample beyond 2 g on any axis sends one JoinYaoyao
 * draw while the screen is disarmed, and after the reply an outcome line is revealed and the
 * screen re-arms if draws remain. Draws carry a time and a RequestToken that stay the same on
 * resends until the service answers, so the service pays once. open sets the info reply before
 * pushing and waits until the draws title has been replaced.
 */
#include "ActivityCentre/ShakeViewController.h"

#include "Device/Accelerometer.h"
#include "Foundation/Clock.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/LoadingView.h"
#include "UI/NavigationController.h"
#include "Wire/RequestToken.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/ActivityReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// One accelerometer sample is read each update interval, so the tests move time in steps of it.
constexpr double kSampleSeconds = ShakeViewController::kUpdateIntervalSeconds;

class ShakeViewControllerTest : public ScreenTest {
protected:
    std::shared_ptr<kit::NavigationController> navigation = show(kit::ViewController::create());

    void SetUp() override { signIn(); }

    std::shared_ptr<ShakeViewController> open(int freeDraws, int taskDraws)
    {
        service.reply("ActivityUI", "GetYaoInfo", ActivityReplies::yaoInfo(freeDraws, taskDraws));
        auto screen = ShakeViewController::init();
        navigation->pushViewController(screen, true);
        touch.wait(1.0);
        EXPECT_TRUE(waitForRequests("ActivityUI", "GetYaoInfo"));
        env.runUntil([&] { return screen->headView()->rightLab()->text() != ShakeViewController::kDrawsTitle; });
        return screen;
    }

    void feed(const std::vector<kit::Acceleration>& samples)
    {
        kit::Accelerometer::shared().inject(samples);
        // The clock moves one interval more than there are samples, so the last sample has been
        // read and acted on.
        env.fastForwardBy(kSampleSeconds * (samples.size() + 1));
    }

    // 2.6 on x is past the 2.0 threshold, so this single sample draws.
    void shake() { feed({{2.6, 0, 0}}); }

    static double now() { return kit::Clock::now(); }

    bool loadingShows() const { return LoadingView::showLoadingView().animationView() != nullptr; }
};

TEST_F(ShakeViewControllerTest, OnlyASampleBeyondTwoGDrawsAndOneShakeDrawsOnce)
{
    struct Case {
        const char* name;
        kit::Acceleration sample;
        bool draws;
    };
    // The threshold is strict and per axis: 2.0 on all three axes, about 3.46 in length, still
    // does not draw, while 2.01 on any one axis does.
    const Case cases[] = {
        {"x at 2.0", {2.0, 0, 0}, false},
        {"x at -2.0", {-2.0, 0, 0}, false},
        {"all axes at 2.0", {2.0, -2.0, 2.0}, false},
        {"x at 2.01", {2.01, 0, 0}, true},
        {"y at -2.01", {0, -2.01, 0}, true},
        {"z at 2.01", {0, 0, 2.01}, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto before = service.requestsFor("ActivityUI", "JoinYaoyao").size();
        if (test.draws)
            service.reply("ActivityUI", "JoinYaoyao", ActivityReplies::yaoDraw(1, 0, 20));
        const auto screen = open(2, 0);
        ASSERT_TRUE(screen->isArmed());

        // 101 samples past the threshold still draw once, because the first one disarms the screen
        // before the rest are read.
        std::vector<kit::Acceleration> burst(1, test.sample);
        burst.insert(burst.end(), 100, test.sample);
        feed(burst);
        // The hand stops: what of the burst no one read is gone, and cannot
        // reach the screen once it listens again, nor the next case's.
        kit::Accelerometer::shared().reset();
        EXPECT_EQ(screen->isArmed(), !test.draws);
        if (test.draws) {
            ASSERT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao", before + 1));
            ASSERT_TRUE(env.runUntil([&] { return !screen->jinDouLab()->text().empty(); }));
        }
        // The extra second lets any late second draw show up in the request count.
        env.fastForwardBy(1.0);
        EXPECT_EQ(service.requestsFor("ActivityUI", "JoinYaoyao").size(), before + (test.draws ? 1 : 0));
        // Popping without animation and running until idle closes the screen before the next case
        // opens a new one.
        navigation->popViewControllerAnimated(false);
        env.runUntilIdle();
    }
}

TEST_F(ShakeViewControllerTest, TheShakeKeyDrawsOnceThoughTheScreenListensAgainAfterTheReveal)
{
    service.reply("ActivityUI", "JoinYaoyao", ActivityReplies::yaoDraw(2, 0, 20));
    const auto screen = open(3, 0);
    // injectShake delivers a shake event rather than samples, and two intervals let it be read.
    kit::Accelerometer::shared().injectShake();
    env.fastForwardBy(kSampleSeconds * 2);
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao"));
    ASSERT_TRUE(env.runUntil([&] { return !screen->jinDouLab()->text().empty(); }));

    constexpr double kStepSeconds = 0.1;
    // Polling in 0.1-second steps for at most 10 seconds waits for the reveal to end and the
    // screen to re-arm.
    for (int step = 0; step < 100 && !screen->isArmed(); ++step)
        env.fastForwardBy(kStepSeconds);
    ASSERT_TRUE(screen->isArmed()) << "draws remain";
    service.reply("ActivityUI", "JoinYaoyao", ActivityReplies::yaoDraw(1, 0, 30));
    // Another shake-length span passes with a reply ready, so if the one shake drew a second time
    // it would show in the count.
    env.fastForwardBy(kit::Accelerometer::kShakeSeconds);
    env.runUntilIdle();
    EXPECT_EQ(service.requestsFor("ActivityUI", "JoinYaoyao").size(), 1u) << "the one shake drew again";
    EXPECT_TRUE(screen->isArmed());
}

TEST_F(ShakeViewControllerTest, TheRevealWaitsForTheHandAndStartsFromTheReply)
{
    struct Case {
        double replySeconds;
        double revealSeconds;
    };
    // Worked cases: with the reply 0.2 or 0.7 seconds after the shake, the rise still comes 1.7
    // seconds after it, plus one reveal step, while a reply at 2.0 pushes the rise to 2.0; the
    // reveal waits for whichever of the two is later.
    const Case cases[] = {{0.2, 1.7}, {0.7, 1.7}, {2.0, 2.0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.replySeconds);
        const auto before = service.requestsFor("ActivityUI", "JoinYaoyao").size();
        auto held = service.replyHeld("ActivityUI", "JoinYaoyao", ActivityReplies::yaoDraw(1, 0, 20));
        const auto screen = open(2, 0);
        const double restY = screen->jinDouLab()->frame().minY();

        kit::Accelerometer::shared().inject({{2.6, 0, 0}});
        env.fastForwardBy(kSampleSeconds);
        // The shake time is taken once the sample has been read, and the reveal is measured from
        // it.
        const double shakeTime = now();
        ASSERT_FALSE(screen->isArmed());
        ASSERT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao", before + 1));
        env.fastForwardBy(test.replySeconds);
        held->release();
        ASSERT_TRUE(env.runUntil([&] { return !screen->jinDouLab()->text().empty(); }));
        EXPECT_EQ(screen->jinDouLab()->text(), "恭喜摇中 20金豆");

        // The line rises once the panel's first 0.8-second slide is over.
        double risen = 0;
        // Steps of 0.02 seconds for at most 4 seconds find when the line first rises above its
        // resting y; the 0.05 tolerance covers the step.
        for (int step = 0; step < 200 && risen == 0; ++step) {
            env.fastForwardBy(0.02);
            if (screen->jinDouLab()->frame().minY() < restY)
                risen = now() - shakeTime;
        }
        EXPECT_NEAR(risen - ShakeViewController::kRevealStepSeconds, test.revealSeconds, 0.05);
        env.fastForwardBy(1.0);
        EXPECT_TRUE(screen->isArmed()) << "draws remain";
        navigation->popViewControllerAnimated(false);
        env.runUntilIdle();
    }
}

TEST_F(ShakeViewControllerTest, WithoutDrawsTheScreenSaysSoAndIsNeverArmed)
{
    const auto screen = open(0, 0);
    EXPECT_EQ(screen->headView()->rightLab()->text(), "抽奖次数：0");
    EXPECT_EQ(screen->jinDouLab()->text(), "做任务可获得更多抽奖机会");
    EXPECT_FALSE(screen->isArmed());
    // Two seconds pass to show that the screen does not arm later either.
    env.fastForwardBy(2.0);
    EXPECT_FALSE(screen->isArmed());
    EXPECT_FALSE(loadingShows());
}

TEST_F(ShakeViewControllerTest, TheLastDrawGivesOneMoreShakeThenTheScreenRests)
{
    const auto screen = open(1, 0);
    service.reply("ActivityUI", "JoinYaoyao", ActivityReplies::yaoDraw(0, 0, 15));
    shake();
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao"));
    ASSERT_TRUE(env.runUntil([&] { return !screen->jinDouLab()->text().empty(); }));
    // Four seconds cover the reveal, after which the count reads 0 yet the screen is armed for one
    // more shake.
    env.fastForwardBy(4.0);
    EXPECT_EQ(screen->headView()->rightLab()->text(), "抽奖次数：0");
    EXPECT_TRUE(screen->isArmed()) << "one more shake after the draws ran out";

    service.reply("ActivityUI", "JoinYaoyao", ActivityReplies::yaoDraw(0, 0, 0));
    shake();
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao", 2));
    ASSERT_TRUE(env.runUntil([&] { return !screen->jinDouLab()->text().empty(); }));
    // After that shake's reveal, the no-draws text replaces the outcome and the screen stays
    // disarmed.
    env.fastForwardBy(4.0);
    EXPECT_EQ(screen->jinDouLab()->text(), "做任务可获得更多抽奖机会");
    EXPECT_FALSE(screen->isArmed());
}

TEST_F(ShakeViewControllerTest, ADrawThatTimedOutIsArmedAgainAndResentWithItsToken)
{
    const auto screen = open(2, 0);
    auto held = service.replyHeld("ActivityUI", "JoinYaoyao", ActivityReplies::yaoDraw(1, 0, 20));
    shake();
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao"));
    // Ten seconds are enough for the draw to time out, while the held reply stays back until it is
    // released later.
    env.fastForwardBy(10.0);
    EXPECT_TRUE(toastShows("网络异常，请稍后再试！"));
    EXPECT_FALSE(screen->shakeImgView()->isAnimating());
    EXPECT_FALSE(loadingShows());
    EXPECT_TRUE(screen->isArmed());

    service.reply("ActivityUI", "JoinYaoyao", ActivityReplies::yaoDraw(1, 0, 20));
    shake();
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao", 2));
    const auto draws = service.paramsFor("ActivityUI", "JoinYaoyao");
    EXPECT_EQ(draws[0]["time"], draws[1]["time"]) << "the same draw, which the service pays once";
    EXPECT_EQ(draws[0]["RequestToken"].stringValue().size(), std::size_t(RequestToken::kHexDigits));
    EXPECT_EQ(draws[0]["RequestToken"], draws[1]["RequestToken"]);
    // Releasing the held reply answers the draw, which ends it, so the following shake starts a
    // new draw with a fresh token.
    held->release();
    ASSERT_TRUE(env.runUntil([&] { return !screen->jinDouLab()->text().empty(); }));
    env.fastForwardBy(4.0);
    EXPECT_TRUE(screen->isArmed());

    service.reply("ActivityUI", "JoinYaoyao", ActivityReplies::yaoDraw(0, 0, 10));
    shake();
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao", 3));
    const auto next = service.paramsFor("ActivityUI", "JoinYaoyao").at(2);
    EXPECT_NE(next["RequestToken"], draws[0]["RequestToken"]) << "a shake after an answered draw is a new draw";
    EXPECT_EQ(next["RequestToken"].stringValue().size(), std::size_t(RequestToken::kHexDigits));
}

TEST_F(ShakeViewControllerTest, ADrawIsTheSameDrawUntilTheServiceSaysHowItEnded)
{
    const auto screen = open(2, 0);
    // A reply that is not JSON tells nothing about the draw, so the screen re-arms with no outcome
    // and keeps the draw's token and time.
    service.replyNotJSON("ActivityUI", "JoinYaoyao", "<html>busy</html>");
    shake();
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao"));
    ASSERT_TRUE(env.runUntil([&] { return screen->isArmed(); }));
    EXPECT_TRUE(toastShows(ActionNotice::kUnknownText));
    EXPECT_FALSE(screen->shakeImgView()->isAnimating());
    EXPECT_FALSE(loadingShows());
    EXPECT_EQ(screen->jinDouLab()->text(), "") << "no outcome is shown";

    // A failure code is an answer: it shows the no-draws text, and the next shake after the reveal
    // starts a new draw.
    service.reply("ActivityUI", "JoinYaoyao", ServiceReplies::failure(-1003));
    shake();
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao", 2));
    ASSERT_TRUE(env.runUntil([&] { return !screen->jinDouLab()->text().empty(); }));
    EXPECT_EQ(screen->jinDouLab()->text(), "做任务可获得更多抽奖机会");
    env.fastForwardBy(4.0);
    ASSERT_TRUE(screen->isArmed());

    service.reply("ActivityUI", "JoinYaoyao", ActivityReplies::yaoDraw(1, 0, 20));
    shake();
    ASSERT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao", 3));

    const auto draws = service.paramsFor("ActivityUI", "JoinYaoyao");
    EXPECT_EQ(draws[0]["RequestToken"].stringValue().size(), std::size_t(RequestToken::kHexDigits));
    EXPECT_EQ(draws[1]["RequestToken"], draws[0]["RequestToken"]) << "an unreadable reply told nothing";
    EXPECT_EQ(draws[1]["time"], draws[0]["time"]);
    EXPECT_NE(draws[2]["RequestToken"], draws[1]["RequestToken"]) << "after a refusal, a new draw";
}

TEST_F(ShakeViewControllerTest, AMemoryWarningLeavesTheScreenListening)
{
    const auto screen = open(2, 0);
    service.reply("ActivityUI", "JoinYaoyao", ActivityReplies::yaoDraw(1, 0, 20));
    // The warning comes before the shake, and the draw still going out shows that listening
    // survived it.
    screen->didReceiveMemoryWarning();
    shake();
    EXPECT_TRUE(waitForRequests("ActivityUI", "JoinYaoyao"));
    ASSERT_TRUE(env.runUntil([&] { return !screen->jinDouLab()->text().empty(); }));
}

TEST_F(ShakeViewControllerTest, TheInfoIsAskedFourTimesAtMostAndTheLoadingStops)
{
    std::vector<std::shared_ptr<ScriptedServer::Hold>> held;
    // Four info replies are held, so each request times out unanswered after 10 seconds and
    // another is sent, while loading keeps showing.
    for (int request = 0; request < 4; ++request)
        held.push_back(service.replyHeld("ActivityUI", "GetYaoInfo", ActivityReplies::yaoInfo(1, 0)));
    auto screen = ShakeViewController::init();
    navigation->pushViewController(screen, true);
    for (int request = 1; request <= 4; ++request) {
        ASSERT_TRUE(waitForRequests("ActivityUI", "GetYaoInfo", request));
        EXPECT_TRUE(loadingShows());
        env.fastForwardBy(10.0);
    }
    EXPECT_TRUE(toastShows("网络异常，请稍后再试！"));
    EXPECT_FALSE(loadingShows());
    // Ten more seconds bring no fifth request, since four is the limit.
    env.fastForwardBy(10.0);
    EXPECT_EQ(service.requestsFor("ActivityUI", "GetYaoInfo").size(), 4u);
    // Releasing the held replies after the screen gave up still arms it.
    for (const auto& hold : held)
        hold->release();
    EXPECT_TRUE(env.runUntil([&] { return screen->isArmed(); })) << "a late reply still loads the screen";
}

}
