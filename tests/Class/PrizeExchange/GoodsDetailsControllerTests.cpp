/*
 * Tests the prize detail screen, first through two pure static functions and then on a navigation
 * stack over a scripted service. A tap on the exchange button sends GetLimit. Its answer, the bean
 * balance, the stock and the prize type then choose a confirmation, an address form, a low-balance
 * alert or a toast, and a confirmed order sends PayOrder and opens the records. Other tests cover
 * the detail fetched by award id with its resend count, the price label's colours, orders left in
 * doubt by OrderPayment and named later, and screens left while a request is held.
 */
#include "PrizeExchange/GoodsDetailsController.h"

#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Presentation/CButton.h"
#include "Presentation/LoadingView.h"
#include "Presentation/StatusBar.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/EarlierOrderAlert.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/OrderPayment.h"
#include "PrizeExchange/PostGoodsController.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "UI/ViewController.h"
#include "Wire/ServiceRequest.h"
#include "support/Application/ScreenPixels.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Decision = GoodsDetailsController::LimitDecision;

// Module under which every request here is recorded and answered.
constexpr const char* kModule = "AwardUI";

// Builds the model the way a list reply would supply it, from the fields a test sets.
std::shared_ptr<GoodsModel> prize(const AwardReplies::Prize& fields)
{
    return GoodsModel::initGoodsModelByDictionary(AwardReplies::prize(fields));
}

TEST(GoodsDetailsLimitTest, TheAnswerTheBalanceAndTheStockDecideInThisOrder)
{
    struct Row {
        const char* what;
        std::optional<std::string> info;
        long long balance;
        int needBean;
        int stock;
        int type;
        Decision decision;
    };
    // Precedence as the rows trace it. With "ok", a short balance wins even over zero stock (99 <
    // 100 with stock 0 gives LowBalance); then zero stock; then type, where 1 and 3 confirm, 2
    // opens the address form and any other type toasts. With "no", a short balance still wins,
    // then zero stock, otherwise the limit toast. Any other answer, or none, does nothing. Stock
    // -1 counts as in stock.
    const std::vector<Row> rows = {
        {"ok, short by one, none left", "ok", 99, 100, 0, 1, Decision::LowBalance},
        {"ok, plenty, gift code", "ok", 100, 100, -1, 1, Decision::Confirmation},
        {"ok, card", "ok", 500, 100, 3, 3, Decision::Confirmation},
        {"ok, goods by post", "ok", 500, 100, 5, 2, Decision::AddressForm},
        {"ok, none left", "ok", 500, 100, 0, 1, Decision::OutOfStockToast},
        {"ok, a type nobody knows", "ok", 500, 100, 5, 5, Decision::UnknownPrizeToast},
        {"no, short", "no", 10, 100, 5, 1, Decision::LowBalance},
        {"no, in stock", "no", 500, 100, 5, 1, Decision::LimitToast},
        {"no, none left", "no", 500, 100, 0, 1, Decision::OutOfStockToast},
        {"another answer", "maybe", 500, 100, 5, 1, Decision::Nothing},
        {"no answer", std::nullopt, 500, 100, 5, 1, Decision::Nothing},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Only needBean, stock and type are set; the other fields keep AwardReplies defaults.
        const auto goods = prize({.needBean = row.needBean, .stock = row.stock, .type = row.type});
        EXPECT_EQ(GoodsDetailsController::decideAfterLimitCheck(row.info, row.balance, *goods), row.decision);
    }
}

TEST(GoodsDetailsLimitTest, TheStockLine)
{
    // -1 for both values gives the unlimited line. Zero is printed as a number, not treated as
    // unlimited.
    EXPECT_EQ(GoodsDetailsController::stockLine(-1, -1), "库存充足        限兑:无限制");
    EXPECT_EQ(GoodsDetailsController::stockLine(7, 3), "库存:7       每人限兑3个");
    EXPECT_EQ(GoodsDetailsController::stockLine(0, 0), "库存:0       每人限兑0个");
}

