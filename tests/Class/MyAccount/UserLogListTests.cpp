#include "MyAccount/UserLogList.h"

#include "support/Wire/UserLogReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr long long kTime = 1400000000;

MyCenterUI::LogPage page(int current, int maxPage, int total, std::vector<kit::Value> entries)
{
    return {.currentPage = current, .maxPage = maxPage, .totalCount = total, .entries = std::move(entries)};
}

using Change = UserLogList::Change;

TEST(UserLogList, PagesAreAppendedInOrderAndADuplicatePageOnce)
{
    UserLogList list;
    list.restart();
    EXPECT_EQ(list.page(), 1);

    const auto first = list.applyPage(page(1, 3, 25, UserLogReplies::entries(1, 10, kTime)));
    EXPECT_EQ(first.change, Change::Reload);
    EXPECT_EQ(list.rowCount(), 10);
    EXPECT_EQ(list.page(), 2);
    EXPECT_TRUE(list.hasNextPage());

    const auto second = list.applyPage(page(2, 3, 25, UserLogReplies::entries(11, 10, kTime)));
    EXPECT_EQ(second.change, Change::InsertRows);
    EXPECT_EQ(second.firstRow, 10);
    EXPECT_EQ(second.rowCount, 10);

    const auto duplicate = list.applyPage(page(2, 3, 25, UserLogReplies::entries(11, 10, kTime)));
    EXPECT_EQ(duplicate.change, Change::Nothing);
    EXPECT_EQ(list.rowCount(), 20);
    EXPECT_EQ(list.page(), 3);

    const auto last = list.applyPage(page(3, 3, 25, UserLogReplies::entries(21, 5, kTime)));
    EXPECT_EQ(last.change, Change::InsertRows);
    EXPECT_EQ(last.firstRow, 20);
    EXPECT_EQ(last.rowCount, 5);
    EXPECT_EQ(list.rowCount(), 25);
    EXPECT_FALSE(list.hasNextPage()) << "MaxPage equals CurPage";
    EXPECT_EQ(list.entryAtRow(24)["Id"].intValue(), 25);
    EXPECT_EQ(list.entryAtRow(25), kit::Value::dictionary());
}

TEST(UserLogList, RepliesThatChangeNoRow)
{
    struct Row {
        std::string name;
        MyCenterUI::LogPage reply;
    };
    const std::vector<Row> rows = {
        {"another page than the one asked for", page(2, 3, 25, UserLogReplies::entries(11, 10, kTime))},
        {"a page without entries", page(1, 3, 25, {})},
    };
    for (const auto& row : rows) {
        UserLogList list;
        EXPECT_EQ(list.applyPage(row.reply).change, Change::Nothing) << row.name;
        EXPECT_TRUE(list.isEmpty()) << row.name;
        EXPECT_EQ(list.page(), 1) << row.name;
        EXPECT_FALSE(list.showsPlaceholder()) << row.name;
    }
}

TEST(UserLogList, AnEmptyLogWantsThePlaceholderOnceAndEntriesTakeItAway)
{
    UserLogList list;
    EXPECT_EQ(list.applyPage(page(1, 0, 0, {})).change, Change::ShowPlaceholder);
    EXPECT_TRUE(list.showsPlaceholder());
    EXPECT_FALSE(list.hasNextPage());

    list.restart();
    EXPECT_EQ(list.applyPage(page(1, 0, 0, {})).change, Change::Nothing) << "never stacked";
    EXPECT_TRUE(list.showsPlaceholder());

    list.restart();
    EXPECT_EQ(list.applyPage(page(1, 1, 2, UserLogReplies::entries(1, 2, kTime))).change, Change::Reload);
    EXPECT_FALSE(list.showsPlaceholder());
    EXPECT_EQ(list.applyPage(page(2, 1, 0, {})).change, Change::Nothing) << "a list with entries shows no placeholder";
}

}
