/*
 * Drives the four exchange forms end to end over a scripted service. Each test signs in, pushes a
 * form onto a root navigation stack, queues replies for the price request and the order, then taps
 * and types as a user would. OpenForm hides that the QQ-coin form is a different class from the
 * other three: it exposes the same grid, entry field, button and a prices-known probe. The tests
 * check the exact JSON of each request, the rules text, time-outs, refusals, and that nothing is
 * ordered or shown without known prices or for a form already left.
 */
#include "Application/RVViewController.h"
#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Presentation/LoadingView.h"
#include "Presentation/StatusBar.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/ExchangeQViewController.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Module and method names under which the forms' requests are recorded. Replies are queued, and
// requests looked up, by this pair.
constexpr const char* kModule = "AwardUI";
constexpr const char* kPrices = "GetAwardFullInfoByType";
constexpr const char* kOrder = "PayOrder";

// The four forms. The first three share ExchangePViewController and differ only by tag and
// recharge settings.
enum class Form { PhoneCredit, Alipay, Tenpay, QQCoins };

// What a test needs of either form class.
struct OpenForm {
    std::shared_ptr<kit::ViewController> screen;
    std::shared_ptr<ExchangeChoiceGrid> grid;
    std::shared_ptr<kit::TextField> entry;
    std::shared_ptr<kit::Button> exchange;
    // Polled through env.runUntil. It turns true once the form holds parsed prices.
    std::function<bool()> pricesKnown;
};

// The exchange forms as the prize tab pushes them, over a root screen, for a
// signed-in user.
class ExchangeFormsTest : public ScreenTest {
protected:
    ExchangeFormsTest()
    {
        // Signing in before the root is shown means every form pushed later starts for a signed-in
        // user.
        signIn();
        navigation = show(kit::ViewController::create());
        // The root navigation of the application shows no bar of its own.
        navigation->setNavigationBarHidden(true);
    }

    // Pushes without animation and runs the loop until idle, so the form's view has loaded before
    // the caller touches it.
    OpenForm open(Form form)
    {
        if (form == Form::QQCoins) {
            auto q = ExchangeQViewController::create();
            navigation->pushViewController(q, false);
            env.runUntilIdle();
            // The QQ form counts its prices as known once perRmb has a value.
            return {q, q->choiceGrid(), q->QQText(), q->chagreBtn(), [q] { return q->perRmb().has_value(); }};
        }
        // Tag 1 is phone credit, 2 is Alipay and 3 is Tenpay. The first test sees the tag echoed
        // as Type in each price request.
        const int tag = form == Form::PhoneCredit ? 1 : form == Form::Alipay ? 2 : 3;
        auto p = ExchangePViewController::create(tag);
        // Alipay and Tenpay are recharge forms and carry the type name that their confirmation
        // text shows. Phone credit sets no recharge type.
        p->setIsRecharge(form != Form::PhoneCredit);
        if (form != Form::PhoneCredit) {
            p->setRechargeType(form == Form::Alipay ? "支付宝" : "财付通");
        }
        navigation->pushViewController(p, false);
        env.runUntilIdle();
        return {p, p->choiceGrid(), p->phoneText(), p->chagreBtn(), [p] { return p->prices().has_value(); }};
    }

    // Opens the form with its prices told and the balance `residue`.
    OpenForm openWithPrices(Form form, const std::vector<int>& prices, long long residue)
    {
        // The reply is queued before the push, so the form's first price request is answered.
        service.reply(kModule, kPrices, AwardReplies::prices(prices, residue));
        OpenForm opened = open(form);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions
        // returning void.
        EXPECT_TRUE(env.runUntil(opened.pricesKnown));
        env.runUntilIdle();
        return opened;
    }

    // Half a second past the toast's display time, so a later toast check does not see an earlier
    // row's toast.
    void waitForTheToastToGo() { env.fastForwardBy(StatusBar::kShowSeconds + 0.5); }