// The prize tab's navigation with a prize's detail pushed from the list.
class GoodsDetailsControllerTest : public ScreenTest {
protected:
    // Fixed metrics by default. The pixel subclass passes Pango so text is laid out with real
    // fonts.
    explicit GoodsDetailsControllerTest(kit::UITestEnvironment::Metrics metrics = kit::UITestEnvironment::Metrics::Fixed)
        : ScreenTest(Profile::iPhone5, metrics)
    {
    }

    // Called from a member initializer, so sign-in and a 1000-bean balance are in place before the
    // root is shown. It returns true only to initialize prepared.
    bool prepare()
    {
        signIn();
        settings.setUserBeanNum(1000);
        return true;
    }

    // Pushes without animation and runs until idle, so labels can be checked at once.
    std::shared_ptr<GoodsDetailsController> open(const AwardReplies::Prize& fields)
    {
        auto detail = GoodsDetailsController::create();
        detail->setGoodsModel(prize(fields));
        navigation->pushViewController(detail, false);
        env.runUntilIdle();
        return detail;
    }

    // Taps the exchange button and waits for the limit check's answer.
    ::testing::AssertionResult exchange(const std::shared_ptr<GoodsDetailsController>& detail, std::size_t checks = 1)
    {
        touch.tap(detail->exchangeButton());
        // checks is the total number of GetLimit requests expected so far, for tests that tap more
        // than once.
        if (!waitForRequests(kModule, "GetLimit", checks))
            return ::testing::AssertionFailure() << "no limit check";
        // The button is disabled while the check runs, so its re-enabling marks the answer as
        // handled.
        env.runUntil([&] { return detail->exchangeButton()->isUserInteractionEnabled(); });
        env.runUntilIdle();
        return ::testing::AssertionSuccess();
    }

    // Members initialize in declaration order: settings, then prepare, then root, then show.
    // Reordering them would show the root before sign-in.
    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    const bool prepared = prepare();
    std::shared_ptr<kit::ViewController> root = kit::ViewController::create();
    std::shared_ptr<kit::NavigationController> navigation = show(root);
};

TEST_F(GoodsDetailsControllerTest, TheListShowsTheListFieldsAndAPushTheDetailFields)
{
    const AwardReplies::Prize fields{.awardId = 12, .name = "京东卡", .introduce = "50元京东卡", .needBean = 800,
                                     .stock = 7, .limit = 3, .perman = -1, .detail = "全场通用"};
    // From the list, the detail shows the introduce text, the per-person limit and the price.
    open(fields);
    EXPECT_TRUE(labelShowing("50元京东卡"));
    EXPECT_TRUE(labelShowing("库存:7       每人限兑3个"));
    EXPECT_TRUE(labelShowing("全场通用"));
    EXPECT_TRUE(labelShowing("价格:800"));
    EXPECT_TRUE(buttonShowing("立即兑换"));

    // A pushed detail fetches itself by award id and lays out the reply's fields. The name now
    // appears, and the limit line follows perman -1 rather than limit 3.
    service.reply(kModule, "GetAwardFullInfoById", AwardReplies::prizeDetail(fields));
    auto pushed = GoodsDetailsController::create();
    pushed->setIsPush(true);
    pushed->requestToGoodsDetailedInfo(12);
    navigation->pushViewController(pushed, false);
    ASSERT_TRUE(waitForRequests(kModule, "GetAwardFullInfoById"));
    // The button is present only once the reply has been laid out, so its presence marks the reply
    // as handled.
    ASSERT_TRUE(env.runUntil([&] { return pushed->exchangeButton() != nullptr; }));
    env.runUntilIdle();
    EXPECT_TRUE(labelShowing("京东卡"));
    EXPECT_TRUE(labelShowing("库存:7       限兑:无限制"));
    EXPECT_TRUE(labelShowing("50元京东卡")) << "the short description stands in for the detail";
}

