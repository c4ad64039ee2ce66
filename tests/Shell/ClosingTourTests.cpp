/*
 * Checks ClosingTour::prizeBeyondBalance against tables of prizes and a balance. The method
 * returns the index of the prize chosen for the low-balance alert, or -1. It looks only at prizes
 * costing more than the balance. Among those it prefers the dearest one on sale, and falls back to
 * the dearest sold-out one.
 */
#include "Application/ClosingTour.h"

#include "PrizeExchange/GoodsModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A price in beans and a stock count, where 0 means sold out and GoodsModel::kPlentyStock counts
// as on sale.
struct Offered {
    int price;
    int stock;
};

// Builds one GoodsModel per row in the same order, so an index into the result is the row's index
// in the case table.
std::vector<std::shared_ptr<GoodsModel>> prizesOf(const std::vector<Offered>& offered)
{
    std::vector<std::shared_ptr<GoodsModel>> prizes;
    for (const Offered& prize : offered) {
        auto model = std::make_shared<GoodsModel>();
        model->setNeedBean(prize.price);
        model->setStock(prize.stock);
        prizes.push_back(model);
    }
    return prizes;
}

// The low-balance stop shows the alert over the dearest prize the user
// could buy but for the beans: one on sale, however dear a sold-out one is.
TEST(ClosingTourTest, TheLowBalanceStopChoosesTheDearestPrizeOnSaleBeyondTheBalance)
{
    constexpr int kSoldOut = 0;
    constexpr int kPlenty = GoodsModel::kPlentyStock;
    struct Case {
        const char* name;
        std::vector<Offered> prizes;
        long long balance;
        // The index expected from prizeBeyondBalance, or -1 when no prize costs more than the
        // balance.
        int chosen;
    };
    // In the first row, with a balance of 4321, the 5200 and 9900 prizes are sold out and 800,
    // 3100 and 1050 are within the balance, so 6800 at index 4 wins.
    const Case cases[] = {
        {"the demo's prizes: sold-out dearer ones, the dearest on sale later",
         {{800, 18}, {5200, kSoldOut}, {3100, kPlenty}, {9900, kSoldOut}, {6800, 2}, {1050, 4}},
         4321,
         4},
        {"plenty counts as on sale", {{6800, 2}, {7000, kPlenty}}, 4321, 1},
        {"a sold-out prize only when none on sale costs more",
         {{5200, kSoldOut}, {3000, 5}, {9900, kSoldOut}},
         4321,
         2},
        {"a prize on sale within the balance is not chosen", {{4000, 5}, {5200, kSoldOut}}, 4321, 1},
        {"a price equal to the balance is within it", {{4321, 5}}, 4321, -1},
        {"none costs more", {{800, 18}, {300, kSoldOut}}, 4321, -1},
        {"no prizes", {}, 4321, -1},
    };
    for (const Case& row : cases) {
        // Names the failing row in the assertion output.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ClosingTour::prizeBeyondBalance(prizesOf(row.prizes), row.balance), row.chosen);
    }
}

}
