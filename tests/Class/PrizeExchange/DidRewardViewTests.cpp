#include "PrizeExchange/DidRewardView.h"

#include "Base/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Random.h"
#include "Foundation/UserDefaults.h"
#include "Presentation/LoadingView.h"
#include "Presentation/StatusBar.h"
#include "PrizeExchange/EarlierOrderAlert.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/OrderPayment.h"
#include "UI/AlertView.h"
#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/ViewController.h"
#include "Wire/MoneyMoved.h"
#include "support/Application/ScreenPixels.h"
#include "support/Application/ScreenTest.h"
#include "support/Application/SharedInstances.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kModule = "AwardUI";
constexpr const char* kMethod = "PayOrder";
constexpr double kTimeOutSeconds = 10;
// Where an order's request token stands in the bodies it is sent with.
constexpr const char* kTokenPlace = "{token}";

// A paid order as the service answers it: the order, its cost and the balance after it.
std::string paid(long long needBean, long long bean)
{
    return ServiceReplies::success(kit::Value::fromJson({{"Order", 7}, {"NeedBean", needBean}, {"Bean", bean}}));
}

std::shared_ptr<GoodsModel> prize(int awardId, int type, int needBean)
{
    return GoodsModel::initGoodsModelByDictionary(
        AwardReplies::prize({.awardId = awardId, .introduce = "礼品", .needBean = needBean, .type = type}));
}

// `text` with kTokenPlace replaced by `token`.
std::string withToken(std::string text, const std::string& token)
{
    if (const auto place = text.find(kTokenPlace); place != std::string::npos)
        text.replace(place, std::string(kTokenPlace).size(), token);
    return text;
}

// An order confirmation over a plain screen, with the user's balance stored
// and the notifications of a paid order recorded in the order they came:
// the word that money moved and the orders changed ("MoneyMoved"), and
// "popview". Every order gets a token of its own, as in the application.
class DidRewardViewTest : public ScreenTest {
protected:
    using Fill = std::function<void(DidRewardView&)>;

    explicit DidRewardViewTest(kit::UITestEnvironment::Metrics metrics = kit::UITestEnvironment::Metrics::Fixed)
        : ScreenTest(Profile::iPhone5, metrics)
    {
        signIn();
        settings.setUserBeanNum(10000);
        auto& centre = kit::NotificationCenter::defaultCenter();
        centre.addObserver(observer, MoneyMoved::kNotification, [this](const kit::Notification& notification) {
            if (MoneyMoved::changeOf(notification).ordersChanged)
                posted.push_back(notification.name);
        });
        centre.addObserver(observer, DidRewardView::kPopViewNotification,
                           [this](const kit::Notification& notification) { posted.push_back(notification.name); });
    }

    std::shared_ptr<DidRewardView> present(const Fill& fill)
    {
        auto confirmation = DidRewardView::create(screen->view()->bounds());
        fill(*confirmation);
        confirmation->presentOn(screen->view());
        env.runUntilIdle();
        return confirmation;
    }

    // Confirms and waits until the view has gone.
    ::testing::AssertionResult confirmAndWaitForTheEnd(const std::shared_ptr<DidRewardView>& confirmation)
    {
        if (!tapAlertButton("确定"))
            return ::testing::AssertionFailure() << "no confirmation alert";
        if (!env.runUntil([&] { return confirmation->superview() == nullptr; }))
            return ::testing::AssertionFailure() << "the confirmation stayed";
        env.runUntilIdle();
        return ::testing::AssertionSuccess();
    }

    std::string sentBody() const
    {
        const auto requests = service.requestsFor(kModule, kMethod);
        return requests.empty() ? std::string() : requests.front().body;
    }

    // The order's cost and the balance after it, as the service would count them.
    std::string paidFromStoredBalance(long long cost) const
    {
        return paid(cost, settings.getUserBeanNum().longLongValue() - cost);
    }

    std::vector<std::string> tokensSent() const
    {
        std::vector<std::string> tokens;
        for (const kit::Value& params : service.paramsFor(kModule, kMethod))
            tokens.push_back(params["RequestToken"].stringValue());
        return tokens;
    }

    // A card of 800 beans (prize 15) and a gift code of 500 (prize 12).
    static void card(DidRewardView& view)
    {
        view.setType(3);
        view.setRewardType(5);
        view.setGoods(prize(15, 3, 800));
        view.setNeedBean(800);
        view.setGoodsName("礼品");
    }
    static void giftCode(DidRewardView& view)
    {
        view.setType(1);
        view.setRewardType(3);
        view.setGoods(prize(12, 1, 500));
        view.setNeedBean(500);
        view.setGoodsName("礼品");
    }

