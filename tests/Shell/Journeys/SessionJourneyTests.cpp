// A session that ends while the window stands open, as a person meets it in
// the window against the real service, whose sessions last 40 seconds: the
// operator ends them (as their lifetime running out would, without the
// journey waiting for it). A money form opened after the end shows the
// service's own figures, and "立即兑换" then "确定", the session ended once
// more in between, places the order once, within 30 seconds: the
// application logs in again and sends what met the end again.

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Journeys/JourneyTest.h"
#include "Journeys/ServiceDatabase.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/NavigationController.h"
#include "UI/TextField.h"
#include "UI/Window.h"
#include "support/Application/ShownViews.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kSessionSecondsSetting = "ZOMARVIK_SESSION_SECONDS";
constexpr const char* kSessionSeconds = "40";
constexpr const char* kPrizeTab = "奖品兑换";
constexpr const char* kDisclaimerButton = "好的，我知道了";
constexpr const char* kPhoneCreditButton = "话费兑换";
constexpr const char* kAmount = "10元话费";
constexpr const char* kPhoneNumber = "13800000000";
constexpr const char* kConfirmationTitle = "兑换确认";
constexpr const char* kConfirmTitle = "确定";
constexpr int kPhoneCreditOrder = 2;
constexpr std::int64_t kOrderedYuan = 10;
constexpr std::int64_t kOperatorBeans = 10000;
// From "立即兑换" to the order placed, generously for a loaded machine.
constexpr std::chrono::seconds kOrderWithin{30};

template <class Screen>
std::shared_ptr<Screen> shownScreen(const WindowRun& run)
{
    const auto navigation =
        std::dynamic_pointer_cast<kit::NavigationController>(run.delegate()->window()->rootController());
    return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
}

// The phone-credit form's first rule, with the prices the service's
// catalogue holds.
std::optional<std::string> phoneCreditPricesLine(const ServiceDatabase& database)
{
    std::string line = "1.";
    const char* separator = "";
    for (const std::int64_t yuan : {10, 20, 30, 50}) {
        const auto beans = database.amountPrice(kPhoneCreditOrder, yuan);
        if (!beans)
            return std::nullopt;
        line += separator + std::to_string(*beans) + "金豆=" + std::to_string(yuan) + "元";
        separator = "，";
    }
    return line + "；";
}

class SessionJourneyTest : public JourneyTest {};

TEST_F(SessionJourneyTest, AfterTheSessionEndedInTheForegroundTheFormShowsTheServicesFiguresAndOrdersOnce)
{
    ASSERT_TRUE(service.startWith({{kSessionSecondsSetting, kSessionSeconds}}));
    const ServiceDatabase database(service.database());
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    const std::string user = userId();
    ASSERT_TRUE(service.admin({"credit-beans", user, std::to_string(kOperatorBeans)}));
    ASSERT_TRUE(run.clickShowing(kPrizeTab));
    ASSERT_TRUE(run.clickShowing(kDisclaimerButton));

    // The session ends; the user opens the phone-credit form.
    ASSERT_TRUE(service.admin({"end-sessions", user}));
    ASSERT_TRUE(run.clickShowing(kPhoneCreditButton));
    std::shared_ptr<ExchangePViewController> form;
    ASSERT_TRUE(run.pumpUntil([&] {
        form = shownScreen<ExchangePViewController>(run);
        return form && form->prices();
    })) << "the form never got its prices";
    const auto pricesLine = phoneCreditPricesLine(database);
    ASSERT_TRUE(pricesLine);
    EXPECT_TRUE(run.pumpUntil([&] { return ShownViews::label(*pricesLine) != nullptr; }))
        << "the form does not show " << *pricesLine;

    // The user fills it in, and the session ends again before "立即兑换".
    ASSERT_TRUE(run.clickShowing(kAmount));
    run.click(form->phoneText());
    run.type(kPhoneNumber);
    const std::int64_t userNumber = std::stoll(user);
    const std::int64_t balanceBefore = database.balance(userNumber);
    const auto price = database.amountPrice(kPhoneCreditOrder, kOrderedYuan);
    ASSERT_TRUE(price);
    ASSERT_TRUE(service.admin({"end-sessions", user}));
    const auto exchanged = std::chrono::steady_clock::now();
    run.click(form->chagreBtn());
    ASSERT_TRUE(run.pumpUntil([] { return ShownViews::alert(kConfirmationTitle); })) << "no confirmation";
    ASSERT_TRUE(run.clickAlertButton(kConfirmTitle));
    ASSERT_TRUE(run.pumpUntil([&] { return !database.orders(userNumber).empty(); })) << "no order was placed";
    EXPECT_LT(std::chrono::steady_clock::now() - exchanged, kOrderWithin) << "the order came late";
    ASSERT_TRUE(run.pumpUntil([&] { return shownScreen<RewardListViewController>(run) != nullptr; }))
        << "the paid order did not open the records";

    run.settle();
    ASSERT_EQ(database.orders(userNumber).size(), 1u);
    EXPECT_EQ(database.orders(userNumber).front().orderType, kPhoneCreditOrder);
    EXPECT_EQ(database.balance(userNumber), balanceBefore - *price);
    EXPECT_EQ(database.ledgerSum(userNumber), database.balance(userNumber));
}

}
