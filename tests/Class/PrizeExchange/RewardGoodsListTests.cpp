/*
 * Tests RewardGoodsList, which gathers pages of prizes and lays them out two to a table row. For
 * each applied page it reports what the table must do. Page one replaces everything and asks for a
 * full reload. A later page reports a reload of a half-filled last row and insertions for rows
 * that did not exist. Pages are applied under the page number returned by requestPage.
 */
#include "PrizeExchange/RewardGoodsList.h"

#include "PrizeExchange/GoodsModel.h"
#include "support/Wire/AwardReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::IndexPath;

// Builds a reply holding `count` prizes whose ids start at `first`, along with the current and
// last page numbers.
AwardUI::AwardPage page(int count, int first, int currentPage, int maxPage)
{
    kit::Value awards = kit::Value::list();
    for (const kit::Value& prize : AwardReplies::prizes(count, first))
        awards.append(prize);
    return {.awards = awards, .currentPage = currentPage, .maxPage = maxPage, .bean = 0};
}

std::vector<IndexPath> rows(std::initializer_list<int> numbers)
{
    std::vector<IndexPath> paths;
    for (const int row : numbers)
        paths.push_back(IndexPath::indexPathForRowInSection(row, 0));
    return paths;
}

TEST(RewardGoodsListTest, LaterPagesInsertOnlyRowsThatDidNotExistAndRefreshAHalfFilledOne)
{
    struct Row {
        const char* what;
        int shown;
        int added;
        std::vector<IndexPath> reloads;
        std::vector<IndexPath> insertions;
    };
    // Two prizes fill a row. With 5 shown, rows 0 to 2 exist and row 2 has only its left half.
    // Adding 3 then reloads row 2 for the first prize and inserts row 3 for the other two. With 3
    // shown and 4 added, row 1 is reloaded and the remaining 3 prizes fill new rows 2 and 3.
    const std::vector<Row> table = {
        {"even and even", 10, 10, {}, rows({5, 6, 7, 8, 9})},
        {"even and odd", 4, 3, {}, rows({2, 3})},
        {"odd and odd", 5, 3, rows({2}), rows({3})},
        {"odd and one", 5, 1, rows({2}), {}},
        {"odd and even", 3, 4, rows({1}), rows({2, 3})},
        {"an empty page", 5, 0, {}, {}},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.what);
        RewardGoodsList list;
        list.resetPaging();
        ASSERT_TRUE(list.applyPage(list.requestPage(), page(row.shown, 1, 1, 3))->reloadsTable);
        const int rowsBefore = list.numberOfRows();

        const auto changes = list.applyPage(list.requestPage(), page(row.added, row.shown + 1, 2, 3));

        ASSERT_TRUE(changes);
        EXPECT_FALSE(changes->reloadsTable);
        EXPECT_EQ(changes->reloads, row.reloads);
        EXPECT_EQ(changes->insertions, row.insertions);
        // The table's row count must grow by exactly the insertions, or the updates would not
        // match the data.
        EXPECT_EQ(list.numberOfRows(), rowsBefore + int(row.insertions.size())) << "the table's count matches";
        EXPECT_EQ(list.temporaryAllGoodsAry().size(), std::size_t(row.shown + row.added));
        // After page 2 is applied, curPage reads 3, one past that page.
        EXPECT_EQ(list.curPage(), 3);
    }
}

TEST(RewardGoodsListTest, PageOneReplacesWhatIsLoadedAndShown)
{
    RewardGoodsList list;
    list.resetPaging();
    list.applyPage(list.requestPage(), page(4, 1, 1, 2));
    list.applyPage(list.requestPage(), page(4, 5, 2, 2));
    ASSERT_EQ(list.temporaryAllGoodsAry().size(), 8u);
    // Page 2 of 2 was the last, so no more pages remain.
    EXPECT_FALSE(list.hasMorePages());

    // After resetPaging, page 1 drops the 8 loaded prizes. Its 3 prizes make 2 rows, and the
    // second row holds only a left half. Index 3 is past the end, so shownPrize gives null.
    list.resetPaging();
    const auto changes = list.applyPage(list.requestPage(), page(3, 20, 1, 2));

    ASSERT_TRUE(changes);
    EXPECT_TRUE(changes->reloadsTable);
    EXPECT_EQ(list.allGoodsAry().size(), 3u);
    ASSERT_EQ(list.temporaryAllGoodsAry().size(), 3u);
    EXPECT_EQ(list.temporaryAllGoodsAry()[0]->awardId(), 20);
    EXPECT_TRUE(list.hasMorePages());
    EXPECT_EQ(list.numberOfRows(), 2);
    EXPECT_TRUE(list.rowHasRightHalf(0));
    EXPECT_FALSE(list.rowHasRightHalf(1));
    EXPECT_EQ(list.shownPrize(3), nullptr);
}

TEST(RewardGoodsListTest, APrizeThatMovedToTheNextPageShowsOnceAndTheRowsStillMatch)
{
    RewardGoodsList list;
    // No resetPaging here: a new list's first requestPage still asks for page 1.
    list.applyPage(list.requestPage(), page(3, 1, 1, 2));
    // A prize was added on top of the service's list: page 2 begins with prize 3 again.
    const auto changes = list.applyPage(list.requestPage(), page(3, 3, 2, 2));

    ASSERT_TRUE(changes);
    // Page 2 repeats prize 3, so only prizes 4 and 5 are new. That leaves 5 prizes: row 1 is
    // reloaded to take prize 4 and row 2 is inserted for prize 5.
    EXPECT_EQ(changes->reloads, rows({1}));
    EXPECT_EQ(changes->insertions, rows({2}));
    ASSERT_EQ(list.temporaryAllGoodsAry().size(), 5u);
    EXPECT_EQ(list.shownPrize(3)->awardId(), 4);
    EXPECT_EQ(list.numberOfRows(), 3);
}

}
