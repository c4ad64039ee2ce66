/*
 * Tests the paging model behind the user log list without a table view. requestPage hands out a
 * ticket for the current page, and applyPage takes that ticket with a reply and returns the table
 * change to make, or nothing when the reply changes no row. The first page reloads the whole
 * table, later pages insert rows after the existing ones, and page() then moves on to the next
 * page. restart goes back to page 1.
 */
#include "MyAccount/UserLogList.h"

#include "support/Wire/UserLogReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fixed timestamp keeps the generated entries the same on every run.
constexpr long long kTime = 1400000000;

MyCenterUI::LogPage page(int current, int maxPage, int total, std::vector<kit::Value> entries)
{
    return {.currentPage = current, .maxPage = maxPage, .totalCount = total, .entries = std::move(entries)};
}

kit::IndexPath row(int index)
{
    return kit::IndexPath::indexPathForRowInSection(index, 0);
}

TEST(UserLogList, PagesAreAppendedInOrderAndADuplicatePageOnce)
{
    UserLogList list;
    list.restart();
    EXPECT_EQ(list.page(), 1);

    // Ten entries on page 1 of 3 reload the table and move the list on to page 2.
    const auto first = list.applyPage(list.requestPage(), page(1, 3, 25, UserLogReplies::entries(1, 10, kTime)));
    EXPECT_TRUE(first && first->reloadsTable);
    EXPECT_EQ(list.rowCount(), 10);
    EXPECT_EQ(list.page(), 2);
    EXPECT_TRUE(list.hasNextPage());

    const auto secondTicket = list.requestPage();
    // A second request for the same page stands for a repeated scroll. Its ticket later applies to
    // a page that is already in, so it yields nothing and the row count stays at 20.
    const auto flickedAgain = list.requestPage();
    const auto second = list.applyPage(secondTicket, page(2, 3, 25, UserLogReplies::entries(11, 10, kTime)));
    ASSERT_TRUE(second);
    // Insertions start right after the existing rows, at row 10 for the second page and row 20 for
    // the third.
    EXPECT_EQ(second->insertions.front(), row(10));
    EXPECT_EQ(second->insertions.size(), 10u);

    EXPECT_EQ(list.applyPage(flickedAgain, page(2, 3, 25, UserLogReplies::entries(11, 10, kTime))), std::nullopt);
    EXPECT_EQ(list.rowCount(), 20);
    EXPECT_EQ(list.page(), 3);

    const auto last = list.applyPage(list.requestPage(), page(3, 3, 25, UserLogReplies::entries(21, 5, kTime)));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->insertions.front(), row(20));
    EXPECT_EQ(last->insertions.size(), 5u);
    EXPECT_EQ(list.rowCount(), 25);
    EXPECT_FALSE(list.hasNextPage()) << "MaxPage equals CurPage";
    // Entries run with ids from 1, so row 24 holds id 25. Asking for a row past the end returns an
    // empty dictionary.
    EXPECT_EQ(list.entryAtRow(24)["Id"].intValue(), 25);
    EXPECT_EQ(list.entryAtRow(25), kit::Value::dictionary());
}

TEST(UserLogList, RepliesThatChangeNoRow)
{
    struct Row {
        std::string name;
        MyCenterUI::LogPage reply;
    };
    // A reply for a page other than the one asked for is refused, and so is a page without
    // entries. In both cases the list stays empty and on page 1, shows no placeholder, and is no
    // longer requesting.
    const std::vector<Row> rows = {
        {"another page than the one asked for", page(2, 3, 25, UserLogReplies::entries(11, 10, kTime))},
        {"a page without entries", page(1, 3, 25, {})},
    };
    for (const auto& row : rows) {
        UserLogList list;
        const auto ticket = list.requestPage();
        EXPECT_EQ(list.applyPage(ticket, row.reply), std::nullopt) << row.name;
        EXPECT_TRUE(list.isEmpty()) << row.name;
        EXPECT_EQ(list.page(), 1) << row.name;
        EXPECT_FALSE(list.showsPlaceholder()) << row.name;
        EXPECT_FALSE(list.isRequesting()) << row.name;
    }
}

TEST(UserLogList, AnEmptyLogWantsThePlaceholderAndEntriesTakeItAway)
{
    UserLogList list;
    // An empty first page (maxPage 0, total 0) still counts as a change. It asks for the
    // placeholder and reports no next page.
    EXPECT_TRUE(list.applyPage(list.requestPage(), page(1, 0, 0, {})));
    EXPECT_TRUE(list.showsPlaceholder());
    EXPECT_FALSE(list.hasNextPage());

    list.restart();
    list.applyPage(list.requestPage(), page(1, 0, 0, {}));
    EXPECT_TRUE(list.showsPlaceholder());

    list.restart();
    EXPECT_TRUE(list.applyPage(list.requestPage(), page(1, 1, 2, UserLogReplies::entries(1, 2, kTime)))->reloadsTable);
    EXPECT_FALSE(list.showsPlaceholder());
    // An empty later page adds no rows, and because rows are already shown the placeholder stays
    // away.
    list.applyPage(list.requestPage(), page(2, 1, 0, {}));
    EXPECT_FALSE(list.showsPlaceholder()) << "a list with entries shows no placeholder";
}

}