    // Numbers that never repeat, so that no two orders share a token (the
    // source is copied for each number: the count is shared).
    kit::Random::SourceGuard countingTokens = kit::Random::setSourceForTesting(
        [count = std::make_shared<std::uint32_t>(0)] { return ++*count; });
    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    std::shared_ptr<kit::ViewController> screen = kit::ViewController::create();
    std::shared_ptr<kit::NavigationController> navigation = show(screen);
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    std::vector<std::string> posted;
};

TEST_F(DidRewardViewTest, EachOrderKindAsksItsQuestionAndSendsItsKeysWithTheirKinds)
{
    struct Row {
        const char* kind;
        DidRewardViewTest::Fill fill;
        const char* message;
        const char* showCoin;
        const char* body;
        long long balanceAfter;
    };
    const std::vector<Row> rows = {
        {"QQ coins",
         [](DidRewardView& view) {
             view.setType(DidRewardView::kQQCoinsKind);
             view.setRewardType(1);
             view.setQNumber("10001");
             view.setGetCoins("10");
             view.setQCount(10);
             view.setArg0(100);
             view.setChargeStyle("10Q币");
         },
         "兑换“10Q币”\nQQ号：10001", "-1000", R"(PARAM={"Num":10,"QQ":"10001","RequestToken":"{token}","Type":1,"sid":"5f1c0b6e2d9a4e87"})",
         9000},
        {"phone credit",
         [](DidRewardView& view) {
             view.setType(DidRewardView::kRechargeKind);
             view.setRewardType(2);
             view.setPhoneNumber("13800138000");
             view.setChargeStyle("20元话费");
             view.setGetHfInt(20);
             view.setArg0(2100);
         },
         "兑换“20元话费”\n手机号：13800138000", "-2100",
         R"(PARAM={"Num":20,"Phone":"13800138000","RequestToken":"{token}","Type":2,"sid":"5f1c0b6e2d9a4e87"})", 7900},
        {"gift code",
         [](DidRewardView& view) {
             view.setType(1);
             view.setRewardType(3);
             view.setGoods(prize(12, 1, 500));
             view.setNeedBean(500);
             view.setGoodsName("礼品");
         },
         "您确认用500金豆兑换“礼品”奖品么？", "-500", R"(PARAM={"AwardId":12,"RequestToken":"{token}","Type":3,"sid":"5f1c0b6e2d9a4e87"})",
         9500},
        {"goods by post",
         [](DidRewardView& view) {
             view.setIsAdress(true);
             view.setGoods(prize(14, 2, 3000));
             view.setName("张三");
             view.setArea("北京市 北京市 东城区");
             view.setAdress("东华门大街1号");
             view.setPhoneNumber("13800138000");
         },
         "奖品名称：礼品\n收货人：张三\n邮寄地址：北京市 北京市 东城区东华门大街1号\n手机号码：13800138000", "-3000",
         R"(PARAM={"Address":"东华门大街1号","Area":"北京市 北京市 东城区","AwardId":"14","Name":"张三",)"
         R"("Phone":"13800138000","RequestToken":"{token}","Type":"4","sid":"5f1c0b6e2d9a4e87"})",
         7000},
        {"card",
         [](DidRewardView& view) {
             view.setType(3);
             view.setRewardType(5);
             view.setGoods(prize(15, 3, 800));
             view.setNeedBean(800);
             view.setGoodsName("礼品");
         },
         "您确认用800金豆兑换“礼品”奖品么？", "-800", R"(PARAM={"AwardId":15,"RequestToken":"{token}","Type":5,"sid":"5f1c0b6e2d9a4e87"})",
         9200},
        {"Alipay",
         [](DidRewardView& view) {
             view.setType(DidRewardView::kRechargeKind);
             view.setRewardType(6);
             view.setIsRecharge(true);
             view.setRechargeType("支付宝");
             view.setPhoneNumber("a.b@example.com");
             view.setChargeStyle("50元");
             view.setGetHfInt(50);
             view.setArg0(5200);
         },
         "兑换“50元”\n支付宝号：a.b@example.com", "-5200",
         R"(PARAM={"Num":50,"RequestToken":"{token}","Type":6,"account":"a.b@example.com","sid":"5f1c0b6e2d9a4e87"})", 4800},
        {"Tenpay",
         [](DidRewardView& view) {
             view.setType(DidRewardView::kRechargeKind);
             view.setRewardType(7);
             view.setIsRecharge(true);
             view.setRechargeType("财付通");
             view.setPhoneNumber("123456");
             view.setChargeStyle("100元");
             view.setGetHfInt(100);
             view.setArg0(10000);
         },
         "兑换“100元”\n财付通号：123456", "-10000",
         R"(PARAM={"Num":100,"RequestToken":"{token}","Type":7,"account":"123456","sid":"5f1c0b6e2d9a4e87"})", 0},
    };
    std::size_t sent = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        settings.setUserBeanNum(10000);
        posted.clear();
        service.reply(kModule, kMethod, paid(10000 - row.balanceAfter, row.balanceAfter));

        const auto confirmation = present(row.fill);
        ASSERT_TRUE(alertShowing("兑换确认", row.message));
        EXPECT_EQ(confirmation->showCoin(), row.showCoin);
        EXPECT_EQ(confirmation->superview(), screen->view()) << "the screen is covered while the user decides";
        ASSERT_TRUE(confirmAndWaitForTheEnd(confirmation));

        ++sent;
        const auto requests = service.requestsFor(kModule, kMethod);
        ASSERT_EQ(requests.size(), sent);
        const std::vector<std::string> tokens = tokensSent();
        EXPECT_EQ(requests.back().body, withToken(row.body, tokens.back()));
        EXPECT_EQ(std::set<std::string>(tokens.begin(), tokens.end()).size(), sent) << "each order is an action of its own";
        EXPECT_TRUE(toastShows("恭喜您兑换成功"));
        EXPECT_EQ(settings.getUserBeanNum().longLongValue(), 10000)
            << "the balance is read again by whoever shows it, never taken from the order's reply";
        EXPECT_EQ(posted, (std::vector<std::string>{"MoneyMoved", "popview"}));
        EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);
        env.fastForwardBy(3);
    }
}

