// The prize exchange as a person lives it, in the window against the real
// service: from the prize tab the user places one order of every kind the
// demo offers — QQ coins, phone credit, an Alipay and a Tenpay transfer from
// the tab's exchange buttons, goods sent to an address, a card and a gift
// code from a prize's detail. After each order the records show it, the
// service took the price of its catalogue and the ledger holds the line.
// The operator delivers the gift code: the records show the code and the
// message centre tells the user. A double-click on "立即兑换", with any gap
// people leave between its clicks, places no order the user did not confirm;
// a deliberate double-click on "确定" places one. An order whose outcome a
// stopped or hanging service left unknown is asked about by the user's next
// try instead of a new order, its outcome shows as soon as the service
// answers, and it is paid and told once, also over a restart; told anywhere
// but on the form it was confirmed on, it is named. After an order and the
// return from its records, the wheel pages the prize list to its end: every
// prize on sale shows, with the stock the service holds.

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Foundation/Clock.h"
#include "Journeys/JourneySteps.h"
#include "Journeys/JourneyTest.h"
#include "Journeys/ServiceDatabase.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingView.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/ExchangeFormViewController.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/ExchangeQViewController.h"
#include "PrizeExchange/GoodsDetailsController.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/PostGoodsController.h"
#include "PrizeExchange/RewardListCell.h"
#include "PrizeExchange/RewardListViewController.h"
#include "PrizeExchange/RewardViewController.h"
#include "Testing/TouchDriver.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "UI/TableView.h"
#include "UI/TextField.h"
#include "UI/Window.h"
#include "support/Application/ShownViews.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kPrizeTab = "奖品兑换";
constexpr const char* kAccountTab = "我的Marvik";
constexpr const char* kRecordsRow = "兑奖记录";
constexpr const char* kMessagesRow = "消息中心";
constexpr const char* kDisclaimerButton = "好的，我知道了";
constexpr const char* kConfirmationTitle = "兑换确认";
constexpr const char* kConfirmTitle = "确定";
constexpr const char* kCancelTitle = "取消";
// Gaps between the two clicks of people's double-clicks (seconds).
constexpr double kDoubleClickGaps[] = {0.05, 0.15, 0.25, 0.35, 0.45};
// The welcome beans do not pay for one order of every kind: the operator
// adds these first.
constexpr std::int64_t kOperatorBeans = 10000;
constexpr const char* kQCoinBeansSetting = "q_coin_beans";
constexpr const char* kGiftCode = "JOURNEY-2Q7X-5KD1";
// How a delivered gift code's record shows it.
constexpr const char* kGiftCodeLinePrefix = "礼包:";
// The reference of an order's line in the service's bean ledger.
constexpr const char* kOrderLedgerPrefix = "order:";

// The address a person types into the form of goods sent by post; the region
// is the picker's first.
constexpr const char* kReceiver = "李小明";
constexpr const char* kStreet = "天河路 100 号 1201 室";
constexpr const char* kMobile = "13800000000";

enum class Way { ExchangeForm, Prize, PrizeByPost };

// One order of a kind, as the user places it.
struct OrderCase {
    const char* kind;
    Way way;
    // The prize tab's exchange button, or the prize's name in the list.
    const char* shownText;
    // The form's amount and what the user types into its field.
    const char* choice;
    const char* entry;
    int orderType;
    // The amount of a form's order (coins or yuan), or the prize.
    std::int64_t amountOrPrize;
};

// Every kind the demo offers; the gift code last, so that its record is the
// first row of the records when it is delivered.
const std::vector<OrderCase> kOrders = {
    {"QQ coins", Way::ExchangeForm, "Q币兑换", "Q币1个", "10001234", 1, 1},
    {"phone credit", Way::ExchangeForm, "话费兑换", "10元话费", "13800000000", 2, 10},
    {"Alipay", Way::ExchangeForm, "支付宝兑换", "兑换20元", "xiaoming@example.com", 6, 20},
    {"Tenpay", Way::ExchangeForm, "财付通兑换", "兑换20元", "10001234", 7, 20},
    {"goods by post", Way::PrizeByPost, "Marvik 定制帆布包 包邮", "", "", 4, 2},
    {"card", Way::Prize, "超市购物卡 20 元", "", "", 5, 3},
    {"gift code", Way::Prize, "视频会员周卡兑换码", "", "", 3, 1},
};

