// The mouse wheel pages a list as a finger's flick does: a person turns the
// wheel down the prize list, and down the income log the account tab opens,
// until a turn at the end brings nothing more, and then every prize on sale
// and every line of the user's bean ledger has shown, each once, in the
// service's order, the last of them on screen. The service holds at least
// three pages of each: the catalogue grown past the demo's, and the user's
// beans credited by the operator line by line.

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Journeys/JourneySteps.h"
#include "Journeys/JourneyTest.h"
#include "Journeys/ServiceDatabase.h"
#include "MyAccount/AllTable.h"
#include "MyAccount/IncomeViewController.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/RewardViewController.h"
#include "UI/TableView.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Tab = RVViewController::Tab;

// The service's pages hold ten entries; a list of more than twenty has three.
constexpr std::size_t kTwoPages = 20;
// Prizes added to the demo's catalogue, and the operator's credits on top of
// a new user's ledger.
constexpr int kAddedPrizes = 12;
constexpr int kCredits = 24;
constexpr const char* kCreditBeans = "10";
constexpr const char* kPrizeDisclaimerOk = "好的，我知道了";
constexpr const char* kIncomeRow = "收支明细";

using WheelPagingJourneyTest = JourneyTest;

TEST_F(WheelPagingJourneyTest, TheWheelPagesThePrizeListToItsEndAndEveryPrizeOnSaleShowsOnce)
{
    const ServiceDatabase database(service.database());
    database.addPrizes(kAddedPrizes);
    const std::vector<std::int64_t> onSale = database.prizesOnSale();
    ASSERT_GT(onSale.size(), kTwoPages);

    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    JourneySteps::chooseTab(run, Tab::Prize);
    ASSERT_TRUE(run.clickShowing(kPrizeDisclaimerOk)) << "the prize tab's first showing has no disclaimer";
    const auto prizes = run.delegate()->wel()->reward();
    ASSERT_TRUE(run.pumpUntil([&] { return !prizes->allGoodsAry().empty() && !prizes->isRequesting(); }));

    auto& table = *prizes->goodsContent();
    ASSERT_TRUE(JourneySteps::wheelToTheEnd(run, table, [&] { return prizes->isRequesting(); }));
    std::vector<std::int64_t> shown;
    for (const auto& prize : prizes->allGoodsAry())
        shown.push_back(prize->awardId());
    EXPECT_EQ(shown, onSale) << "every prize on sale, once, in the catalogue's order";
    EXPECT_EQ(table.numberOfRowsInSection(0), int((onSale.size() + 1) / 2)) << "two prizes a row";
    EXPECT_TRUE(JourneySteps::showsLastRow(table)) << "the wheel did not come to the end of the list";
}

TEST_F(WheelPagingJourneyTest, TheWheelPagesTheIncomeLogToItsEndAndEveryLedgerLineShowsOnce)
{
    const ServiceDatabase database(service.database());
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    const std::string user = userId();
    ASSERT_FALSE(user.empty()) << "no login";
    for (int credit = 0; credit < kCredits; ++credit)
        ASSERT_TRUE(service.admin({"credit-beans", user, kCreditBeans})) << "the operator could not credit";
    const std::vector<std::int64_t> lines = database.ledgerLines(std::stoll(user));
    ASSERT_GT(lines.size(), kTwoPages);

    JourneySteps::chooseTab(run, Tab::Account);
    ASSERT_TRUE(run.clickShowing(kIncomeRow));
    const auto log = JourneySteps::waitForScreen<IncomeViewController>(run, [](const IncomeViewController& screen) {
        const auto& all = screen.allTableview();
        return all && !all->allLogs().empty() && !all->isRequesting();
    });
    ASSERT_NE(log, nullptr) << "the income log did not load";

    const auto& all = log->allTableview();
    ASSERT_TRUE(JourneySteps::wheelToTheEnd(run, *all, [&] { return all->isRequesting(); }));
    std::vector<std::int64_t> shown;
    for (const kit::Value& line : all->allLogs())
        shown.push_back(line["Id"].longLongValue());
    EXPECT_EQ(shown, lines) << "every line of the ledger, once, newest first";
    EXPECT_EQ(all->numberOfRowsInSection(0), int(lines.size()));
    EXPECT_TRUE(JourneySteps::showsLastRow(*all)) << "the wheel did not come to the end of the log";
}

}
