/*
 * Tests NetPrompt's single shared network alert. showNetAlert makes it or returns the existing
 * one, and resetNetAlertNil drops it so the next call makes a new one. showUnlessShowing shows the
 * alert only when none is up, and either way records the delegate with a tag. waitForButton
 * records without showing. One tap on the button calls each recorded delegate once, in the order
 * first recorded and with its own tag. It skips delegates already destroyed and clears the record,
 * so the next alert reaches only those who give up after the tap.
 */
#include "Presentation/NetPrompt.h"

#include "UI/AlertView.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using NetPromptTest = ScreenTest;

TEST_F(NetPromptTest, OneSharedAlertUntilItsHandlerDropsIt)
{
    EXPECT_FALSE(NetPrompt::isInit());
    auto first = NetPrompt::showNetAlert();
    ASSERT_TRUE(first);
    EXPECT_TRUE(NetPrompt::isInit());
    EXPECT_EQ(first->title(), "提示");
    EXPECT_EQ(first->message(), "网络不给力，请再试试吧");
    ASSERT_EQ(first->numberOfButtons(), 1);
    EXPECT_EQ(first->buttonTitleAtIndex(0), "点击刷新");
    // The alert made by showNetAlert carries no delegate and tag 0; delegates and tags come only
    // through showUnlessShowing and waitForButton.
    EXPECT_EQ(first->delegate(), nullptr);
    EXPECT_EQ(first->tag(), 0);

    // A second call returns the same object while the first has not been dropped.
    EXPECT_EQ(NetPrompt::showNetAlert(), first);

    NetPrompt::resetNetAlertNil();
    EXPECT_FALSE(NetPrompt::isInit());
    auto second = NetPrompt::showNetAlert();
    EXPECT_NE(second, first);
}

// A screen that gave up on the network: its button handler drops the shared
// alert and asks again, as every screen's does.
class GivenUp : public kit::AlertViewDelegate {
public:
    // Holds a reference to the test's list, which must outlive every instance.
    explicit GivenUp(std::vector<std::pair<GivenUp*, int>>& heard) : heard_(heard) {}
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int) override
    {
        // The test expects alert.tag() to read the tag this delegate was recorded with, not the
        // shown alert's own tag; login hears kLoginTag although the alert carries
        // kScreenRequestTag.
        heard_.emplace_back(this, alert.tag());
        // Every handler drops the shared alert, so one tap runs this several times; repeated drops
        // must do no harm.
        NetPrompt::resetNetAlertNil();
    }

private:
    std::vector<std::pair<GivenUp*, int>>& heard_;
};

TEST_F(NetPromptTest, OneTapOnTheButtonReachesEveryoneWhoGaveUpWhileItShowedEachWithItsTag)
{
    std::vector<std::pair<GivenUp*, int>> heard;
    const auto first = std::make_shared<GivenUp>(heard);
    const auto second = std::make_shared<GivenUp>(heard);
    auto gone = std::make_shared<GivenUp>(heard);
    const auto login = std::make_shared<GivenUp>(heard);

    // Only the call that finds no alert up shows one and returns true.
    EXPECT_TRUE(NetPrompt::showUnlessShowing(first, NetPrompt::kScreenRequestTag));
    const auto alert = kit::AlertView::visibleAlert();
    EXPECT_FALSE(NetPrompt::showUnlessShowing(second, NetPrompt::kScreenRequestTag));
    EXPECT_FALSE(NetPrompt::showUnlessShowing(gone, NetPrompt::kScreenRequestTag));
    // A different tag does not earn a second alert while one is up.
    EXPECT_FALSE(NetPrompt::showUnlessShowing(login, NetPrompt::kLoginTag));
    EXPECT_FALSE(NetPrompt::showUnlessShowing(second, NetPrompt::kScreenRequestTag)) << "gave up twice, asks once";
    // Destroyed before the tap, this delegate must not be called.
    gone.reset();
    EXPECT_EQ(kit::AlertView::visibleAlert(), alert);
    EXPECT_TRUE(kit::AlertView::waitingAlerts().empty()) << "one alert for them all";
    EXPECT_EQ(alert->tag(), NetPrompt::kScreenRequestTag);

    ASSERT_TRUE(tapAlertButton(NetPrompt::kButtonTitle));
    const std::vector<std::pair<GivenUp*, int>> expected{{first.get(), NetPrompt::kScreenRequestTag},
                                                         {second.get(), NetPrompt::kScreenRequestTag},
                                                         {login.get(), NetPrompt::kLoginTag}};
    EXPECT_EQ(heard, expected);
    // The handlers dropped the shared alert, so nothing is held after the tap.
    EXPECT_FALSE(NetPrompt::isInit());

    // The next outage starts a new alert, heard only by who gives up then.
    env.fastForwardBy(1);
    heard.clear();
    EXPECT_TRUE(NetPrompt::showUnlessShowing(second, NetPrompt::kScreenRequestTag));
    ASSERT_TRUE(tapAlertButton(NetPrompt::kButtonTitle));
    EXPECT_EQ(heard, (std::vector<std::pair<GivenUp*, int>>{{second.get(), NetPrompt::kScreenRequestTag}}));
}

TEST_F(NetPromptTest, WhoGaveUpWithoutAWordHearsTheButtonOfTheAlertShowingOrElseOfTheNextOne)
{
    std::vector<std::pair<GivenUp*, int>> heard;
    const auto early = std::make_shared<GivenUp>(heard);
    const auto shower = std::make_shared<GivenUp>(heard);
    const auto late = std::make_shared<GivenUp>(heard);

    // Recorded before any alert exists, this delegate still hears the next alert's button.
    NetPrompt::waitForButton(early, NetPrompt::kScreenRequestTag);
    EXPECT_FALSE(NetPrompt::isInit()) << "waiting shows nothing";
    EXPECT_TRUE(NetPrompt::showUnlessShowing(shower, NetPrompt::kScreenRequestTag));
    NetPrompt::waitForButton(late, NetPrompt::kScreenRequestTag);
    // Recording early again neither duplicates it nor moves it behind late.
    NetPrompt::waitForButton(early, NetPrompt::kScreenRequestTag);
    EXPECT_TRUE(kit::AlertView::waitingAlerts().empty()) << "one alert for them all";

    ASSERT_TRUE(tapAlertButton(NetPrompt::kButtonTitle));
    const std::vector<std::pair<GivenUp*, int>> expected{{early.get(), NetPrompt::kScreenRequestTag},
                                                         {shower.get(), NetPrompt::kScreenRequestTag},
                                                         {late.get(), NetPrompt::kScreenRequestTag}};
    EXPECT_EQ(heard, expected);

    // The tap was their last: the next alert reaches only who gives up then.
    env.fastForwardBy(1);
    heard.clear();
    EXPECT_TRUE(NetPrompt::showUnlessShowing(shower, NetPrompt::kScreenRequestTag));
    ASSERT_TRUE(tapAlertButton(NetPrompt::kButtonTitle));
    EXPECT_EQ(heard, (std::vector<std::pair<GivenUp*, int>>{{shower.get(), NetPrompt::kScreenRequestTag}}));
}

}