constexpr int kQQCoinsOrder = 1;
// More keys than any entry of a form holds.
constexpr std::size_t kEntryKeysAtMost = 64;

// What the service's catalogue asks for the order.
std::optional<std::int64_t> servicePrice(const ServiceDatabase& database, const OrderCase& order)
{
    if (order.way != Way::ExchangeForm)
        return database.prizePrice(order.amountOrPrize);
    if (order.orderType == kQQCoinsOrder) {
        const auto perCoin = database.numberSetting(kQCoinBeansSetting);
        return perCoin ? std::optional(*perCoin * order.amountOrPrize) : std::nullopt;
    }
    return database.amountPrice(order.orderType, order.amountOrPrize);
}

std::shared_ptr<kit::ViewController> topScreen(const WindowRun& run)
{
    const auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(run.delegate()->window()->rootController());
    return navigation ? navigation->topViewController() : nullptr;
}

template <class Screen>
std::shared_ptr<Screen> shownScreen(const WindowRun& run)
{
    return std::dynamic_pointer_cast<Screen>(topScreen(run));
}

// The form on top once the service has told its prices, with its field.
std::shared_ptr<kit::TextField> readyFormEntry(const WindowRun& run)
{
    if (const auto q = shownScreen<ExchangeQViewController>(run); q && q->perRmb())
        return q->QQText();
    if (const auto p = shownScreen<ExchangePViewController>(run); p && p->prices())
        return p->phoneText();
    return nullptr;
}