TEST_F(DidRewardViewTest, EveryRefusalCodeEndsTheConfirmationWithItsToastOrSilently)
{
    struct Row {
        int code;
        std::optional<std::string> toast;
    };
    const std::vector<Row> rows = {
        {-20006002, "报告金主,金豆不足"},     {-20006003, "报告金主,库存不足"},
        {-20006004, "报告金主,奖品限兑"},     {-20006005, "报告金主,奖品下架"},
        {-20006006, "报告金主,生成订单失败"}, {-20006007, "报告金主,生成消费记录失败"},
        {-1, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        service.reply(kModule, kMethod, ServiceReplies::failure(row.code));
        const auto confirmation = present([](DidRewardView& view) {
            view.setType(1);
            view.setRewardType(3);
            view.setGoods(prize(12, 1, 500));
            view.setNeedBean(500);
        });
        ASSERT_TRUE(confirmAndWaitForTheEnd(confirmation));

        if (row.toast) {
            EXPECT_TRUE(toastShows(*row.toast));
        } else {
            EXPECT_FALSE(StatusBar::sharedView()->isShowing());
        }
        EXPECT_EQ(settings.getUserBeanNum().longLongValue(), 10000) << "a refusal costs nothing";
        EXPECT_TRUE(posted.empty());
        env.fastForwardBy(3);
    }
}

TEST_F(DidRewardViewTest, CancelSendsNothingAndUncoversTheScreen)
{
    const auto confirmation = present([](DidRewardView& view) {
        view.setType(1);
        view.setRewardType(3);
        view.setGoods(prize(12, 1, 500));
    });
    ASSERT_TRUE(tapAlertButton("取消"));
    env.runUntilIdle();

    EXPECT_EQ(confirmation->superview(), nullptr);
    EXPECT_EQ(service.requestCount(), 0u);
    EXPECT_FALSE(kit::AlertView::visibleAlert());
}

// The confirmation with its texts measured and drawn by pango, as the
// window draws them.
class DidRewardViewDrawnTest : public DidRewardViewTest {
protected:
    DidRewardViewDrawnTest() : DidRewardViewTest(kit::UITestEnvironment::Metrics::Pango) {}
};

TEST_F(DidRewardViewDrawnTest, TheNoteOfAnOrderInDoubtSharesItsTextBetweenItsTwoLines)
{
    const auto late = service.replyHeld(kModule, kMethod, paid(800, 9200));
    const auto second = service.replyHeld(kModule, kMethod, paid(800, 9200));
    const auto confirmation = present(card);
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(waitForRequests(kModule, kMethod));
    env.fastForwardBy(kTimeOutSeconds);
    ASSERT_TRUE(waitForRequests(kModule, kMethod, 2));
    const auto note = labelShowing(DidRewardView::kUnsureText);
    ASSERT_NE(note, nullptr);

    // The white ink of each line, the note's two lines standing in its top
    // and bottom halves: a last line holding "兑换" alone has a tenth of
    // the first line's.
    const ScreenPixels pixels;
    const kit::Rect frame = ScreenPixels::screenFrame(*note);
    const double half = frame.height() / 2;
    const std::size_t first = pixels.count({frame.minX(), frame.minY(), frame.width(), half}, kit::Color::white());
    const std::size_t last = pixels.count({frame.minX(), frame.minY() + half, frame.width(), half}, kit::Color::white());
    ASSERT_GT(first, 0u) << "the note draws no text";
    EXPECT_GT(last, first * 2 / 3) << "the last line holds a word alone";

    late->release();
    second->release();
    ASSERT_TRUE(env.runUntil([&] { return confirmation->superview() == nullptr; }));
}

// What the service answers an order sent again after a time-out (it answers
// every send of the same action alike), and what the user is told and keeps.
struct AfterATimeOut {
    const char* name;
    std::string reply;
    const char* toast;
    // The paid cost the status bar shows; nothing when no bean was paid.
    std::optional<std::string> coinShown;
    // The stored balance after it: never the reply's.
    long long balance;
    std::vector<std::string> posted;
};

std::vector<AfterATimeOut> afterATimeOut()
{
    return {
        {"Paid", paid(800, 9200), "恭喜您兑换成功", "-800", 10000, {"MoneyMoved", "popview"}},
        {"Refused", ServiceReplies::failure(-20006002), "报告金主,金豆不足", std::nullopt, 10000, {}},
    };
}

class DidRewardViewAfterATimeOutTest : public DidRewardViewTest, public ::testing::WithParamInterface<AfterATimeOut> {};

INSTANTIATE_TEST_SUITE_P(Outcomes, DidRewardViewAfterATimeOutTest, ::testing::ValuesIn(afterATimeOut()),
                         [](const ::testing::TestParamInfo<AfterATimeOut>& info) { return info.param.name; });

TEST_P(DidRewardViewAfterATimeOutTest, TheOrderIsAskedForAgainUnderTheSameTokenAndItsOutcomeIsTold)
{
    // The first answer is held past the time-out, the second until the
    // screen has been looked at.
    const auto late = service.replyHeld(kModule, kMethod, GetParam().reply);
    const auto second = service.replyHeld(kModule, kMethod, GetParam().reply);
    const auto confirmation = present(card);
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(waitForRequests(kModule, kMethod));

    env.fastForwardBy(kTimeOutSeconds);
    ASSERT_TRUE(waitForRequests(kModule, kMethod, 2)) << "sent again at once: the time-out waited already";
    EXPECT_FALSE(toastShows("连接超时，请稍后再试")) << "no invitation to pay again while the order may have gone through";
    EXPECT_EQ(confirmation->superview(), screen->view()) << "the screen stays covered until the outcome is known";
    EXPECT_NE(labelShowing(DidRewardView::kUnsureText), nullptr) << "the user hears that the outcome is being checked";
    EXPECT_NE(LoadingView::showLoadingView().animationView(), nullptr) << "the money screen never sits idle";
    EXPECT_EQ(OrderPayment::pendingOrders().size(), 1u) << "kept until its outcome is known";
    EXPECT_TRUE(OrderPayment::isInDoubt());

    second->release();
    ASSERT_TRUE(env.runUntil([&] { return confirmation->superview() == nullptr; }));
    env.runUntilIdle();
    const std::vector<std::string> tokens = tokensSent();
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[1], tokens[0]) << "the resend is the same action";
    EXPECT_TRUE(toastShows(GetParam().toast));
    if (GetParam().coinShown) {
        EXPECT_EQ(StatusBar::sharedView()->coinLabel()->text(), *GetParam().coinShown);
    }
    EXPECT_EQ(settings.getUserBeanNum().longLongValue(), GetParam().balance);
    EXPECT_EQ(posted, GetParam().posted);
    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);
    EXPECT_FALSE(OrderPayment::isInDoubt());
    env.fastForwardBy(StatusBar::kShowSeconds);
    EXPECT_TRUE(OrderPayment::pendingOrders().isNothing()) << "kept until its outcome was seen";

    late->release();
    ASSERT_TRUE(waitForRepliesToArrive());
    env.fastForwardBy(3);
    EXPECT_EQ(posted, GetParam().posted) << "the late first reply changes nothing";
    EXPECT_EQ(settings.getUserBeanNum().longLongValue(), GetParam().balance);
}