    // The stack every form is pushed onto. Tests pop back to its root between rows.
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_F(ExchangeFormsTest, EachFormPlacesItsOrderWithTheExactKeysAndKeepsTheEntry)
{
    struct Row {
        Form form;
        const char* pricesRequest;
        int choice;
        const char* entry;
        const char* message;
        const char* order;
        std::function<kit::Value()> kept;
    };
    // Settings are read through the lambdas each time they are polled, after the order, so each
    // check sees the value stored by then.
    auto& settings = MyUserDefault::standardUserDefaults();
    // Choice indexes the grid against prices {100, 200, 300, 500}. Phone index 1 orders 20 (Num
    // 20, Type 2), Alipay index 3 orders 100 (Type 6), Tenpay index 0 orders 20 (Type 7), and QQ
    // index 2 orders 30 coins (Type 1). The QQ price request sends Type as the string "0"; the
    // others send integers.
    const std::vector<Row> rows = {
        {Form::PhoneCredit, R"({"Type":1,"sid":"5f1c0b6e2d9a4e87"})", 1, "13800138000",
         "兑换“20元话费”\n手机号：13800138000",
         R"({"Num":20,"Phone":"13800138000","Type":2,"sid":"5f1c0b6e2d9a4e87"})",
         [&] { return settings.getUserPhoneNum(); }},
        {Form::Alipay, R"({"Type":2,"sid":"5f1c0b6e2d9a4e87"})", 3, "li.si@mail.example.cn",
         "兑换“100元”\n支付宝号：li.si@mail.example.cn",
         R"({"Num":100,"Type":6,"account":"li.si@mail.example.cn","sid":"5f1c0b6e2d9a4e87"})",
         [&] { return settings.getUserZFB(); }},
        {Form::Tenpay, R"({"Type":3,"sid":"5f1c0b6e2d9a4e87"})", 0, "12345",
         "兑换“20元”\n财付通号：12345", R"({"Num":20,"Type":7,"account":"12345","sid":"5f1c0b6e2d9a4e87"})",
         [&] { return settings.getUserCFT(); }},
        {Form::QQCoins, R"({"Type":"0","sid":"5f1c0b6e2d9a4e87"})", 2, "10001", "兑换“Q币30个”\nQQ号：10001",
         R"({"Num":30,"QQ":"10001","Type":1,"sid":"5f1c0b6e2d9a4e87"})", [&] { return settings.getUserQNum(); }},
    };
    // Running total, so each row waits for its own PayOrder rather than finding an earlier row's
    // request.
    std::size_t orders = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        service.reply(kModule, kOrder, ServiceReplies::success());
        // A balance high enough that every choice is affordable.
        const OpenForm form = openWithPrices(row.form, {100, 200, 300, 500}, 100000);
        EXPECT_EQ(lastParams(kModule, kPrices).jsonText(), row.pricesRequest);

        touch.tap(form.grid->allBtns()[static_cast<std::size_t>(row.choice)]);
        // The highlight view must move onto the tapped button's frame.
        EXPECT_EQ(form.grid->bgView()->frame(), form.grid->allBtns()[static_cast<std::size_t>(row.choice)]->frame());
        touch.tap(form.entry);
        touch.typeText(row.entry);
        touch.tap(form.exchange);
        env.runUntilIdle();
        ASSERT_TRUE(alertShowing("兑换确认", row.message));
        ASSERT_TRUE(tapAlertButton("确定"));
        ASSERT_TRUE(waitForRequests(kModule, kOrder, ++orders));
        kit::Value order = lastParams(kModule, kOrder);
        // RequestToken differs per order, so only its length is checked. It is then removed and
        // the rest of the JSON is compared exactly.
        EXPECT_EQ(order["RequestToken"].stringValue().size(), 32u) << "an order names its action";
        order.remove("RequestToken");
        EXPECT_EQ(order.jsonText(), row.order);
        // The form stores the accepted entry in user defaults, possibly only after the reply
        // arrives, hence the wait.
        EXPECT_TRUE(env.runUntil([&] { return row.kept().stringValue() == row.entry; }));
        // The records open on top, to return to the prize tab's root.
        EXPECT_TRUE(std::dynamic_pointer_cast<RewardListViewController>(navigation->topViewController()));
        // The records screen asks for its first page. Each row opens one records screen, so the
        // count equals the order count.
        ASSERT_TRUE(waitForRequests(kModule, "GetAwardRecord", orders));
        waitForTheToastToGo();
        // Back to the root, so the next row is pushed onto the bare root.
        navigation->popToRootViewControllerAnimated(false);
        env.runUntilIdle();
    }
    EXPECT_EQ(service.requestsFor(kModule, kOrder).size(), rows.size());
}