::testing::AssertionResult fillExchangeForm(WindowRun& run, const OrderCase& order)
{
    if (!run.clickShowing(order.shownText))
        return ::testing::AssertionFailure() << "the prize tab shows no " << order.shownText;
    std::shared_ptr<kit::TextField> entry;
    if (!run.pumpUntil([&] { return (entry = readyFormEntry(run)) != nullptr; }))
        return ::testing::AssertionFailure() << "the form did not get its prices";
    if (!run.clickShowing(order.choice))
        return ::testing::AssertionFailure() << "the form offers no " << order.choice;
    run.click(entry);
    // The field holds what the last paid order kept: cleared first.
    for (std::size_t key = 0; key < kEntryKeysAtMost && !entry->text().empty(); ++key)
        run.pressKey(SDLK_BACKSPACE);
    run.type(order.entry);
    const auto form = shownScreen<ExchangeFormViewController>(run);
    run.click(form->chagreBtn());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult fillAddressForm(WindowRun& run)
{
    std::shared_ptr<PostGoodsController> form;
    if (!run.pumpUntil([&] { return (form = shownScreen<PostGoodsController>(run)) != nullptr; }))
        return ::testing::AssertionFailure() << "the address form did not open";
    run.click(form->topField());
    run.type(kReceiver);
    run.click(form->areaButton());
    if (!run.clickShowing(kConfirmTitle))
        return ::testing::AssertionFailure() << "the region picker did not show";
    run.click(form->thirdField());
    run.type(kStreet);
    run.click(form->fourField());
    run.type(kMobile);
    run.click(form->exchangeButton());
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult openPrizeAndExchange(WindowRun& run, const OrderCase& order)
{
    if (!run.clickShowing(order.shownText))
        return ::testing::AssertionFailure() << "the prize list shows no " << order.shownText;
    std::shared_ptr<GoodsDetailsController> detail;
    if (!run.pumpUntil([&] {
            detail = shownScreen<GoodsDetailsController>(run);
            return detail && detail->exchangeButton();
        }))
        return ::testing::AssertionFailure() << "the prize's detail did not open";
    run.click(detail->exchangeButton());
    return order.way == Way::PrizeByPost ? fillAddressForm(run) : ::testing::AssertionSuccess();
}

// From the prize tab, up to the confirmation's "确定".
::testing::AssertionResult placeOrder(WindowRun& run, const OrderCase& order)
{
    auto filled = order.way == Way::ExchangeForm ? fillExchangeForm(run, order) : openPrizeAndExchange(run, order);
    if (!filled)
        return filled;
    if (!run.pumpUntil([] { return ShownViews::alert(kConfirmationTitle); }))
        return ::testing::AssertionFailure() << "no confirmation of the order";
    if (!run.clickAlertButton(kConfirmTitle))
        return ::testing::AssertionFailure() << "the confirmation has no " << kConfirmTitle;
    return ::testing::AssertionSuccess();
}

bool showsRecordOf(const std::string& productName)
{
    return ShownViews::label(RewardListCell::kPrizeNamePrefix + productName) != nullptr;
}

// Whether the prize tab's top bar shows `beans` as the balance.
bool showsBalance(const WindowRun& run, std::int64_t beans)
{
    const auto shown = ShownViews::label(std::to_string(beans));
    return shown && shown == run.delegate()->wel()->reward()->headBar()->rightLab();
}

// Leaves the records on top by their back button, which returns to the root.
::testing::AssertionResult leaveRecords(WindowRun& run)
{
    const auto records = shownScreen<RewardListViewController>(run);
    if (!records)
        return ::testing::AssertionFailure() << "the records are not on top";
    run.click(records->headBar()->leftBtn());
    if (!run.pumpUntil([&] { return topScreen(run) == run.delegate()->wel(); }))
        return ::testing::AssertionFailure() << "the records' back button did not return to the tabs";
    return ::testing::AssertionSuccess();
}

class PrizeExchangeJourneyTest : public JourneyTest {
protected:
    // Launches, credits the new user the operator's beans and opens the
    // prize tab past its disclaimer; the user's id.
    std::optional<std::int64_t> openPrizeTabWithBeans(WindowRun& run)
    {
        if (!run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }))
            return std::nullopt;
        const std::int64_t user = std::stoll(userId());
        if (!service.admin({"credit-beans", std::to_string(user), std::to_string(kOperatorBeans)}) ||
            !run.clickShowing(kPrizeTab) || !run.clickShowing(kDisclaimerButton))
            return std::nullopt;
        return user;
    }

    // A phone-credit order filled in on its form up to its confirmation.
    struct OrderToConfirm {
        std::int64_t user = 0;
        std::int64_t price = 0;
        std::int64_t balanceBefore = 0;
    };
    std::optional<OrderToConfirm> phoneCreditAtItsConfirmation(WindowRun& run, const ServiceDatabase& database)
    {
        const OrderCase& phoneCredit = kOrders[1];
        const auto user = openPrizeTabWithBeans(run);
        const auto price = servicePrice(database, phoneCredit);
        if (!user || !price || !fillExchangeForm(run, phoneCredit) ||
            !run.pumpUntil([] { return ShownViews::alert(kConfirmationTitle); }))
            return std::nullopt;
        return OrderToConfirm{.user = *user, .price = *price, .balanceBefore = database.balance(*user)};
    }
};

