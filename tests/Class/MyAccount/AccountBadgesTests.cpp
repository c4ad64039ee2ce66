/*
 * Checks the three badge rules of AccountBadges as pure functions of stored and fetched counts,
 * each row giving the inputs and the expected number, colour type and value to store. The income
 * badge compares the log count with a stored baseline. The invitation badge compares invitations
 * with a stored count and sets a hot mark. The message badge shows the unread count.
 */
#include "MyAccount/AccountBadges.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using CoinType = AccountBadges::CoinType;
using HotMark = AccountBadges::HotMark;

TEST(AccountBadgesTest, TheIncomeBadgeComparesTheLogCountWithTheStoredBaseline)
{
    struct Row {
        std::string name;
        std::optional<int> stored;
        int log;
        std::optional<long long> shown;
        CoinType type;
        std::optional<int> baselineToStore;
    };
    // Without a stored baseline, the log count is returned for storing and nothing shows.
    // Otherwise the difference shows: 13 - 10 = 3 as a gain, 8 - 10 = -2 as a loss, and equal
    // counts show nothing. A stored 0 counts as a baseline, not as none.
    const std::vector<Row> rows = {
        {"first run: the count becomes the baseline, nothing shows", std::nullopt, 12, std::nullopt, CoinType::Gain, 12},
        {"log counts up", 10, 13, 3, CoinType::Gain, std::nullopt},
        {"same", 10, 10, std::nullopt, CoinType::Gain, std::nullopt},
        {"down", 10, 8, -2, CoinType::Loss, std::nullopt},
        {"stored 0", 0, 4, 4, CoinType::Gain, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto badge = AccountBadges::income(row.stored, row.log);
        EXPECT_EQ(badge.coin.number, row.shown);
        EXPECT_EQ(badge.coin.type, row.type);
        EXPECT_EQ(badge.baselineToStore, row.baselineToStore);
    }
}

TEST(AccountBadgesTest, TheInvitationBadgeComparesInvitationsWithTheStoredCount)
{
    struct Row {
        std::string name;
        int invite;
        int stored;
        bool touchesText;
        std::optional<long long> shown;
        HotMark hot;
        std::optional<int> inviteCount;
    };
    // With no invitations the coin text is left alone and the hot mark shows. In every other row
    // the invitation count is returned to store, and a number shows only for a rise (5 - 3 = 2, or
    // 4 against a stored 0). The hot mark returns only when the counts are equal.
    const std::vector<Row> rows = {
        {"nobody invited: hot, text left alone", 0, 3, false, std::nullopt, HotMark::Shown, std::nullopt},
        {"new invitations", 5, 3, true, 2, HotMark::Hidden, 5},
        {"as many as before: hot again", 3, 3, true, std::nullopt, HotMark::Shown, 3},
        {"fewer: nothing", 2, 3, true, std::nullopt, HotMark::Hidden, 2},
        {"never stored", 4, 0, true, 4, HotMark::Hidden, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto badge = AccountBadges::invitations(row.invite, row.stored);
        ASSERT_EQ(badge.coin.has_value(), row.touchesText);
        if (badge.coin) {
            EXPECT_EQ(badge.coin->number, row.shown);
            EXPECT_EQ(badge.coin->type, CoinType::Gain);
        }
        EXPECT_EQ(badge.hot, row.hot);
        EXPECT_EQ(badge.inviteCount, row.inviteCount);
    }
}

TEST(AccountBadgesTest, TheMessageBadgeShowsTheUnreadCountAndStoresOnlyOneThatIsNotZero)
{
    struct Row {
        int count;
        int shown;
        std::optional<int> stored;
    };
    // 4 shows and is stored; 0 shows but is not stored; -1, being non-zero, is both shown and
    // stored.
    const std::vector<Row> rows = {{4, 4, 4}, {0, 0, std::nullopt}, {-1, -1, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        const auto badge = AccountBadges::messages(row.count);
        EXPECT_EQ(badge.shown, row.shown);
        EXPECT_EQ(badge.countToStore, row.stored);
    }
}

}