TEST_F(GoodsDetailsControllerTest, APushedDetailThatTimesOutIsAskedTwiceMoreThenGivenUpAndAnyReplyStartsTheCountAgain)
{
    std::vector<std::shared_ptr<ScriptedServer::Hold>> held;
    // Every send meets a held empty reply, so each one times out.
    const auto holdNext = [&] { held.push_back(service.replyHeld(kModule, "GetAwardFullInfoById", "{}")); };
    holdNext();
    auto pushed = GoodsDetailsController::create();
    pushed->setIsPush(true);
    pushed->requestToGoodsDetailedInfo(12);
    navigation->pushViewController(pushed, false);
    // Three sends, the first plus two resends, each timing out after 10 seconds. A fourth is never
    // sent.
    for (std::size_t sends = 1; sends <= 3; ++sends) {
        ASSERT_TRUE(waitForRequests(kModule, "GetAwardFullInfoById", sends));
        EXPECT_TRUE(LoadingView::showLoadingView().animationView()) << "send " << sends;
        holdNext();
        env.fastForwardBy(10);
    }
    env.runUntilIdle();
    EXPECT_EQ(service.requestsFor(kModule, "GetAwardFullInfoById").size(), 3u) << "given up after the third time-out";
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());

    // Asked again, the count starts from nothing: two more resends before it gives up.
    pushed->requestToGoodsDetailedInfo(12);
    for (std::size_t sends = 4; sends <= 6; ++sends) {
        ASSERT_TRUE(waitForRequests(kModule, "GetAwardFullInfoById", sends));
        holdNext();
        env.fastForwardBy(10);
    }
    env.runUntilIdle();
    EXPECT_EQ(service.requestsFor(kModule, "GetAwardFullInfoById").size(), 6u);
    // Releases the held replies so that none stays pending after the test.
    for (const auto& reply : held)
        reply->release();
}

// The page as the program lays it out: sized with the fonts it draws with.
class GoodsDetailsPixelsTest : public GoodsDetailsControllerTest {
protected:
    GoodsDetailsPixelsTest() : GoodsDetailsControllerTest(kit::UITestEnvironment::Metrics::Pango) {}
};

TEST_F(GoodsDetailsPixelsTest, ThePriceShowsInItsColoursThoughItsLineIsTallerThanItsLabel)
{
    open({.awardId = 12, .introduce = "50元京东卡", .needBean = 800, .stock = 7, .limit = 3});
    const auto price = labelShowing("价格:800");
    ASSERT_NE(price, nullptr);
    const ScreenPixels pixels;
    // Room in points around the label's frame for glyphs drawn past it, since the price line is
    // taller than its label.
    constexpr double kGlyphRoomPoints = 2;
    // More than 20 pixels of each colour shows that the amount and its prefix are both drawn, each
    // in its own colour.
    EXPECT_GT(pixels.count(*price, kit::Color::rgb(255, 170, 25), kGlyphRoomPoints), 20u) << "the amount";
    EXPECT_GT(pixels.count(*price, kit::Color::rgb(66, 68, 70), kGlyphRoomPoints), 20u) << "\"价格:\"";
}