TEST_F(PrizeExchangeJourneyTest, EveryKindOfOrderIsPaidAtTheServicesPriceListedAndTheDeliveredCodeShows)
{
    const ServiceDatabase database(service.database());
    WindowRun& run = launch();
    const auto opened = openPrizeTabWithBeans(run);
    ASSERT_TRUE(opened);
    const std::int64_t user = *opened;
    ASSERT_TRUE(run.pumpUntil([&] { return showsBalance(run, database.balance(user)); }))
        << "the prize tab does not show the balance " << database.balance(user);

    for (const OrderCase& order : kOrders) {
        SCOPED_TRACE(order.kind);
        const auto price = servicePrice(database, order);
        ASSERT_TRUE(price) << "the catalogue has no price";
        const std::int64_t before = database.balance(user);
        const std::size_t placed = database.orders(user).size();

        ASSERT_TRUE(placeOrder(run, order));
        ASSERT_TRUE(run.pumpUntil([&] { return database.orders(user).size() == placed + 1; }))
            << "the service took no order";
        const auto taken = database.orders(user).back();
        EXPECT_EQ(taken.orderType, order.orderType);
        EXPECT_EQ(taken.beansSpent, *price);
        EXPECT_EQ(database.balance(user), before - *price);
        EXPECT_EQ(database.ledgerChange(user, kOrderLedgerPrefix + std::to_string(taken.id)), -*price);

        EXPECT_TRUE(run.pumpUntil([&] { return showsRecordOf(taken.productName); }))
            << "the records do not show " << taken.productName;
        ASSERT_TRUE(leaveRecords(run));
        EXPECT_TRUE(run.pumpUntil([&] { return showsBalance(run, before - *price); }))
            << "the prize tab does not show the balance " << before - *price;
    }
    EXPECT_EQ(database.ledgerSum(user), database.balance(user));

    // The operator hands out the gift code, ordered last.
    const auto giftCode = database.orders(user).back();
    ASSERT_EQ(giftCode.orderType, kOrders.back().orderType);
    ASSERT_TRUE(service.admin({"deliver-order", std::to_string(giftCode.id), kGiftCode}));

    ASSERT_TRUE(run.clickShowing(kAccountTab));
    ASSERT_TRUE(run.clickShowing(kRecordsRow));
    EXPECT_TRUE(run.pumpUntil([] { return ShownViews::label(std::string(kGiftCodeLinePrefix) + kGiftCode) != nullptr; }))
        << "the records do not show the delivered code";
    ASSERT_TRUE(leaveRecords(run));

    ASSERT_TRUE(run.clickShowing(kMessagesRow));
    const std::string delivered = "您兑换的“" + giftCode.productName + "”已发放，请在兑换记录中查看。";
    EXPECT_TRUE(run.pumpUntil([&] { return ShownViews::label(delivered) != nullptr; }))
        << "the message centre does not show: " << delivered;
    EXPECT_EQ(database.ledgerSum(user), database.balance(user));
}

// The toasts of one text the user saw, counted as they come.
class ToastCount {
public:
    explicit ToastCount(std::string text) : text_(std::move(text)) {}

    // Looks at the screen; called at each turn of a wait.
    void look()
    {
        const bool shows = ShownViews::toast(text_);
        if (shows && !showed_)
            ++count_;
        showed_ = shows;
    }
    int count() const { return count_; }

private:
    std::string text_;
    bool showed_ = false;
    int count_ = 0;
};

constexpr const char* kPaidToast = "恭喜您兑换成功";
constexpr const char* kStillPendingToast = "兑换结果确认中，请勿重复兑换";
// How soon after the service answers again an open form shows the outcome.
constexpr double kOutcomeWithinSeconds = 2;
// The time-outs of an order's first round, and a little more.
constexpr double kPauseSeconds = 40;