TEST_F(DidRewardViewTest, AnOrderWhoseRepliesNeverComeStaysPendingAndTheNextLaunchFindsItPaid)
{
    // The three sends of the confirmation and the watch's next one.
    for (int send = 0; send <= OrderPayment::kMostSends; ++send)
        service.replyHeld(kModule, kMethod, paid(800, 9200));
    const auto confirmation = present(card);
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(waitForRequests(kModule, kMethod));
    for (int send = 2; send <= OrderPayment::kMostSends; ++send) {
        env.fastForwardBy(kTimeOutSeconds);
        ASSERT_TRUE(waitForRequests(kModule, kMethod, send));
        EXPECT_EQ(confirmation->superview(), screen->view());
    }
    env.fastForwardBy(kTimeOutSeconds);
    ASSERT_TRUE(env.runUntil([] { return toastShows("兑换结果确认中，请勿重复兑换"); }));
    EXPECT_TRUE(posted.empty());
    ASSERT_EQ(OrderPayment::pendingOrders().size(), 1u) << "the order waits for its outcome";
    EXPECT_TRUE(OrderPayment::isInDoubt());
    ASSERT_TRUE(waitForRequests(kModule, kMethod, OrderPayment::kMostSends + 1))
        << "a stalled service is asked again at once, so that its first answer settles the order";

    // The program ends with the order in doubt; the next launch asks again
    // under the same token after its login and learns that it was paid.
    OrderPayment::resetShared();
    service.releaseAll();
    ASSERT_TRUE(waitForRepliesToArrive());
    env.fastForwardBy(3);
    EXPECT_TRUE(posted.empty()) << "the replies of an ended program change nothing";
    service.reply(kModule, kMethod, paid(800, 9200));
    settings.setSid("sid-of-the-next-launch");
    OrderPayment::resumePending();
    ASSERT_TRUE(env.runUntil([&] { return !OrderPayment::isInDoubt(); }));
    env.runUntilIdle();
    const kit::Value resent = service.paramsFor(kModule, kMethod).back();
    EXPECT_EQ(resent["RequestToken"].stringValue(), tokensSent().front());
    EXPECT_EQ(resent["AwardId"].intValue(), 15);
    EXPECT_EQ(resent["sid"].stringValue(), "sid-of-the-next-launch");
    EXPECT_TRUE(alertShowing("恭喜您兑换成功", "您之前兑换的“礼品”已兑换成功，扣除800金豆。"))
        << "the order of a run that ended is named to whatever the user sees now";
    EXPECT_FALSE(toastShows("恭喜您兑换成功"));
    EXPECT_EQ(posted, std::vector<std::string>{"MoneyMoved"})
        << "an outcome a login learnt opens nothing over the screen in front";
    env.fastForwardBy(StatusBar::kShowSeconds);
    EXPECT_EQ(OrderPayment::pendingOrders().size(), 1u) << "forgotten before the user read it";
    ASSERT_TRUE(tapAlertButton(EarlierOrderAlert::kButtonTitle));
    EXPECT_TRUE(OrderPayment::pendingOrders().isNothing());
}