TEST_F(GoodsDetailsControllerTest, AGiftCodeAllowedOpensTheConfirmationAndAPaidOrderOpensTheRecords)
{
    const auto detail = open({.awardId = 12, .introduce = "礼品", .needBean = 500, .stock = -1, .type = 1});
    service.reply(kModule, "GetLimit", AwardReplies::limit("ok"));
    ASSERT_TRUE(exchange(detail));
    // The limit check is sent as a raw PARAM body with AwardId, Num 1 and Type 3.
    EXPECT_EQ(service.requestsFor(kModule, "GetLimit").front().body,
              R"(PARAM={"AwardId":12,"Num":1,"Type":3,"sid":"5f1c0b6e2d9a4e87"})");
    ASSERT_TRUE(alertShowing("兑换确认", "您确认用500金豆兑换“礼品”奖品么？"));

    service.reply(kModule, "PayOrder", ServiceReplies::success());
    // Queued so the records screen that opens after payment can load its first page.
    service.reply(kModule, "GetAwardRecord", AwardReplies::recordPage({}));
    ASSERT_TRUE(tapAlertButton("确定"));
    ASSERT_TRUE(waitForRequests(kModule, "PayOrder"));
    EXPECT_EQ(service.paramsFor(kModule, "PayOrder").front()["Type"], kit::Value(3));
    ASSERT_TRUE(env.runUntil([&] { return navigation->topViewController() != detail; }));

    const auto records = std::dynamic_pointer_cast<RewardListViewController>(navigation->topViewController());
    ASSERT_NE(records, nullptr);
    EXPECT_TRUE(records->isRootPush());
    EXPECT_EQ(settings.getUserBeanNum().longLongValue(), 1000) << "the balance is the service's to tell";
    // Lets the toast and transitions run out before teardown.
    env.fastForwardBy(1);
}

// A card confirmed on its detail stays in doubt (the service is silent);
// the user goes back, opens a gift code and taps "立即兑换": that asks about
// the card, which turns out paid. One alert tells that the card was paid for
// and the gift code not ordered; the gift code's detail stays in front.
TEST_F(GoodsDetailsControllerTest, AnEarlierOrderSettledByATapForAnotherPrizeIsNamedAndTheChosenPrizeStaysInFront)
{
    const auto card = open({.awardId = 15, .introduce = "超市购物卡", .needBean = 800, .stock = -1, .type = 3});
    service.reply(kModule, "GetLimit", AwardReplies::limit("ok"));
    ASSERT_TRUE(exchange(card));
    // A success reply naming order 7 and 800 beans.
    const std::string paidCard =
        ServiceReplies::success(kit::Value::fromJson({{"Order", 7}, {"NeedBean", 800}, {"Bean", 200}}));
    // kMostSends + 1 held replies: one for each send of the card's own round and one for the
    // question the next tap asks.
    for (int send = 0; send <= OrderPayment::kMostSends; ++send)
        service.replyHeld(kModule, "PayOrder", paidCard);
    ASSERT_TRUE(tapAlertButton("确定"));
    // Each send times out in turn. After the last one the order stays in doubt, and a toast says
    // so.
    for (int send = 1; send <= OrderPayment::kMostSends; ++send) {
        ASSERT_TRUE(waitForRequests(kModule, "PayOrder", send));
        env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
    }
    ASSERT_TRUE(env.runUntil([] { return toastShows("兑换结果确认中，请勿重复兑换"); }));
    env.fastForwardBy(3);
    touch.tap(card->headBar()->leftBtn());
    env.fastForwardBy(1);

    const auto giftCode = open({.awardId = 12, .introduce = "视频会员周卡", .needBean = 100, .stock = -1, .type = 1});
    // The tap first asks PayOrder about the card. Releasing the held replies answers that question
    // as paid.
    touch.tap(giftCode->exchangeButton());
    env.runUntilIdle();
    service.releaseAll();
    ASSERT_TRUE(env.runUntil([] { return kit::AlertView::visibleAlert() != nullptr; }));
    env.fastForwardBy(1);

    EXPECT_TRUE(alertShowing("恭喜您兑换成功", "您之前兑换的“超市购物卡”已兑换成功，扣除800金豆。\n"
                                              "本次兑换尚未提交，可再次兑换。"));
    EXPECT_FALSE(toastShows("恭喜您兑换成功")) << "told twice";
    EXPECT_EQ(navigation->topViewController(), giftCode) << "the chosen prize's screen left the front";
    for (const kit::Value& params : service.paramsFor(kModule, "PayOrder"))
        EXPECT_EQ(params["AwardId"].intValue(), 15) << "the gift code was ordered";
    EXPECT_EQ(service.requestsFor(kModule, "GetLimit").size(), 1u) << "the gift code was checked for an order";

    // Dismissing the alert clears the pending order, so the next tap runs the normal limit check
    // and confirmation.
    ASSERT_TRUE(tapAlertButton(EarlierOrderAlert::kButtonTitle));
    EXPECT_TRUE(OrderPayment::pendingOrders().isNothing()) << "kept after the user had read its outcome";
    service.reply(kModule, "GetLimit", AwardReplies::limit("ok"));
    // This is the second GetLimit request overall, the first one being the card's.
    ASSERT_TRUE(exchange(giftCode, 2));
    env.fastForwardBy(1);
    EXPECT_TRUE(alertShowing("兑换确认", "您确认用100金豆兑换“视频会员周卡”奖品么？")) << "the next tap orders";
}