TEST_F(PrizeExchangeJourneyTest, AnOrderThatMetAStoppedServiceIsAskedAboutByTheNextTryAndPaidOnceOverARestart)
{
    const ServiceDatabase database(service.database());
    WindowRun& run = launch();
    const auto order = phoneCreditAtItsConfirmation(run, database);
    ASSERT_TRUE(order);
    const std::int64_t user = order->user;
    ToastCount paidToasts(kPaidToast);
    const auto watching = [&](const std::function<bool()>& condition) {
        return [&paidToasts, condition] {
            paidToasts.look();
            return condition();
        };
    };

    // "确定" meets no service: the order is asked about until the user is
    // told that its outcome is being checked.
    service.stop();
    ASSERT_TRUE(run.clickAlertButton(kConfirmTitle));
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::toast(kStillPendingToast); })) << "no word of the unknown outcome";
    EXPECT_TRUE(database.orders(user).empty());

    // The service is back and the user tries again: "立即兑换", and "确定"
    // if a confirmation asks.
    ASSERT_TRUE(service.start());
    const auto form = shownScreen<ExchangeFormViewController>(run);
    ASSERT_TRUE(form);
    run.click(form->chagreBtn());
    bool confirmedAgain = false;
    ASSERT_TRUE(run.pumpUntil(watching([&] {
        if (ShownViews::alert(kConfirmationTitle) && run.clickAlertButton(kConfirmTitle))
            confirmedAgain = true;
        return shownScreen<RewardListViewController>(run) != nullptr;
    }))) << "the records did not open";
    EXPECT_FALSE(confirmedAgain) << "a new order was offered while the first was in doubt";
    ASSERT_EQ(database.orders(user).size(), 1u);
    // The toast has its whole time on the screen: only then is the order's
    // outcome known to have reached the user.
    ASSERT_TRUE(run.pumpUntil(watching([&] { return paidToasts.count() > 0 && !ShownViews::toast(kPaidToast); })))
        << "the user was not told";

    // The program is closed and opened again: nothing more is charged, and
    // the user, told already, is not told again.
    run.settle();
    WindowRun& again = launch();
    ASSERT_TRUE(again.pumpUntil(watching([&] { return AppMilestones::showsLoadedTaskList(*again.delegate()); })));
    const double launched = kit::Clock::now();
    ASSERT_TRUE(again.pumpUntil(watching([&] { return kit::Clock::now() > launched + 5; })));
    EXPECT_EQ(database.orders(user).size(), 1u) << "the order was placed twice";
    EXPECT_EQ(database.balance(user), order->balanceBefore - order->price);
    EXPECT_EQ(database.ledgerSum(user), database.balance(user));
    EXPECT_EQ(paidToasts.count(), 1) << "the user was not told once that the order was paid";
}

TEST_F(PrizeExchangeJourneyTest, AnOrderThatMetAHangingServiceShowsItsOutcomeAsSoonAsTheServiceAnswersAndIsNeverPlacedTwice)
{
    const ServiceDatabase database(service.database());
    WindowRun& run = launch();
    const auto order = phoneCreditAtItsConfirmation(run, database);
    ASSERT_TRUE(order);
    const std::int64_t user = order->user;

    // "确定" while the service hangs: the form stays covered, the payment
    // shown, until the first round of questions has timed out.
    service.pause();
    ASSERT_TRUE(run.clickAlertButton(kConfirmTitle));
    const double confirmed = kit::Clock::now();
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::label(DidRewardView::kUnsureText) != nullptr; }));
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::toast(kStillPendingToast); })) << "no word of the unknown outcome";

    // The user tries again while it still hangs: asked about, not ordered.
    const auto form = shownScreen<ExchangeFormViewController>(run);
    ASSERT_TRUE(form);
    run.click(form->chagreBtn());
    bool offeredAnother = false;
    ASSERT_TRUE(run.pumpUntil([&] {
        offeredAnother = offeredAnother || ShownViews::alert(kConfirmationTitle);
        return kit::Clock::now() > confirmed + kPauseSeconds;
    }));
    EXPECT_FALSE(offeredAnother) << "a new order was offered while the first was in doubt";
    EXPECT_NE(LoadingView::showLoadingView().animationView(), nullptr) << "the question shows no progress";

    service.resume();
    const double resumed = kit::Clock::now();
    ASSERT_TRUE(run.pumpUntil([&] {
        offeredAnother = offeredAnother || ShownViews::alert(kConfirmationTitle);
        return shownScreen<RewardListViewController>(run) != nullptr;
    })) << "the records did not open";
    EXPECT_LT(kit::Clock::now() - resumed, kOutcomeWithinSeconds) << "the outcome came late";
    EXPECT_FALSE(offeredAnother);
    run.settle();
    ASSERT_EQ(database.orders(user).size(), 1u);
    EXPECT_EQ(database.balance(user), order->balanceBefore - order->price);
    EXPECT_EQ(database.ledgerSum(user), database.balance(user));
}

