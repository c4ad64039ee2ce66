// Beans earned in the task hall, seen where a person looks for them: on the
// first launch the application logs in by itself and shows the task hall;
// the user looks at the balance in the prize tab, installs a task's
// application from the store sheet; the operator confirms the install and a
// day goes by; the next day the user opens the application from the task's
// row and signs in. The prize tab then shows the balance up by the task's
// beans, and the income log of the account tab lists the sign-in.

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Journeys/JourneyTest.h"
#include "Journeys/ServiceDatabase.h"
#include "Journeys/TaskAppVisit.h"
#include "MyAccount/IncomeCell.h"
#include "Presentation/HeadToolBar.h"
#include "PrizeExchange/RewardViewController.h"
#include "UI/Label.h"
#include "UI/View.h"
#include "support/Application/ShownViews.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

const TaskAppVisit::Task kTask{.id = 1, .scheme = "xingkongreader", .storeName = "星空阅读"};
// The demo's beans of the task's install step and of each day's sign-in.
constexpr std::int64_t kInstallBeans = 200;
constexpr std::int64_t kSignInBeans = 50;
constexpr const char* kSignInTitle = "签到 +50金豆";
// The demo's "signFreshTime", and a second of margin.
constexpr double kCountingSeconds = 31;

constexpr const char* kPrizeTab = "奖品兑换";
constexpr const char* kTaskHallTab = "任务大厅";
constexpr const char* kAccountTab = "我的Marvik";
constexpr const char* kIncomeRow = "收支明细";
constexpr const char* kDisclaimerButton = "好的，我知道了";
// The income log's words for a sign-in's beans (the service's ledger reason).
constexpr const char* kSignInLine = "任务签到奖励";

// Whether the prize tab's top bar shows `beans` as the balance.
bool showsBalance(const WindowRun& run, std::int64_t beans)
{
    const auto shown = ShownViews::label(std::to_string(beans));
    return shown && shown == run.delegate()->wel()->reward()->headBar()->rightLab();
}

// Whether a row of the income log shows `message` with `amount`.
bool showsIncomeLine(const std::string& message, const std::string& amount)
{
    const auto label = ShownViews::label(message);
    for (auto view = label ? label->superview() : nullptr; view; view = view->superview()) {
        if (const auto cell = std::dynamic_pointer_cast<IncomeCell>(view))
            return cell->beanValue()->text() == amount;
    }
    return false;
}

using EarnBeansJourneyTest = JourneyTest;

TEST_F(EarnBeansJourneyTest, ASignInOnALaterDayRaisesTheBalanceInThePrizeTabAndShowsInTheIncomeLog)
{
    const ServiceDatabase database(service.database());
    std::string user;
    std::int64_t firstBalance = 0;
    {
        // First launch: the login happens by itself and the task hall loads.
        WindowRun& run = launch();
        ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
        user = userId();
        ASSERT_FALSE(user.empty()) << "no login";
        firstBalance = database.balance(std::stoll(user));

        ASSERT_TRUE(run.clickShowing(kPrizeTab));
        ASSERT_TRUE(run.clickShowing(kDisclaimerButton)) << "the prize tab's first showing has no disclaimer";
        ASSERT_TRUE(run.pumpUntil([&] { return showsBalance(run, firstBalance); }))
            << "the prize tab does not show the balance " << firstBalance;

        ASSERT_TRUE(run.clickShowing(kTaskHallTab));
        ASSERT_TRUE(TaskAppVisit::installFromStoreSheet(run, kTask));
    }

    // What the ad network reports and a day going by, played by the operator.
    ASSERT_TRUE(service.admin({"complete-step", user, std::to_string(kTask.id), "1"}));
    ASSERT_TRUE(service.admin({"next-day", user}));

    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    ASSERT_TRUE(TaskAppVisit::signInFromInstallRow(run, kTask, kSignInTitle, kCountingSeconds));

    const std::int64_t earned = firstBalance + kInstallBeans + kSignInBeans;
    ASSERT_TRUE(run.clickShowing(kPrizeTab));
    EXPECT_TRUE(run.pumpUntil([&] { return showsBalance(run, earned); }))
        << "the prize tab does not show the balance " << earned;
    EXPECT_EQ(database.balance(std::stoll(user)), earned);
    EXPECT_EQ(database.ledgerSum(std::stoll(user)), earned);

    ASSERT_TRUE(run.clickShowing(kAccountTab));
    ASSERT_TRUE(run.clickShowing(kIncomeRow));
    EXPECT_TRUE(run.pumpUntil([] { return showsIncomeLine(kSignInLine, "+" + std::to_string(kSignInBeans)); }))
        << "the income log shows no line of the sign-in";
}

}
