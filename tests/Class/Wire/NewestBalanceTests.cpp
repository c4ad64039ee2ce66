/*
 * Checks that NewestBalance keeps the balance of the latest request among the changes it is told,
 * whatever order the replies come in. take says whether a change was taken, and beans gives the
 * balance kept, or nothing when none was taken.
 */
#include "Wire/NewestBalance.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Change = MoneyMoved::Change;

// One scenario: the changes told in order, what take should answer for each, and the balance left
// at the end.
struct Case {
    const char* name;
    std::vector<Change> told;
    // What each change does to the balance shown, in order.
    std::vector<bool> taken;
    std::optional<long long> shown;
};

TEST(NewestBalanceTest, KeepsTheBalanceOfTheLatestRequestWhateverOrderTheRepliesCome)
{
    // A reply for request 1 arriving after request 2 is not taken. The same reply told twice is
    // taken both times. A change with no balance is never taken. In the last case, request 5
    // without a balance does not stop request 4's balance of 15 from replacing request 2's 20.
    const Case cases[] = {
        {"in order", {{.balance = 10, .requestNumber = 1}, {.balance = 20, .requestNumber = 2}}, {true, true}, 20},
        {"a late reply after a later one",
         {{.balance = 20, .requestNumber = 2}, {.balance = 10, .requestNumber = 1}},
         {true, false},
         20},
        {"one reply told twice (the wire, then the screen's own reading)",
         {{.balance = 20, .requestNumber = 2}, {.balance = 20, .requestNumber = 2}},
         {true, true},
         20},
        {"a change without a balance", {{.balance = std::nullopt, .beansMoved = true, .requestNumber = 3}}, {false}, std::nullopt},
        {"beans moved after a balance",
         {{.balance = 20, .requestNumber = 2}, {.balance = std::nullopt, .beansMoved = true, .requestNumber = 5}, {.balance = 15, .requestNumber = 4}},
         {true, false, true},
         15},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        NewestBalance balance;
        std::vector<bool> taken;
        for (const Change& change : row.told)
            taken.push_back(balance.take(change));
        EXPECT_EQ(taken, row.taken);
        EXPECT_EQ(balance.beans(), row.shown);
    }
}

}