// The card's service hangs: the card stays in doubt through its own round,
// the user goes back and asks for a gift code, whose question about the card
// times out too and is answered ("好的，我知道了"). Then the service answers:
// the card is paid, and the user, who is looking at the gift code, is told
// of the card by name, never with the bare toast of an order placed there.
TEST_F(GoodsDetailsControllerTest, AnEarlierOrderSettledAfterItsAlertWasAnsweredIsNamedBesideTheChosenPrize)
{
    const auto card = open({.awardId = 15, .introduce = "超市购物卡", .needBean = 800, .stock = -1, .type = 3});
    service.reply(kModule, "GetLimit", AwardReplies::limit("ok"));
    ASSERT_TRUE(exchange(card));
    const std::string paidCard =
        ServiceReplies::success(kit::Value::fromJson({{"Order", 7}, {"NeedBean", 800}, {"Bean", 200}}));
    // The card's round, the watch's send, the gift code's question and the watch's next send.
    constexpr int kSends = 2 * OrderPayment::kMostSends + 1;
    // Every PayOrder send in this test gets the same held paid reply.
    for (int send = 0; send < kSends; ++send)
        service.replyHeld(kModule, "PayOrder", paidCard);
    ASSERT_TRUE(tapAlertButton("确定"));
    // The card's own round: kMostSends sends, each timing out, which leave the card in doubt.
    for (int send = 1; send <= OrderPayment::kMostSends; ++send) {
        ASSERT_TRUE(waitForRequests(kModule, "PayOrder", send));
        env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
    }
    ASSERT_TRUE(env.runUntil([] { return toastShows("兑换结果确认中，请勿重复兑换"); }));
    env.fastForwardBy(3);
    touch.tap(card->headBar()->leftBtn());
    env.fastForwardBy(1);
    ASSERT_EQ(navigation->topViewController(), root) << "the card's back button took no touch";

    const auto giftCode = open({.awardId = 12, .introduce = "视频会员周卡", .needBean = 100, .stock = -1, .type = 1});
    touch.tap(giftCode->exchangeButton());
    // The gift code's question about the card takes kMostSends more sends, each timing out, before
    // an in-doubt alert names the card.
    for (int send = OrderPayment::kMostSends + 1; send < kSends; ++send) {
        ASSERT_TRUE(waitForRequests(kModule, "PayOrder", send));
        env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
    }
    ASSERT_TRUE(env.runUntil([] { return kit::AlertView::visibleAlert() != nullptr; }));
    env.fastForwardBy(1);
    ASSERT_TRUE(alertShowing("兑换结果确认中，请勿重复兑换", "您之前兑换的“超市购物卡”还在确认结果。\n"
                                                            "本次兑换尚未提交，请稍后再兑换。"));
    ASSERT_TRUE(tapAlertButton(EarlierOrderAlert::kButtonTitle));
    env.fastForwardBy(1);

    // The watch's next send, the kSends-th, is answered on release, settling the card while the
    // gift code is on top.
    ASSERT_TRUE(waitForRequests(kModule, "PayOrder", kSends));
    service.releaseAll();
    ASSERT_TRUE(env.runUntil([] { return !OrderPayment::isInDoubt(); }));
    env.fastForwardBy(1);
    EXPECT_FALSE(toastShows("恭喜您兑换成功")) << "the card told as if the gift code had been ordered";
    EXPECT_TRUE(alertShowing("恭喜您兑换成功", "您之前兑换的“超市购物卡”已兑换成功，扣除800金豆。\n"
                                              "本次兑换尚未提交，可再次兑换。"));
    EXPECT_EQ(navigation->topViewController(), giftCode) << "the chosen prize's screen left the front";
    for (const kit::Value& params : service.paramsFor(kModule, "PayOrder"))
        EXPECT_EQ(params["AwardId"].intValue(), 15) << "the gift code was ordered";
    ASSERT_TRUE(tapAlertButton(EarlierOrderAlert::kButtonTitle));
    EXPECT_TRUE(OrderPayment::pendingOrders().isNothing());
}

