#include "PrizeExchange/OrderPayment.h"

#include "Base/MyUserDefault.h"
#include "Foundation/Clock.h"
#include "Foundation/UserDefaults.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/StatusBar.h"
#include "PrizeExchange/EarlierOrderAlert.h"
#include "PrizeExchange/RewardViewController.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr const char* kModule = "AwardUI";
constexpr const char* kMethod = "PayOrder";

std::string paid(long long needBean, long long bean)
{
    return ServiceReplies::success(kit::Value::fromJson({{"Order", 7}, {"NeedBean", needBean}, {"Bean", bean}}));
}

// A gift code ordered by an earlier run of the program, whose outcome that
// run never learnt, as the settings store keeps it.
struct EarlierOrder {
    const char* token;
    int awardId;
    long long cost;
    const char* name;
};

// Orders kept pending by an earlier run (an earlier version placed several
// at a time), and the prize tab on the screen.
class OrderPaymentTest : public ScreenTest {
protected:
    OrderPaymentTest()
    {
        signIn();
        settings.setIsShowDutyView(1);
    }

    static void keepPending(const std::vector<EarlierOrder>& orders)
    {
        kit::Value stored = kit::Value::list();
        for (const EarlierOrder& order : orders) {
            kit::Value pending = kit::Value::dictionary();
            pending.set("Order", kit::Value::fromJson({{"Type", 3}, {"AwardId", order.awardId}, {"RequestToken", order.token}}));
            pending.set("Cost", order.cost);
            pending.set("Name", order.name);
            pending.set("Time", static_cast<long long>(kit::Clock::now()));
            stored.append(pending);
        }
        kit::UserDefaults::standardUserDefaults().setObject(stored, "PendingOrders");
    }

    // The prize tab, loaded with the balance `beans`.
    std::shared_ptr<RewardViewController> showPrizeTab(long long beans)
    {
        const auto tab = RewardViewController::create();
        show(tab);
        service.reply(kModule, "GetAwardList", AwardReplies::awardPage({.awards = AwardReplies::prizes(2), .bean = beans}));
        tab->initWithObjects();
        EXPECT_TRUE(waitForRequests(kModule, "GetAwardList"));
        EXPECT_TRUE(env.runUntil([&] { return !tab->isRequesting(); }));
        env.runUntilIdle();
        return tab;
    }

    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
};

TEST_F(OrderPaymentTest, TwoOrdersResumedTogetherAreEachToldAndNothingIsChargedInSilence)
{
    keepPending({{"a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1a1", 12, 800, "视频会员周卡"},
                 {"b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2b2", 15, 1500, "超市购物卡"}});
    // Whichever is asked first: each paid at the price it was placed at.
    service.reply(kModule, kMethod, ServiceReplies::success());
    service.reply(kModule, kMethod, ServiceReplies::success());
    ASSERT_TRUE(OrderPayment::isInDoubt());

    OrderPayment::resumePending();
    ASSERT_TRUE(waitForRequests(kModule, kMethod, 2));
    ASSERT_TRUE(env.runUntil([] { return !OrderPayment::isInDoubt(); }));
    env.runUntilIdle();

    // Each named, as the orders of a run that ended are, one after the other.
    std::multiset<std::string> told;
    for (int alert = 0; alert < 2; ++alert) {
        env.fastForwardBy(1);
        ASSERT_NE(kit::AlertView::visibleAlert(), nullptr) << "alert " << alert + 1 << " of 2";
        told.insert(kit::AlertView::visibleAlert()->message());
        EXPECT_EQ(OrderPayment::pendingOrders().size(), std::size_t(2 - alert)) << "left before it was read";
        ASSERT_TRUE(tapAlertButton(EarlierOrderAlert::kButtonTitle));
    }
    EXPECT_EQ(told, (std::multiset<std::string>{"您之前兑换的“视频会员周卡”已兑换成功，扣除800金豆。",
                                                "您之前兑换的“超市购物卡”已兑换成功，扣除1500金豆。"}));
    EXPECT_FALSE(StatusBar::sharedView()->isShowing()) << "a bare toast beside the alerts";
    EXPECT_TRUE(OrderPayment::pendingOrders().isNothing()) << "each left once the user had seen its outcome";
}

TEST_F(OrderPaymentTest, AResentOrdersOutcomeNeverShowsItsOldBalanceOverTheNewerOne)
{
    const auto tab = showPrizeTab(18650);
    ASSERT_EQ(tab->headBar()->rightLab()->text(), "18650");
    keepPending({{"c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3c3", 12, 800, "视频会员周卡"}});
    // The service placed the order long ago and answers its token with the
    // outcome of then, whose balance is long gone.
    service.reply(kModule, kMethod, paid(800, 4200));
    const auto balance = service.replyHeld("MyCenterUI", "GetUserInfo", AwardReplies::userInfo(18650));

    OrderPayment::resumePending();
    ASSERT_TRUE(env.runUntil([] { return !OrderPayment::isInDoubt(); }));
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo")) << "the balance is not read again";
    env.runUntilIdle();
    EXPECT_EQ(tab->headBar()->rightLab()->text(), "18650");
    EXPECT_EQ(settings.getUserBeanNum().longLongValue(), 18650);
    EXPECT_TRUE(alertShowing("恭喜您兑换成功", "您之前兑换的“视频会员周卡”已兑换成功，扣除800金豆。"));

    balance->release();
    service.releaseAll();
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(tab->headBar()->rightLab()->text(), "18650");
}

}
