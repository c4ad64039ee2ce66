/*
 * Tests that the balance stored in settings, and the one shown on the prize tab's header and on
 * the account tab's head row, always follow the latest balance the service reported. The fixture
 * answers the tabs' requests, signs in, launches the tab bar, and visits the account tab and then
 * the prize tab until both show the launch balance. Each test scripts replies and taps through
 * screens. It then calls settle, which waits until neither tab is requesting and every reply has
 * arrived, before it reads labels and the stored value.
 */
#include "Application/RVViewController.h"

#include "Application/RvNavigationController.h"
#include "Base/MyUserDefault.h"
#include "MyAccount/NewUserCenterController.h"
#include "MyAccount/NewUserTableCell.h"
#include "Presentation/HeadToolBar.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/GoodsDetailsController.h"
#include "PrizeExchange/RewardGoodsView.h"
#include "PrizeExchange/RewardListViewController.h"
#include "PrizeExchange/RewardViewController.h"
#include "UI/Label.h"
#include "UI/TableView.h"
#include "Wire/MyCenterUI.h"
#include "Wire/ServiceReply.h"
#include "support/Application/TabBarTest.h"
#include "support/Wire/AwardReplies.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Tab = RVViewController::Tab;

constexpr const char* kAward = "AwardUI";
constexpr const char* kMyCenter = "MyCenterUI";
constexpr const char* kUserInfo = "GetUserInfo";
// The balance the scripted replies report at launch; SetUp asserts that both tabs show it as text
// before any test runs.
constexpr long long kBalanceAtLaunch = 1000;

// The application after launch, signed in, whose user has looked at the
// account tab and then chosen the prize tab: both show the balance.
class BalanceShownTest : public TabBarTest {
protected:
    void SetUp() override
    {
        // Scripted before the launch, so the tabs' first requests find their replies.
        answerTheTabsQuietly({prize()}, kBalanceAtLaunch);
        signIn();
        launchTabBar();
        choose(Tab::Account);
        // The account tab's user arrives with its reply; without this wait its head row would be
        // read before it is filled.
        ASSERT_TRUE(env.runUntil([&] { return tabBar->user()->user() != nullptr; }));
        choose(Tab::Prize);
        ASSERT_TRUE(env.runUntil([&] { return !prizeTab()->allGoodsAry().empty(); }));
        settle();
        ASSERT_EQ(prizeTabShows(), std::to_string(kBalanceAtLaunch));
        ASSERT_EQ(accountShows(), std::to_string(kBalanceAtLaunch));
    }

    // Settling here leaves no request or reply under way when the test ends.
    void TearDown() override { settle(); }

    static kit::Value prize()
    {
        // The one prize the list holds, costing 100, so an order brings the launch balance from
        // 1000 to 900.
        return AwardReplies::prize({.awardId = 7, .introduce = "礼品", .needBean = 100, .stock = -1, .type = 1});
    }

    void choose(Tab tab)
    {
        touch.tap(tabBar->tabButton(tab));
        env.runUntilIdle();
    }

    // Every request sent has had its reply, and what that led to is done.
    void settle()
    {
        // Both flags of the prize tab are checked, the list load and the balance request, as well
        // as the account tab's flag.
        ASSERT_TRUE(env.runUntil([&] {
            return !prizeTab()->isRequesting() && !prizeTab()->isRequestingWithGold() &&
                   !tabBar->user()->isRequesting();
        }));
        ASSERT_TRUE(waitForRepliesToArrive());
        env.runUntilIdle();
    }

    const std::shared_ptr<RewardViewController>& prizeTab() const { return tabBar->reward(); }
    std::string prizeTabShows() const { return prizeTab()->headBar()->rightLab()->text(); }
    std::string accountShows() const { return tabBar->user()->cellAt(NewUserCenterController::kHeadRow)->userJdsLab()->text(); }
    // The balance stored in the shared settings, which both tabs are expected to show.
    static long long stored() { return MyUserDefault::standardUserDefaults().getUserBeanNum().longLongValue(); }
    // Counts GetUserInfo requests from any screen, so a difference gives the reads between two
    // points.
    std::size_t balanceReads() const { return service.requestsFor(kMyCenter, kUserInfo).size(); }

    std::shared_ptr<kit::ViewController> top() const { return root->topViewController(); }
};