// Where the user is when the outcome of an order whose first round ended in
// doubt comes, and how it is told there.
struct OutcomeAfterTheDoubt {
    const char* name;
    // Whether another screen covers the order's screen by then.
    bool screenLeft;
    // The toast, or the alert's title and message; nothing for none.
    std::optional<std::string> toast;
    std::optional<std::pair<std::string, std::string>> alert;
};

void PrintTo(const OutcomeAfterTheDoubt& outcome, std::ostream* out)
{
    *out << outcome.name;
}

class DidRewardViewOutcomeAfterTheDoubtTest : public DidRewardViewTest,
                                              public ::testing::WithParamInterface<OutcomeAfterTheDoubt> {};

INSTANTIATE_TEST_SUITE_P(
    Places, DidRewardViewOutcomeAfterTheDoubtTest,
    ::testing::Values(OutcomeAfterTheDoubt{"OnItsScreen", false, "恭喜您兑换成功", std::nullopt},
                      OutcomeAfterTheDoubt{"AfterItsScreenWasLeft", true, std::nullopt,
                                           std::pair<std::string, std::string>{
                                               "恭喜您兑换成功", "您之前兑换的“礼品”已兑换成功，扣除800金豆。"}}),
    [](const ::testing::TestParamInfo<OutcomeAfterTheDoubt>& info) { return info.param.name; });

