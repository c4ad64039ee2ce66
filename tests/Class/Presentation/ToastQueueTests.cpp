/*
 * Checks the queue that holds toasts back while the shared status-bar toast is showing and shows
 * each one when the bar is free. The queue polls every kPollSeconds, so a queued toast starts
 * within one poll of the previous one ending and then runs its own kShowSeconds. An optional
 * callback reports a toast as shown only after its full time on screen, and not if the program is
 * asked to end first or the queue is reset. Direct StatusBar requests bypass the queue and are
 * still dropped while a toast shows.
 */
#include "Presentation/ToastQueue.h"

#include "Presentation/StatusBar.h"
#include "UI/Application.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ToastQueueTest : public ScreenTest {
protected:
    std::shared_ptr<StatusBar> toast = StatusBar::sharedView();
    std::shared_ptr<const kit::Image> laba = kit::Image::named("laba", 2);
    std::shared_ptr<const kit::Image> bean = kit::Image::named("tipBean", 2);

    // Lets the toast showing end and the queue take its turn.
    void nextToast() { env.fastForwardBy(StatusBar::kShowSeconds + ToastQueue::kPollSeconds); }
};

TEST_F(ToastQueueTest, QueuedToastsEachShowForTheirOwnTwoSecondsAfterTheOneShowing)
{
    StatusBar::showTipMessageWithStatus("网络不给力", laba);
    // Both queued requests wait; the plain StatusBar request below is dropped outright, leaving
    // two waiting.
    ToastQueue::showTipMessageWithStatus("恭喜您兑换成功", laba, "-800", bean);
    ToastQueue::showTipMessageWithStatus("报告金主,库存不足", laba);
    StatusBar::showTipMessageWithStatus("连接超时", laba);
    EXPECT_EQ(toast->stringLabel()->text(), "网络不给力");
    EXPECT_EQ(ToastQueue::waiting(), 2u);

    // After the first toast's time plus one poll, the queue has put up its first entry, coin text
    // included.
    nextToast();
    ASSERT_TRUE(toast->isShowing());
    EXPECT_EQ(toast->stringLabel()->text(), "恭喜您兑换成功");
    EXPECT_EQ(toast->coinLabel()->text(), "-800");

    // The queued toast started within one poll of the first ending, so two polls short of its time
    // it is still up; three polls later the next entry has replaced it and the queue is empty.
    env.fastForwardBy(StatusBar::kShowSeconds - 2 * ToastQueue::kPollSeconds);
    EXPECT_EQ(toast->stringLabel()->text(), "恭喜您兑换成功") << "a queued toast shows for its own two seconds";
    env.fastForwardBy(3 * ToastQueue::kPollSeconds);
    ASSERT_TRUE(toast->isShowing());
    EXPECT_EQ(toast->stringLabel()->text(), "报告金主,库存不足");
    EXPECT_EQ(ToastQueue::waiting(), 0u);

    // Nothing follows the last queued toast.
    nextToast();
    EXPECT_FALSE(toast->isShowing()) << "the plain toast asked for while one showed stays dropped";
}

TEST_F(ToastQueueTest, AToastGivenWhileNoneShowsShowsAtOnce)
{
    ToastQueue::showTipMessageWithStatus("报告金主,奖品限兑", laba);
    EXPECT_TRUE(toast->isShowing());
    EXPECT_EQ(toast->stringLabel()->text(), "报告金主,奖品限兑");
    EXPECT_EQ(ToastQueue::waiting(), 0u);
}

TEST_F(ToastQueueTest, AToastCountsAsShownOnlyOnceItHasHadItsWholeTimeOnTheScreen)
{
    StatusBar::showTipMessageWithStatus("网络不给力", laba);
    std::vector<std::string> shown;
    // The callbacks fire in queue order, each only when its own toast's time runs out.
    ToastQueue::showTipMessageWithStatus("恭喜您兑换成功", laba, "-800", bean, [&] { shown.push_back("paid"); });
    ToastQueue::showTipMessageWithStatus("报告金主,库存不足", laba, [&] { shown.push_back("refused"); });

    nextToast();
    ASSERT_EQ(toast->stringLabel()->text(), "恭喜您兑换成功");
    env.fastForwardBy(StatusBar::kShowSeconds - 2 * ToastQueue::kPollSeconds);
    EXPECT_TRUE(shown.empty()) << "told before the user could read it";
    env.fastForwardBy(3 * ToastQueue::kPollSeconds);
    EXPECT_EQ(shown, std::vector<std::string>{"paid"});

    nextToast();
    EXPECT_EQ(shown, (std::vector<std::string>{"paid", "refused"}));
}

// The program asked to end (a window's close, SIGTERM) goes on running for a
// moment: a toast it cuts off, or shows only then, was never seen whole.
TEST_F(ToastQueueTest, AToastCountsAsShownOnlyWhenItsWholeTimeWasOverBeforeTheProgramWasAskedToEnd)
{
    std::vector<std::string> shown;
    ToastQueue::showTipMessageWithStatus("报告金主,奖品限兑", laba, [&] { shown.push_back("before"); });
    // The first toast showed at once, and its callback fired when its two seconds ran out.
    env.fastForwardBy(StatusBar::kShowSeconds);
    ASSERT_EQ(shown, std::vector<std::string>{"before"});
    nextToast();

    ToastQueue::showTipMessageWithStatus("恭喜您兑换成功", laba, "-800", bean, [&] { shown.push_back("cut off"); });
    // The second toast is one poll short of its time when termination is requested, so its
    // callback never fires; the third, queued after the request, never counts either.
    env.fastForwardBy(StatusBar::kShowSeconds - ToastQueue::kPollSeconds);
    kit::Application::requestTermination();
    ToastQueue::showTipMessageWithStatus("报告金主,库存不足", laba, [&] { shown.push_back("after"); });
    env.fastForwardBy(3 * StatusBar::kShowSeconds);
    EXPECT_EQ(shown, std::vector<std::string>{"before"}) << "a toast the close cut off or came after counted as seen";
}

TEST_F(ToastQueueTest, AToastForgottenByAResetIsNeverToldAsShown)
{
    bool shown = false;
    ToastQueue::showTipMessageWithStatus("恭喜您兑换成功", laba, [&] { shown = true; });
    // A reset drops the pending callback of a toast that went up at once, so even after twice the
    // show time nothing is reported.
    ToastQueue::resetShared();
    env.fastForwardBy(2 * StatusBar::kShowSeconds);
    EXPECT_FALSE(shown);
}

}