// How soon after the service answers again an earlier order is told by name.
constexpr double kNamedWithinSeconds = 10;
// How long the user stays on the form whose order is in doubt.
constexpr double kOnTheFormSeconds = 45;

// Phone credit confirmed while the service hangs; 45 s later the form still
// says that the order is being checked, and the user goes back and asks for
// the video gift code, whose question about the phone credit times out in
// turn and is answered. Then the service answers: the phone credit is paid,
// and the user, on the gift code's detail, is told of the phone credit by
// name, never as if the gift code had been ordered.
TEST_F(PrizeExchangeJourneyTest, AnEarlierOrderSettledAfterAnotherPrizesQuestionIsToldByNameAndPlacedOnce)
{
    const ServiceDatabase database(service.database());
    WindowRun& run = launch();
    const auto order = phoneCreditAtItsConfirmation(run, database);
    ASSERT_TRUE(order);
    const std::int64_t user = order->user;
    ToastCount paidToasts(kPaidToast);
    const auto watching = [&](const std::function<bool()>& condition) {
        return [&paidToasts, condition] {
            paidToasts.look();
            return condition();
        };
    };

    service.pause();
    ASSERT_TRUE(run.clickAlertButton(kConfirmTitle));
    const double confirmed = kit::Clock::now();
    ASSERT_TRUE(run.pumpUntil([&] { return kit::Clock::now() > confirmed + kOnTheFormSeconds; }));
    EXPECT_NE(ShownViews::label(DidRewardView::kUnsureText), nullptr) << "the form says nothing of the order in doubt";
    EXPECT_NE(LoadingView::showLoadingView().animationView(), nullptr) << "the form shows no work under way";

    const auto form = shownScreen<ExchangeFormViewController>(run);
    ASSERT_TRUE(form);
    run.click(form->headBar()->leftBtn());
    ASSERT_TRUE(run.pumpUntil([&] { return topScreen(run) == run.delegate()->wel(); })) << "the form's back button";
    const OrderCase& giftCode = kOrders.back();
    ASSERT_TRUE(run.clickShowing(giftCode.shownText));
    std::shared_ptr<GoodsDetailsController> detail;
    ASSERT_TRUE(run.pumpUntil([&] {
        detail = shownScreen<GoodsDetailsController>(run);
        return detail && detail->exchangeButton();
    }));
    run.click(detail->exchangeButton());
    ASSERT_TRUE(run.pumpUntil(watching([] { return ShownViews::alert(kStillPendingToast); })))
        << "no word of the phone credit still being checked";
    ASSERT_TRUE(run.clickAlertButton(kDisclaimerButton));

    service.resume();
    const double resumed = kit::Clock::now();
    const std::string named = "您之前兑换的“10元话费”已兑换成功，扣除" + std::to_string(order->price) +
                              "金豆。\n本次兑换尚未提交，可再次兑换。";
    ASSERT_TRUE(run.pumpUntil(watching([&] { return ShownViews::alert(kPaidToast, named); })))
        << "the phone credit was not told by name";
    EXPECT_LT(kit::Clock::now() - resumed, kNamedWithinSeconds) << "the outcome came late";
    EXPECT_EQ(paidToasts.count(), 0) << "the phone credit was told as if the gift code had been ordered";
    EXPECT_EQ(shownScreen<GoodsDetailsController>(run), detail) << "the chosen prize left the front";
    ASSERT_TRUE(run.clickAlertButton(kDisclaimerButton));
    run.settle();
    ASSERT_EQ(database.orders(user).size(), 1u) << "not one order";
    EXPECT_EQ(database.orders(user).front().orderType, kOrders[1].orderType);
    EXPECT_EQ(database.balance(user), order->balanceBefore - order->price);
    EXPECT_EQ(database.ledgerSum(user), database.balance(user));
}