TEST_F(GoodsDetailsControllerTest, GoodsByPostOpenTheAddressFormBeforeAnyConfirmation)
{
    const auto detail = open({.awardId = 14, .introduce = "保温杯", .stock = 5, .type = 2});
    service.reply(kModule, "GetLimit", AwardReplies::limit("ok"));
    ASSERT_TRUE(exchange(detail));
    env.fastForwardBy(1);

    // The address form shares the detail's model object; it is checked by pointer equality.
    const auto form = std::dynamic_pointer_cast<PostGoodsController>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->good(), detail->goodsModel());
    EXPECT_EQ(form->goodsName(), "保温杯");
    EXPECT_FALSE(alertShowing("兑换确认"));
}

TEST_F(GoodsDetailsControllerTest, TooFewBeansOfferToEarnThemInTheTaskHall)
{
    // 99 beans against a 100-bean price. Stock is 0 too, yet the low balance takes precedence, as
    // in the decision table.
    settings.setUserBeanNum(99);
    const auto detail = open({.needBean = 100, .stock = 0});
    int goneBack = 0;
    const auto observer = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(
        observer, AppNotifications::kGoBackToMarvikNotification, [&](const kit::Notification&) { ++goneBack; });
    service.reply(kModule, "GetLimit", AwardReplies::limit("ok"));
    ASSERT_TRUE(exchange(detail));

    ASSERT_TRUE(alertShowing("金豆余额不足",
                             "报告金主，您的金豆余额不足，可通过做任务、邀请好友、参与活动等方式赚取金豆"));
    ASSERT_TRUE(tapAlertButton("赚金豆"));

    // The earn button leaves only the root on the stack and posts the go-back notification once.
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(goneBack, 1);
}

TEST_F(GoodsDetailsControllerTest, RefusalsAreToldByToastAndSendNoOrder)
{
    struct Row {
        const char* info;
        AwardReplies::Prize fields;
        const char* toast;
    };
    // "no" with stock in hand gives the per-person limit toast. "no" or "ok" with zero stock gives
    // the out-of-stock toast. "ok" with unknown type 5 gives the unknown-prize toast.
    const std::vector<Row> rows = {
        {"no", {.stock = 5, .limit = 2}, "报告金主，每人限兑2个"},
        {"no", {.stock = 0, .limit = 2}, "报告金主,库存不足"},
        {"ok", {.stock = 0}, "报告金主,库存不足"},
        {"ok", {.stock = 4, .type = 5}, "报告金主,奖品下架"},
    };
    std::size_t checks = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.toast);
        const auto detail = open(row.fields);
        service.reply(kModule, "GetLimit", AwardReplies::limit(row.info));
        ASSERT_TRUE(exchange(detail, ++checks));
        EXPECT_TRUE(toastShows(row.toast));
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        // Lets the toast go before the next row.
        env.fastForwardBy(3);
    }
    EXPECT_TRUE(service.requestsFor(kModule, "PayOrder").empty());
}

