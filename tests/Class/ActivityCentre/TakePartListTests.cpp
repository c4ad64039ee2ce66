#include "ActivityCentre/TakePartList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

ActivityUI::ActivityListPage page(int maxPage, int count, int firstId)
{
    ActivityUI::ActivityListPage reply{.maxPage = maxPage, .activities = {}};
    for (int id = firstId; id < firstId + count; ++id)
        reply.activities.push_back({.id = id, .title = "活动 " + std::to_string(id), .picture = "", .commentCount = 0});
    return reply;
}

std::vector<int> shownIds(const TakePartList& list)
{
    std::vector<int> ids;
    for (const auto& activity : list.shownRows())
        ids.push_back(activity.takePart_id());
    return ids;
}

TEST(TakePartListTest, PagesReplaceOrExtendTheRowsShown)
{
    // Each step applies a reply or reloads, then checks the rows and paging.
    enum class Step { Reload, Apply, ApplyOlder };
    struct Row {
        const char* what;
        Step step;
        int maxPage;
        int count;
        int firstId;
        bool reloadsTable;
        std::vector<int> inserted;
        std::vector<int> shown;
        int nextPage;
        bool hasNextPage;
    };
    const std::vector<Row> rows = {
        {"page 1 of 3", Step::Apply, 3, 3, 1, true, {}, {1, 2, 3}, 2, true},
        {"page 2 adds rows at the end", Step::Apply, 3, 2, 4, false, {3, 4}, {1, 2, 3, 4, 5}, 3, true},
        {"the reply of an earlier request adds nothing", Step::ApplyOlder, 3, 2, 4, false, {}, {1, 2, 3, 4, 5}, 3, true},
        {"the reload keeps the rows until its page", Step::Reload, 0, 0, 0, false, {}, {1, 2, 3, 4, 5}, 1, false},
        {"page 1 again replaces them all", Step::Apply, 1, 2, 10, true, {}, {10, 11}, 2, false},
        {"a page beyond the last is not asked for", Step::Reload, 0, 0, 0, false, {}, {10, 11}, 1, false},
        {"an empty page 1", Step::Apply, 1, 0, 0, true, {}, {}, 2, false},
    };
    TakePartList list;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.step == Step::Reload) {
            list.startFromFirstPage();
            EXPECT_TRUE(list.takePartAry().empty());
        } else {
            const int earlier = list.startRequest();
            const int last = list.startRequest();
            const int generation = row.step == Step::ApplyOlder ? earlier : last;
            const auto changes = list.applyPage(generation, page(row.maxPage, row.count, row.firstId));
            ASSERT_EQ(changes.has_value(), row.step == Step::Apply);
            if (changes) {
                EXPECT_EQ(changes->reloadsTable, row.reloadsTable);
                EXPECT_EQ(changes->insertedRows, row.inserted);
            }
        }
        EXPECT_EQ(shownIds(list), row.shown);
        EXPECT_EQ(list.pageToRequest(), row.nextPage);
        EXPECT_EQ(list.hasNextPage(), row.hasNextPage);
    }
}

TEST(TakePartListTest, TheLastPageStopsThePaging)
{
    TakePartList list;
    ASSERT_TRUE(list.applyPage(list.startRequest(), page(2, 3, 1)));
    EXPECT_TRUE(list.hasNextPage());
    ASSERT_TRUE(list.applyPage(list.startRequest(), page(2, 3, 4)));
    EXPECT_FALSE(list.hasNextPage()) << "page 3 would be beyond MaxPage 2";
    EXPECT_EQ(list.takePartAry().size(), 6u);
}

TEST(TakePartListTest, TwoTimeOutsSendAgainAndTheThirdGivesUpUnlessAReplyCameBetween)
{
    using After = TakePartList::AfterTimeout;
    struct Row {
        const char* what;
        std::vector<char> events;  // 't' a time-out, 'r' a refused reply, 'a' an applied page
        After last;
    };
    const std::vector<Row> rows = {
        {"first time-out", {'t'}, After::SendAgain},
        {"second", {'t', 't'}, After::SendAgain},
        {"third gives up", {'t', 't', 't'}, After::GiveUp},
        {"after giving up the count starts again", {'t', 't', 't', 't'}, After::SendAgain},
        {"a refused reply resets the count", {'t', 't', 'r', 't'}, After::SendAgain},
        {"an applied page resets the count", {'t', 't', 'a', 't', 't'}, After::SendAgain},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TakePartList list;
        std::optional<After> last;
        for (const char event : row.events) {
            const int generation = list.startRequest();
            if (event == 't')
                last = list.timedOut(generation);
            else if (event == 'r')
                EXPECT_TRUE(list.replyRefused(generation));
            else
                EXPECT_TRUE(list.applyPage(generation, page(1, 1, 1)));
        }
        EXPECT_EQ(last, row.last);
    }
}

TEST(TakePartListTest, OnlyTheRequestSentLastCounts)
{
    TakePartList list;
    const int first = list.startRequest();
    EXPECT_EQ(list.timedOut(first), TakePartList::AfterTimeout::SendAgain);
    const int retry = list.startRequest();
    EXPECT_FALSE(list.timedOut(first)) << "the first request's timer fires again after its transport error";
    EXPECT_FALSE(list.replyRefused(first));
    EXPECT_FALSE(list.applyPage(first, page(1, 2, 1))) << "its late reply";
    EXPECT_TRUE(list.shownRows().empty());
    ASSERT_TRUE(list.applyPage(retry, page(1, 2, 1)));
    EXPECT_EQ(shownIds(list), (std::vector<int>{1, 2}));
}

}