TEST_F(ExchangeFormsTest, NoOrderGoesOutBeforeTheServiceHasToldThePrices)
{
    // A balance large enough that a confirmation, not a low-balance alert, follows once the prices
    // are known.
    MyUserDefault::standardUserDefaults().setUserBeanNum(5000);
    for (const Form kind : {Form::PhoneCredit, Form::QQCoins}) {
        // Requests accumulate across iterations, so the expected count is relative to those
        // already made.
        const std::size_t asked = service.requestsFor(kModule, kPrices).size() + 1;
        // A held reply leaves the request pending until release, then answers with a failure.
        const auto hold = service.replyHeld(kModule, kPrices, ServiceReplies::failure(-1));
        const OpenForm form = open(kind);
        ASSERT_TRUE(waitForRequests(kModule, kPrices, asked));
        form.entry->setText(kind == Form::QQCoins ? "10001" : "13800138000");

        // While the first request is under way a tap asks for nothing more.
        touch.tap(form.exchange);
        env.runUntilIdle();
        EXPECT_FALSE(alertShowing("兑换确认"));
        EXPECT_EQ(service.requestsFor(kModule, kPrices).size(), asked);

        // A refusal leaves the prices unknown; the next tap asks for them again.
        hold->release();
        // Waits for the loading animation to end, so the refusal has been handled before the next
        // tap.
        ASSERT_TRUE(env.runUntil([] { return LoadingView::showLoadingView().animationView() == nullptr; }));
        // Queued before the tap that triggers the retry.
        service.reply(kModule, kPrices, AwardReplies::prices({150, 300, 450, 750}, 5000));
        touch.tap(form.exchange);
        // The tap that fetches the prices only loads them; no confirmation appears on that same
        // tap.
        ASSERT_TRUE(waitForRequests(kModule, kPrices, asked + 1));
        ASSERT_TRUE(env.runUntil(form.pricesKnown));
        EXPECT_FALSE(alertShowing("兑换确认"));
        EXPECT_TRUE(service.requestsFor(kModule, kOrder).empty());

        // Only a tap made after the prices are known reaches the confirmation.
        touch.tap(form.exchange);
        env.runUntilIdle();
        EXPECT_TRUE(alertShowing("兑换确认"));
        ASSERT_TRUE(tapAlertButton("取消"));
        // Lets the dismissed alert finish before the form is popped.
        env.fastForwardBy(1);
        navigation->popToRootViewControllerAnimated(false);
    }
}

TEST_F(ExchangeFormsTest, BadEntriesAreRefusedWithTheirToastAndNothingIsSent)
{
    struct Row {
        Form form;
        const char* entry;
        const char* toast;
    };
    // Entries are set directly rather than typed, so leading spaces and plus signs reach the
    // checks. Each form refuses with its own toast.
    for (const Row& row : std::vector<Row>{{Form::PhoneCredit, " 1380013800", "请输入正确的手机号码"},
                                           {Form::PhoneCredit, "+1380013800", "请输入正确的手机号码"},
                                           {Form::PhoneCredit, "1380013800", "请输入正确的手机号码"},
                                           {Form::Alipay, "li.si@localhost", "请输入正确的支付宝账号"},
                                           {Form::Alipay, "li..si@qq.com", "请输入正确的支付宝账号"},
                                           {Form::Tenpay, "", "请输入正确的财付通号码"},
                                           {Form::Tenpay, "1234", "请输入正确的财付通号码"},
                                           {Form::QQCoins, " 1234", "请输入正确的QQ号码"},
                                           {Form::QQCoins, "123456789012", "请输入正确的QQ号码"}}) {
        SCOPED_TRACE(row.entry);
        const OpenForm form = openWithPrices(row.form, {100, 200, 300, 500}, 100000);
        // Pasted text, which a pad's keys could not type.
        form.entry->setText(row.entry);
        touch.tap(form.exchange);
        env.runUntilIdle();
        EXPECT_TRUE(toastShows(row.toast));
        EXPECT_FALSE(alertShowing("兑换确认"));
        waitForTheToastToGo();
        navigation->popToRootViewControllerAnimated(false);
    }
    // No PayOrder went out in any row.
    EXPECT_TRUE(service.requestsFor(kModule, kOrder).empty());
}