// Three time-outs leave the card in doubt: the screen is the user's again,
// and says that the order is being checked until its outcome comes, as soon
// as the service answers; the bare toast only where the order was confirmed.
TEST_P(DidRewardViewOutcomeAfterTheDoubtTest, TheScreenKeepsSayingSoAndTheOutcomeIsToldAsWhereTheUserIsAsks)
{
    for (int send = 0; send <= OrderPayment::kMostSends; ++send)
        service.replyHeld(kModule, kMethod, paid(800, 9200));
    int backTaps = 0;
    const auto back = kit::Button::create({10, 20, 60, 44});
    back->addAction("back", kit::ControlEvents::TouchUpInside, [&](kit::Control&) { ++backTaps; });
    screen->view()->addSubview(back);
    const auto confirmation = present(card);
    ASSERT_TRUE(tapAlertButton("确定"));
    for (int send = 1; send <= OrderPayment::kMostSends; ++send) {
        ASSERT_TRUE(waitForRequests(kModule, kMethod, send));
        env.fastForwardBy(kTimeOutSeconds);
    }
    ASSERT_TRUE(env.runUntil([] { return toastShows("兑换结果确认中，请勿重复兑换"); }));

    // Long after, the screen still says so and takes the user's touches.
    env.fastForwardBy(15);
    EXPECT_TRUE(OrderPayment::isInDoubt());
    EXPECT_NE(labelShowing(DidRewardView::kUnsureText), nullptr) << "the screen says nothing of the order in doubt";
    EXPECT_NE(LoadingView::showLoadingView().animationView(), nullptr) << "the screen shows no work under way";
    touch.tap(back);
    EXPECT_EQ(backTaps, 1) << "the screen is still covered";

    if (GetParam().screenLeft) {
        navigation->pushViewController(kit::ViewController::create(), false);
        env.runUntilIdle();
        EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr) << "the animation followed the user away";
    }
    service.releaseAll();
    ASSERT_TRUE(env.runUntil([] { return !OrderPayment::isInDoubt(); }));
    env.runUntilIdle();

    EXPECT_EQ(confirmation->superview(), nullptr);
    EXPECT_EQ(labelShowing(DidRewardView::kUnsureText), nullptr);
    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);
    EXPECT_EQ(toastShows("恭喜您兑换成功"), GetParam().toast.has_value());
    if (GetParam().toast) {
        EXPECT_EQ(StatusBar::sharedView()->coinLabel()->text(), "-800");
    }
    if (GetParam().alert) {
        EXPECT_TRUE(alertShowing(GetParam().alert->first, GetParam().alert->second));
    } else {
        EXPECT_FALSE(kit::AlertView::visibleAlert());
    }
    EXPECT_EQ(posted, std::vector<std::string>{"MoneyMoved"}) << "an outcome nobody waited for opens nothing";
    const std::vector<std::string> tokens = tokensSent();
    EXPECT_EQ(std::set<std::string>(tokens.begin(), tokens.end()).size(), 1u) << "one order, asked about again";
}

TEST_F(DidRewardViewTest, WhileAnOrderIsInDoubtConfirmAsksAboutItAndOnlyTheNextConfirmationOrders)
{
    // A card whose outcome stays unknown: three time-outs. The service
    // refuses it, out of stock, whenever it answers.
    const std::string outOfStock = ServiceReplies::failure(-20006003);
    for (int send = 0; send <= OrderPayment::kMostSends; ++send)
        service.replyHeld(kModule, kMethod, outOfStock);
    const auto cardAsked = present(card);
    ASSERT_TRUE(tapAlertButton("确定"));
    for (int send = 1; send <= OrderPayment::kMostSends; ++send) {
        ASSERT_TRUE(waitForRequests(kModule, kMethod, send));
        env.fastForwardBy(kTimeOutSeconds);
    }
    ASSERT_TRUE(env.runUntil([] { return toastShows("兑换结果确认中，请勿重复兑换"); }));
    ASSERT_TRUE(waitForRequests(kModule, kMethod, OrderPayment::kMostSends + 1));
    env.fastForwardBy(3);

    // "确定" of a gift code asks about the card and places nothing of its own.
    const auto giftCodeAsked = present(giftCode);
    ASSERT_TRUE(tapAlertButton("确定"));
    EXPECT_NE(LoadingView::showLoadingView().animationView(), nullptr);
    service.releaseAll();
    ASSERT_TRUE(env.runUntil([&] { return giftCodeAsked->superview() == nullptr; }));
    env.runUntilIdle();
    EXPECT_EQ(cardAsked->superview(), nullptr) << "the card's confirmation stayed after its outcome";
    for (const kit::Value& params : service.paramsFor(kModule, kMethod))
        EXPECT_EQ(params["AwardId"].intValue(), 15) << "an order went out while another was in doubt";
    EXPECT_TRUE(toastShows("报告金主,库存不足")) << "the card's outcome is told";
    EXPECT_FALSE(OrderPayment::isInDoubt());
    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);
    env.fastForwardBy(3);

    // The user's next try orders the gift code.
    service.reply(kModule, kMethod, paid(500, 9500));
    const auto again = present(giftCode);
    ASSERT_TRUE(confirmAndWaitForTheEnd(again));
    EXPECT_EQ(service.paramsFor(kModule, kMethod).back()["AwardId"].intValue(), 12);
    EXPECT_TRUE(toastShows("恭喜您兑换成功"));
}

