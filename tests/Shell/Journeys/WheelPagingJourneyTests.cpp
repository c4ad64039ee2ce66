// The mouse wheel pages a list as a finger's flick does: a person turns the
// wheel down the prize list, down the income log and down the exchange
// records the account tab opens, until a turn at the end brings nothing
// more, and then every prize on sale, every line of the user's bean ledger
// and every order has shown, each once, in the service's order, the last of
// them on screen. The service holds at least three pages of the first two:
// the catalogue grown past the demo's, and the user's beans credited by the
// operator line by line; and two pages of orders, twelve QQ-coin orders the
// user placed before.

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Journeys/JourneySteps.h"
#include "Journeys/JourneyTest.h"
#include "Journeys/ServiceDatabase.h"
#include "MyAccount/AllTable.h"
#include "MyAccount/IncomeViewController.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/RewardGoods.h"
#include "PrizeExchange/RewardListViewController.h"
#include "PrizeExchange/RewardViewController.h"
#include "UI/TableView.h"
#include "Wire/AwardUI.h"
#include "Wire/RequestToken.h"

#include <gtest/gtest.h>

#include <algorithm>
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
constexpr const char* kRecordsRow = "兑奖记录";
// The service's pages of records hold ten orders.
constexpr std::size_t kRecordsPage = 10;
constexpr std::size_t kOrders = 12;
constexpr const char* kOrderBeans = "5000";
constexpr const char* kQQNumber = "10001234";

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

TEST_F(WheelPagingJourneyTest, TheWheelPagesTheExchangeRecordsToTheirEndAndEveryOrderShowsOnce)
{
    const ServiceDatabase database(service.database());
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    const std::string user = userId();
    ASSERT_FALSE(user.empty()) << "no login";
    ASSERT_TRUE(service.admin({"credit-beans", user, kOrderBeans})) << "the operator could not credit";
    // The user's earlier orders, one Q coin each, each an action of its own.
    for (std::size_t order = 0; order < kOrders; ++order)
        AwardUI::payOrderForQQCoins(kQQNumber, 1).withParameter(RequestToken::kKey, RequestToken::make()).sendAndForget();
    ASSERT_TRUE(run.pumpUntil([&] { return database.orders(std::stoll(user)).size() == kOrders; }))
        << "the service took " << database.orders(std::stoll(user)).size() << " orders";

    JourneySteps::chooseTab(run, Tab::Account);
    ASSERT_TRUE(run.clickShowing(kRecordsRow));
    const auto records = JourneySteps::waitForScreen<RewardListViewController>(
        run, [](const RewardListViewController& screen) { return screen.allLogs() && !screen.isRequesting(); });
    ASSERT_NE(records, nullptr) << "the records did not load";
    auto& table = *records->tableView0();
    ASSERT_EQ(table.numberOfRowsInSection(0), int(kRecordsPage)) << "the first page";

    ASSERT_TRUE(JourneySteps::wheelToTheEnd(run, table, [&] { return records->isRequesting(); }));
    ASSERT_TRUE(records->allLogs());
    EXPECT_EQ(records->allLogs()->size(), kOrders) << "page 2 was not asked for";
    std::vector<std::int64_t> shown;
    for (const auto& order : *records->allLogs())
        shown.push_back(order->goodsOrder());
    std::vector<std::int64_t> placed;
    for (const auto& order : database.orders(std::stoll(user)))
        placed.push_back(order.id);
    std::sort(shown.begin(), shown.end());
    std::sort(placed.begin(), placed.end());
    EXPECT_EQ(shown, placed) << "every order, once";
    EXPECT_EQ(table.numberOfRowsInSection(0), int(kOrders));
    EXPECT_TRUE(JourneySteps::showsLastRow(table)) << "the wheel did not come to the end of the records";
}

}