TEST_F(ExchangeFormsTest, TheRulesShowThePricesAndALowBalanceOffersToEarnBeans)
{
    int wentBack = 0;
    // The token keeps the observer registered for the whole test. The lambda counts go-back
    // notifications.
    const auto observer = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(
        observer, AppNotifications::kGoBackToMarvikNotification, [&](const kit::Notification&) { ++wentBack; });

    // A single price of 100 with a balance of 999. The QQ rules text scales 100 beans per coin
    // over tiers of 1, 10, 30 and 50 coins, and 999 / 100 allows at most 9 coins.
    const OpenForm form = openWithPrices(Form::QQCoins, {100}, 999);
    EXPECT_TRUE(labelShowing("1.100金豆=1Q币，1000金豆=10Q币，3000金豆=30Q币，5000金豆=50Q币；"));
    EXPECT_TRUE(labelShowing("2.您的账户现在有：999金豆，最多可兑换9个Q币；"));
    form.entry->setText("10001");
    // The default choice costs 100 beans, which is affordable, so the first tap reaches the
    // confirmation.
    touch.tap(form.exchange);
    env.runUntilIdle();
    ASSERT_TRUE(alertShowing("兑换确认"));
    ASSERT_TRUE(tapAlertButton("取消"));
    env.fastForwardBy(1);

    // The second button needs 1000 beans, more than 999, so the not-enough alert appears. Its earn
    // button posts the go-back notification and leaves only the root on the stack.
    touch.tap(form.grid->allBtns()[1]);
    touch.tap(form.exchange);
    env.runUntilIdle();
    ASSERT_TRUE(alertShowing("", std::string(ExchangeQViewController::kNotEnoughMessage)));
    ASSERT_TRUE(tapAlertButton("赚金豆"));
    env.fastForwardBy(1);
    EXPECT_EQ(wentBack, 1);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);

    // A balance of 2500 against prices 1000 to 5000: the largest affordable amount is 20 at 2000.
    const OpenForm phone = openWithPrices(Form::PhoneCredit, {1000, 2000, 3000, 5000}, 2500);
    EXPECT_TRUE(labelShowing("1.1000金豆=10元，2000金豆=20元，3000金豆=30元，5000金豆=50元；"));
    EXPECT_TRUE(labelShowing("2.您的账户现在有：2500金豆，最多可兑换20元话费；"));
    EXPECT_TRUE(labelShowing("3.请确保您的手机号码是正确的，否则将无法兑换成功；"));
    phone.entry->setText("13800138000");
    // The third choice costs 3000, more than 2500. The dismiss button posts no go-back
    // notification, so the count stays at 1.
    touch.tap(phone.grid->allBtns()[2]);
    touch.tap(phone.exchange);
    env.runUntilIdle();
    EXPECT_TRUE(alertShowing("金豆余额不足"));
    ASSERT_TRUE(tapAlertButton("算了"));
    EXPECT_EQ(wentBack, 1);
}