// When a click on "确定" comes after the question showed: its fade of 0.2 s
// and the half second it is held back for reading are figures of their own,
// not the constants of the code under test.
constexpr double kHurriedClickSeconds = 0.6;
constexpr double kReadClickSeconds = 0.8;

TEST_F(DidRewardViewTest, ConfirmTakesNoTapUntilTheQuestionHasBeenReadForHalfASecond)
{
    service.reply(kModule, kMethod, paid(500, 9500));
    auto confirmation = DidRewardView::create(screen->view()->bounds());
    giftCode(*confirmation);
    confirmation->presentOn(screen->view());
    const auto confirm = kit::TouchDriver::findAlertButton("确定");
    ASSERT_NE(confirm, nullptr);

    // A fifth of a second to fade in, and then held back for half a second
    // of reading: a click 0.6 s after the question came answers nothing,
    // one at 0.8 s spends the beans.
    env.fastForwardBy(kHurriedClickSeconds);
    touch.tap(confirm);
    env.runUntilIdle();
    EXPECT_TRUE(alertShowing("兑换确认")) << "the click of a hurried hand answered the question";
    EXPECT_EQ(service.requestCount(), 0u);

    env.fastForwardBy(kReadClickSeconds - kHurriedClickSeconds);
    touch.tap(confirm);
    ASSERT_TRUE(waitForRequests(kModule, kMethod));
    ASSERT_TRUE(env.runUntil([&] { return confirmation->superview() == nullptr; }));
}

TEST_F(DidRewardViewTest, TheOrderIsOnDiskBeforeItGoesAndLeavesOnlyOnceItsOutcomeWasSeen)
{
    const auto reply = service.replyHeld(kModule, kMethod, paid(500, 9500));
    const auto confirmation = present(giftCode);
    ASSERT_TRUE(touch.tapAlertButton("确定"));

    // The loop has not turned since the tap: what a close now would leave.
    const auto onDisk = kit::UserDefaults::create(kit::UserDefaults::standardUserDefaults().filePath());
    const kit::Value kept = onDisk->objectForKey("PendingOrders");
    ASSERT_EQ(kept.size(), 1u) << "the order was sent before it was kept";
    EXPECT_EQ(kept[0]["Order"]["AwardId"].intValue(), 12);
    ASSERT_TRUE(waitForRequests(kModule, kMethod));
    EXPECT_EQ(kept[0]["Order"]["RequestToken"].stringValue(), tokensSent().front());

    reply->release();
    ASSERT_TRUE(env.runUntil([&] { return confirmation->superview() == nullptr; }));
    env.runUntilIdle();
    ASSERT_TRUE(toastShows("恭喜您兑换成功"));
    EXPECT_FALSE(OrderPayment::isInDoubt()) << "the outcome is known";
    env.fastForwardBy(StatusBar::kShowSeconds / 2);
    EXPECT_EQ(OrderPayment::pendingOrders().size(), 1u) << "it left before the user could read its outcome";
    env.fastForwardBy(StatusBar::kShowSeconds / 2);
    EXPECT_TRUE(OrderPayment::pendingOrders().isNothing());
}

// The program asked to end just before a paid order's toast had its whole
// time (a close right after "确定" leaves it so), going on for a moment as a
// program does before it ends, then started again over what it wrote.
TEST_F(DidRewardViewTest, AnOutcomeWhoseToastACloseCutOffIsNamedAfterTheNextLogin)
{
    service.reply(kModule, kMethod, paid(500, 9500));
    const auto confirmation = present(giftCode);
    ASSERT_TRUE(confirmAndWaitForTheEnd(confirmation));
    ASSERT_TRUE(toastShows("恭喜您兑换成功"));
    env.fastForwardBy(StatusBar::kShowSeconds - 0.1);
    kit::Application::requestTermination();
    env.fastForwardBy(1);
    ASSERT_EQ(OrderPayment::pendingOrders().size(), 1u) << "a toast the close cut off counted as seen";

    SharedInstances::reset();
    kit::Application::resetShared();
    const std::filesystem::path file = kit::UserDefaults::standardUserDefaults().filePath();
    kit::UserDefaults::resetStandard(file);
    ASSERT_FALSE(toastShows("恭喜您兑换成功"));
    EXPECT_FALSE(OrderPayment::isInDoubt()) << "its outcome was kept with it";

    OrderPayment::resumePending();
    env.runUntilIdle();
    EXPECT_TRUE(alertShowing("恭喜您兑换成功", "您之前兑换的“礼品”已兑换成功，扣除500金豆。"));
    EXPECT_FALSE(toastShows("恭喜您兑换成功")) << "a toast there names no prize";
    ASSERT_TRUE(tapAlertButton(EarlierOrderAlert::kButtonTitle));
    EXPECT_TRUE(OrderPayment::pendingOrders().isNothing());
    OrderPayment::resumePending();
    env.runUntilIdle();
    EXPECT_FALSE(kit::AlertView::visibleAlert()) << "told twice";
    EXPECT_EQ(service.requestsFor(kModule, kMethod).size(), 1u) << "an outcome known is not asked again";
}