TEST_F(GoodsDetailsControllerTest, TheButtonWorksAgainAfterAFailedAnswerOrATimeOut)
{
    const auto detail = open({.stock = 5});
    // A failed answer re-enables the button silently.
    service.reply(kModule, "GetLimit", ServiceReplies::failure(-1));
    ASSERT_TRUE(exchange(detail));
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    EXPECT_FALSE(StatusBar::sharedView()->isShowing());

    // A held answer: the button stays disabled until the 10-second time-out re-enables it.
    const auto hold = service.replyHeld(kModule, "GetLimit", AwardReplies::limit("ok"));
    touch.tap(detail->exchangeButton());
    ASSERT_TRUE(waitForRequests(kModule, "GetLimit", 2));
    EXPECT_FALSE(detail->exchangeButton()->isUserInteractionEnabled()) << "no second check while one runs";
    env.fastForwardBy(10);
    EXPECT_TRUE(detail->exchangeButton()->isUserInteractionEnabled());
    hold->release();

    // The third check succeeds and reaches the confirmation.
    service.reply(kModule, "GetLimit", AwardReplies::limit("ok"));
    ASSERT_TRUE(exchange(detail, 3));
    EXPECT_TRUE(alertShowing("兑换确认"));
}


// Left by its back button while its limit check or, opened by a push, its
// detail is held: the time-outs send nothing again and show no alert, and
// the late answer shows no confirmation and stops no animation.
TEST_F(GoodsDetailsControllerTest, LeftWhileARequestIsHeldItShowsNothingForIt)
{
    enum class Held { LimitCheck, PushedDetail };
    const AwardReplies::Prize fields{.awardId = 12, .needBean = 500, .stock = 5};
    for (const Held held : {Held::LimitCheck, Held::PushedDetail}) {
        SCOPED_TRACE(held == Held::LimitCheck ? "the limit check" : "the pushed detail");
        const char* method = held == Held::LimitCheck ? "GetLimit" : "GetAwardFullInfoById";
        const std::size_t asked = service.requestsFor(kModule, method).size() + 1;
        const auto hold = service.replyHeld(kModule, method,
                                            held == Held::LimitCheck ? AwardReplies::limit("ok")
                                                                     : AwardReplies::prizeDetail(fields));
        // A weak pointer lets the test observe that the screen is destroyed once the held answer
        // ends its request. The inner scope drops the test's own strong reference.
        std::weak_ptr<GoodsDetailsController> gone;
        {
            std::shared_ptr<GoodsDetailsController> detail;
            if (held == Held::LimitCheck) {
                detail = open(fields);
                touch.tap(detail->exchangeButton());
            } else {
                detail = GoodsDetailsController::create();
                detail->setIsPush(true);
                detail->requestToGoodsDetailedInfo(fields.awardId);
                navigation->pushViewController(detail, false);
            }
            ASSERT_TRUE(waitForRequests(kModule, method, asked));
            EXPECT_TRUE(LoadingView::showLoadingView().animationView());
            touch.tap(detail->headBar()->leftBtn());
            env.fastForwardBy(1);
            gone = detail;
        }
        EXPECT_EQ(navigation->topViewController(), root);
        EXPECT_FALSE(LoadingView::showLoadingView().animationView());

        // Three time-out periods, enough for any resend or alert to have appeared.
        env.fastForwardBy(3 * ServiceRequest::kTimeOutSeconds);
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        EXPECT_EQ(service.requestsFor(kModule, method).size(), asked) << "a time-out sends nothing again";
        hold->release();
        ASSERT_TRUE(waitForRepliesToArrive());
        EXPECT_TRUE(gone.expired()) << "the answer ends the request";
        EXPECT_FALSE(alertShowing("兑换确认"));
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        EXPECT_FALSE(LoadingView::showLoadingView().animationView());
        EXPECT_EQ(navigation->topViewController(), root);
    }
}
}