// How long after "确定" people close the window, as the service's answer
// comes within about 10 ms and its toast shows for two seconds.
constexpr double kCloseDelaysSeconds[] = {0.05, 0.10, 0.15};
// How soon after the next launch the outcome shows, on the clock of a
// service that answers at once.
constexpr double kToldWithinSecondsOfTheLaunch = 15;

TEST_F(PrizeExchangeJourneyTest, AWindowClosedRightAfterConfirmTellsTheOrdersOutcomeAfterTheNextLaunch)
{
    const ServiceDatabase database(service.database());
    const OrderCase& phoneCredit = kOrders[1];
    WindowRun* run = &launch();
    const auto user = openPrizeTabWithBeans(*run);
    ASSERT_TRUE(user);
    const auto price = servicePrice(database, phoneCredit);
    ASSERT_TRUE(price);

    for (const double delay : kCloseDelaysSeconds) {
        SCOPED_TRACE("closed " + std::to_string(delay) + " s after \"确定\"");
        const std::size_t placed = database.orders(*user).size();
        const std::int64_t before = database.balance(*user);
        ASSERT_TRUE(fillExchangeForm(*run, phoneCredit));
        ASSERT_TRUE(run->pumpUntil([] { return ShownViews::alert(kConfirmationTitle); }));
        ASSERT_TRUE(run->clickAlertButton(kConfirmTitle));
        const auto confirmed = std::chrono::steady_clock::now();
        const std::chrono::duration<double> wait(delay);
        ASSERT_TRUE(run->pumpUntil([&] { return std::chrono::steady_clock::now() - confirmed >= wait; }));

        // The window closed, and the program started again: the order is
        // named, whatever the launch shows.
        run = &launch();
        const double launched = kit::Clock::now();
        const std::string named = "您之前兑换的“10元话费”已兑换成功，扣除" + std::to_string(*price) + "金豆。";
        ASSERT_TRUE(run->pumpUntilWithRepliesAtOnce([&] {
            return ShownViews::alert(kPaidToast, named) || kit::Clock::now() > launched + kToldWithinSecondsOfTheLaunch;
        }));
        EXPECT_TRUE(ShownViews::alert(kPaidToast, named))
            << "the order's outcome was not named within " << kToldWithinSecondsOfTheLaunch << " s of the launch";
        EXPECT_EQ(database.orders(*user).size(), placed + 1) << "not one order";
        EXPECT_EQ(database.balance(*user), before - *price);
        EXPECT_EQ(shownScreen<RewardListViewController>(*run), nullptr) << "the records opened unasked";

        ASSERT_TRUE(run->clickAlertButton(kDisclaimerButton));
        ASSERT_TRUE(run->pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run->delegate()); }));
        run->settle();
        ASSERT_TRUE(run->clickShowing(kPrizeTab));
    }
    EXPECT_EQ(database.ledgerSum(*user), database.balance(*user));
}