TEST_F(DidRewardViewTest, TheLoadingAnimationIsDrawnFromTheTapOnConfirmUntilTheOutcome)
{
    const auto reply = service.replyHeld(kModule, kMethod, paid(500, 9500));
    const auto confirmation = present(giftCode);
    // The loading pictures are strokes of the accent orange, in the middle of the screen.
    const kit::Color orange = kit::Color::rgb(255, 170, 25);
    const kit::Rect middle{kit::Screen::main().bounds().midX() - 20, kit::Screen::main().bounds().midY() - 20, 40, 40};
    ASSERT_EQ(ScreenPixels().count(middle, orange), 0u);

    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(waitForRequests(kModule, kMethod));
    // Once the alert has faded out, and until the reply comes.
    for (const double seconds : {1.0, 4.0}) {
        SCOPED_TRACE(seconds);
        env.fastForwardBy(seconds);
        EXPECT_GT(ScreenPixels().count(middle, orange), 20u) << "the user sees no payment under way";
    }

    reply->release();
    ASSERT_TRUE(env.runUntil([&] { return confirmation->superview() == nullptr; }));
    env.fastForwardBy(StatusBar::kShowSeconds);
    EXPECT_EQ(ScreenPixels().count(middle, orange), 0u);
}

TEST_F(DidRewardViewTest, AnOrderThatCannotBeSentIsRefusedBeforeAnyQuestion)
{
    const std::vector<DidRewardViewTest::Fill> unsendable = {
        // A prize of type 5 would be a Tenpay transfer without an account.
        [](DidRewardView& view) {
            view.setType(5);
            view.setRewardType(7);
            view.setGoods(prize(16, 5, 100));
        },
        [](DidRewardView& view) {
            view.setType(DidRewardView::kRechargeKind);
            view.setRewardType(7);
            view.setIsRecharge(true);
        },
        [](DidRewardView& view) { view.setType(42); },
    };
    for (const auto& fill : unsendable) {
        const auto confirmation = present(fill);
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        EXPECT_EQ(confirmation->superview(), nullptr);
        EXPECT_TRUE(toastShows("报告金主,奖品下架"));
        env.fastForwardBy(3);
    }
    EXPECT_EQ(service.requestCount(), 0u);
}

// A paid order whose cost is not the one the open form showed, or is not
// told: the toast names the service's cost, else the price shown; the stored
// balance is left for the service to tell.
struct PaidCost {
    const char* name;
    long long balanceBefore;
    int price;
    std::string reply;
    const char* coinShown;
};

std::vector<PaidCost> paidCosts()
{
    return {
        {"PriceRaisedUnderTheForm", 10000, 100, paid(150, 9850), "-150"},
        {"CostNotTold", 300, 500, ServiceReplies::success(), "-500"},
    };
}

class DidRewardViewPaidCostTest : public DidRewardViewTest, public ::testing::WithParamInterface<PaidCost> {};

INSTANTIATE_TEST_SUITE_P(Costs, DidRewardViewPaidCostTest, ::testing::ValuesIn(paidCosts()),
                         [](const ::testing::TestParamInfo<PaidCost>& info) { return info.param.name; });

TEST_P(DidRewardViewPaidCostTest, TheToastTellsTheServicesCostAndTheStoredBalanceWaitsForTheService)
{
    settings.setUserBeanNum(GetParam().balanceBefore);
    service.reply(kModule, kMethod, GetParam().reply);
    const auto confirmation = present([price = GetParam().price](DidRewardView& view) {
        view.setType(1);
        view.setRewardType(3);
        view.setGoods(prize(12, 1, price));
        view.setNeedBean(price);
    });
    EXPECT_EQ(confirmation->showCoin(), "-" + std::to_string(GetParam().price));
    ASSERT_TRUE(confirmAndWaitForTheEnd(confirmation));

    EXPECT_TRUE(toastShows("恭喜您兑换成功"));
    EXPECT_EQ(StatusBar::sharedView()->coinLabel()->text(), GetParam().coinShown);
    EXPECT_EQ(settings.getUserBeanNum().longLongValue(), GetParam().balanceBefore);
    EXPECT_EQ(posted, (std::vector<std::string>{"MoneyMoved", "popview"}));
}

}