TEST_F(ExchangeFormsTest, TheLargestAmountIsOneTheBalancePaysFor)
{
    // The amount shown is the button's face value, not the price divided by 100. 4200 covers 3150
    // (30) but not 5200. 1300 is below the smallest price of 2000, and 999 is below the phone's
    // 1000, so both show 0.
    openWithPrices(Form::Alipay, {2100, 3150, 5200, 10300}, 4200);
    EXPECT_TRUE(labelShowing("2.您的账户现在有：4200金豆，最多可兑换30元；"));
    openWithPrices(Form::Alipay, {2000, 3000, 5000, 10000}, 1300);
    EXPECT_TRUE(labelShowing("2.您的账户现在有：1300金豆，最多可兑换0元；"));
    openWithPrices(Form::PhoneCredit, {1000, 2000, 3000, 5000}, 999);
    EXPECT_TRUE(labelShowing("2.您的账户现在有：999金豆，最多可兑换0元话费；"));
}

TEST_F(ExchangeFormsTest, TheThirdTimeOutInARowShowsTheNetworkAlertWhoseButtonAsksAgain)
{
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Three held failures. They answer only once released, so each of the first three sends
        // times out first.
        holds.push_back(service.replyHeld(kModule, kPrices, ServiceReplies::failure(-1)));
    }
    open(Form::Tenpay);
    // Each 10-second advance times one send out. The form resends after the first two time-outs
    // and shows the network alert only after the third.
    for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitForRequests(kModule, kPrices, attempt));
        EXPECT_FALSE(alertShowing("提示"));
        env.fastForwardBy(10);
    }
    EXPECT_TRUE(alertShowing("提示", std::string("网络不给力，请再试试吧")));
    // The alert's refresh button sends a fourth request, which this queued reply answers at once.
    service.reply(kModule, kPrices, AwardReplies::prices({2000, 3000, 5000, 10000}, 100));
    ASSERT_TRUE(tapAlertButton("点击刷新"));
    ASSERT_TRUE(waitForRequests(kModule, kPrices, 4));
    EXPECT_TRUE(env.runUntil([] { return labelShowing("1.2000金豆=20元，3000金豆=30元，5000金豆=50元，10000金豆=100元；") != nullptr; }));
    // The stale held replies are released and drained so that none is left pending when the test
    // ends.
    for (const auto& hold : holds) {
        hold->release();
    }
    ASSERT_TRUE(env.runUntil([&] { return service.pendingReplies(kModule, kPrices) == 0; }));
    env.fastForwardBy(1);
}

TEST_F(ExchangeFormsTest, AFormLeftWhileItsPricesAreHeldShowsNothingForThem)
{
    for (const Form form : {Form::PhoneCredit, Form::QQCoins}) {
        SCOPED_TRACE(form == Form::QQCoins ? "QQ coins" : "phone credit");
        const std::size_t asked = service.requestsFor(kModule, kPrices).size() + 1;
        // The prices reply is held, so the form is still waiting when it is popped.
        const auto hold = service.replyHeld(kModule, kPrices, AwardReplies::prices({100, 200, 300, 500}, 5000));
        open(form);
        ASSERT_TRUE(waitForRequests(kModule, kPrices, asked));
        // While its price request runs, the form shows the shared loading animation.
        EXPECT_TRUE(LoadingView::showLoadingView().animationView());
        navigation->popViewControllerAnimated(false);
        env.runUntilIdle();
        // Leaving the form stops its animation.
        EXPECT_FALSE(LoadingView::showLoadingView().animationView());

        // The screen now on top waits for something of its own.
        auto othersWait = LoadingView::showLoadingView().claim();
        // Three time-out periods pass with no resend and no alert for the form that is no longer
        // shown.
        env.fastForwardBy(3 * 10);
        EXPECT_EQ(service.requestsFor(kModule, kPrices).size(), asked) << "a time-out sends nothing again";
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        hold->release();
        ASSERT_TRUE(waitForRepliesToArrive());
        // The late reply must leave alone an animation claimed by someone else.
        EXPECT_TRUE(LoadingView::showLoadingView().animationView()) << "the late reply stops no other animation";
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        othersWait.letGo();
    }
}

}