// Orders the prize from its detail screen and returns to the prize tab. The paid reply's Bean of
// 4200 must not be shown, and the one GetUserInfo read after the order, 900, must be stored and
// shown on both tabs.
TEST_F(BalanceShownTest, AfterAnOrderAndTheReturnToThePrizeTabTheBalanceIsReadOnce)
{
    const auto row = std::dynamic_pointer_cast<RewardGoodsView>(
        prizeTab()->goodsContent()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_NE(row, nullptr);
    touch.tap(row->leftBtn());
    touch.wait(1);
    const auto detail = std::dynamic_pointer_cast<GoodsDetailsController>(top());
    ASSERT_NE(detail, nullptr);
    service.reply(kAward, "GetLimit", AwardReplies::limit("ok"));
    touch.tap(detail->exchangeButton());
    ASSERT_TRUE(waitForRequests(kAward, "GetLimit"));
    // The exchange asks for confirmation after GetLimit; the replies for the payment and for the
    // screens after it are scripted before it is confirmed.
    ASSERT_TRUE(env.runUntil([&] { return alertShowing("兑换确认"); }));

    // The service charges 100; the paid reply repeats the balance of the
    // token's first send, which is never shown.
    const std::size_t readsBefore = balanceReads();
    service.reply(kAward, "PayOrder", R"({"flag":1,"body":{"Order":9,"NeedBean":100,"Bean":4200}})");
    service.reply(kMyCenter, kUserInfo, AwardReplies::userInfo(900));
    service.reply(kAward, "GetAwardRecord", AwardReplies::recordPage({}));
    service.reply(kAward, "GetAwardList", AwardReplies::awardPage({.awards = {prize()}, .bean = 900}));
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(env.runUntil([&] { return std::dynamic_pointer_cast<RewardListViewController>(top()) != nullptr; }));
    const auto records = std::dynamic_pointer_cast<RewardListViewController>(top());
    ASSERT_TRUE(waitForRepliesToArrive());
    // Lets timed work on the records screen run before its back button is tapped.
    env.fastForwardBy(1);

    touch.tap(records->headBar()->leftBtn());
    touch.wait(1);
    ASSERT_EQ(top(), tabBar);
    settle();

    EXPECT_EQ(balanceReads() - readsBefore, 1u) << "the balance after an order is read once";
    EXPECT_EQ(stored(), 900);
    EXPECT_EQ(prizeTabShows(), "900");
    EXPECT_EQ(accountShows(), "900");
}

// The price reply of the phone-credit form is held back until a later, separate read has stored
// 500. Once released, its older balance must not replace 500 in settings, on the form or on either
// tab.
TEST_F(BalanceShownTest, ABalanceToldByAnOlderRequestNeverReplacesANewerOneStoredOrShown)
{
    // The phone-credit form asks for its prices; their reply, which tells
    // the balance of that moment, comes late.
    const auto prices = service.replyHeld(kAward, "GetAwardFullInfoByType",
                                          AwardReplies::prices({100, 200, 300, 500}, 300));
    const auto button = labelShowing("话费兑换");
    ASSERT_NE(button, nullptr);
    touch.tap(button);
    env.runUntilIdle();
    const auto form = std::dynamic_pointer_cast<ExchangePViewController>(top());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitForRequests(kAward, "GetAwardFullInfoByType"));

    // A request sent later, by another screen, tells the balance first.
    service.reply(kMyCenter, kUserInfo, AwardReplies::userInfo(500));
    bool told = false;
    // A balance read sent straight through MyCenterUI, outside any screen; the second callback
    // marks it finished.
    MyCenterUI::getUserInfo().sendReadInBackground([](const ServiceReply&) { return true; },
                                                   [&told](bool) { told = true; }, [](const kit::Error&) {});
    ASSERT_TRUE(env.runUntil([&] { return told; }));
    env.runUntilIdle();

    prices->release();
    ASSERT_TRUE(env.runUntil([&] { return form->prices().has_value(); }));
    env.runUntilIdle();
    EXPECT_EQ(stored(), 500);
    // The form's rule text must be built from 500, not from the balance in the held reply.
    EXPECT_TRUE(labelShowing("2.您的账户现在有：500金豆，最多可兑换50元话费；"));

    root->popToRootViewControllerAnimated(false);
    env.runUntilIdle();
    ASSERT_EQ(top(), tabBar);
    EXPECT_EQ(prizeTabShows(), "500");
    EXPECT_EQ(accountShows(), "500");
    EXPECT_EQ(stored(), 500);
}

}