TEST_F(PrizeExchangeJourneyTest, ADoubleClickOnExchangePlacesNoOrderAndADeliberateDoubleClickOnConfirmPlacesOne)
{
    const ServiceDatabase database(service.database());
    WindowRun& run = launch();
    const auto opened = openPrizeTabWithBeans(run);
    ASSERT_TRUE(opened);
    const std::int64_t user = *opened;
    const OrderCase& giftCode = kOrders.back();
    ASSERT_TRUE(run.clickShowing(giftCode.shownText));
    std::shared_ptr<GoodsDetailsController> detail;
    ASSERT_TRUE(run.pumpUntil([&] {
        detail = shownScreen<GoodsDetailsController>(run);
        return detail && detail->exchangeButton();
    }));
    const std::int64_t before = database.balance(user);

    // "立即兑换" opens the confirmation at once (the service is near), and
    // the double-click's second click lands where the first did.
    for (const double gap : kDoubleClickGaps) {
        SCOPED_TRACE("a gap of " + std::to_string(gap) + " s");
        ASSERT_TRUE(run.doubleClick(detail->exchangeButton(), gap,
                                    [] { return ShownViews::alert(kConfirmationTitle); }))
            << "no confirmation of the order";
        run.settle();
        EXPECT_TRUE(database.orders(user).empty()) << "an order was placed that the user did not confirm";
        EXPECT_TRUE(ShownViews::alert(kConfirmationTitle)) << "the confirmation still waits for the user";
        EXPECT_TRUE(kit::AlertView::waitingAlerts().empty()) << "the second click asked for another confirmation";
        ASSERT_TRUE(run.clickAlertButton(kCancelTitle));
        ASSERT_TRUE(run.pumpUntil(
            [] { return !kit::AlertView::visibleAlert() && kit::AlertView::waitingAlerts().empty(); }));
        run.settle();
        ASSERT_TRUE(database.orders(user).empty());
    }

    // Read, the confirmation takes a deliberate double-click on "确定".
    run.click(detail->exchangeButton());
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::alert(kConfirmationTitle); }));
    const auto confirm = kit::TouchDriver::findAlertButton(kConfirmTitle);
    ASSERT_TRUE(confirm);
    run.click(confirm);
    run.clickAtOnce(confirm);
    ASSERT_TRUE(run.pumpUntil([&] { return !database.orders(user).empty(); })) << "the service took no order";
    ASSERT_TRUE(run.pumpUntil([&] { return showsRecordOf(database.orders(user).front().productName); }))
        << "the paid order did not open the records";
    run.settle();
    ASSERT_EQ(database.orders(user).size(), 1u);
    EXPECT_EQ(database.balance(user), before - database.orders(user).front().beansSpent);
    EXPECT_EQ(database.ledgerSum(user), database.balance(user));
}

TEST_F(PrizeExchangeJourneyTest, AfterAnOrderAndTheReturnTheWheelShowsEveryPrizeOnSaleWithTheServicesStock)
{
    const ServiceDatabase database(service.database());
    const std::vector<std::int64_t> onSale = database.prizesOnSale();
    WindowRun& run = launch();
    const auto opened = openPrizeTabWithBeans(run);
    ASSERT_TRUE(opened);
    const std::int64_t user = *opened;
    const auto prizes = run.delegate()->wel()->reward();
    ASSERT_TRUE(run.pumpUntil([&] { return !prizes->allGoodsAry().empty() && !prizes->isRequesting(); }));
    ASSERT_LT(prizes->allGoodsAry().size(), onSale.size()) << "the demo's prizes fill more than a page";

    ASSERT_TRUE(placeOrder(run, kOrders.back()));
    ASSERT_TRUE(run.pumpUntil([&] { return database.orders(user).size() == 1; })) << "the service took no order";
    ASSERT_TRUE(run.pumpUntil([&] { return showsRecordOf(database.orders(user).front().productName); }));
    ASSERT_TRUE(leaveRecords(run));

    auto& table = *prizes->goodsContent();
    ASSERT_TRUE(JourneySteps::wheelToTheEnd(run, table, [&] { return prizes->isRequesting(); }));
    std::vector<std::int64_t> shown;
    for (const auto& prize : prizes->allGoodsAry()) {
        shown.push_back(prize->awardId());
        EXPECT_EQ(prize->stock(), database.prizeStock(prize->awardId())) << "the stock of prize " << prize->awardId();
    }
    EXPECT_EQ(shown, onSale) << "every prize on sale, once, in the catalogue's order";
    EXPECT_TRUE(JourneySteps::showsLastRow(table)) << "the wheel did not come to the end of the list";
}

}
