/*
 * Checks TakePartList, the paging model behind the daily activity list, without any view. A caller
 * takes a ticket with requestPage and later hands that ticket back with a reply to applyPage, or
 * reports it with timedOut, failed or again. applyPage returns table changes only while the ticket
 * is still the one in force, so late, repeated or pre-reload replies change nothing.
 * startFromFirstPage resets the page to ask for but leaves the shown rows in place until page 1
 * arrives. The helpers build replies and read back the shown ids.
 */
#include "ActivityCentre/TakePartList.h"

#include "UI/IndexPath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Builds a reply that claims maxPage pages and holds count activities numbered from firstId;
// page(3, 2, 4) holds ids 4 and 5, and count 0 gives an empty page.
ActivityUI::ActivityListPage page(int maxPage, int count, int firstId)
{
    ActivityUI::ActivityListPage reply{.maxPage = maxPage, .activities = {}};
    for (int id = firstId; id < firstId + count; ++id)
        reply.activities.push_back({.id = id, .title = "活动 " + std::to_string(id), .picture = "", .commentCount = 0});
    return reply;
}

// Reads the ids of the shown rows in row order, so a whole row set can be compared in one check.
std::vector<int> shownIds(const TakePartList& list)
{
    std::vector<int> ids;
    for (const auto& activity : list.shownRows())
        ids.push_back(activity.takePart_id());
    return ids;
}

// Builds the section-0 index path of a row, the form applyPage reports insertions in.
kit::IndexPath row(int index)
{
    return kit::IndexPath::indexPathForRowInSection(index, 0);
}

TEST(TakePartListTest, PagesReplaceOrExtendTheRowsShown)
{
    // Each step applies a reply or reloads, then checks the rows and paging.
    enum class Step { Reload, Apply, ApplyAgain };
    // One step of the table. taken says whether applyPage accepts the reply, and reloadsTable and
    // inserted are checked only when it does. nextPage and hasNextPage are read after every step,
    // reloads included.
    struct Row {
        const char* what;
        Step step;
        int maxPage;
        int count;
        int firstId;
        bool taken;
        bool reloadsTable;
        std::vector<kit::IndexPath> inserted;
        std::vector<int> shown;
        int nextPage;
        bool hasNextPage;
    };
    // Traced: page 1 (ids 1 to 3) leaves page 2 to ask for. Page 2 (ids 4, 5) inserts rows 3 and
    // 4. Page 3 brings ids 5 and 6, but 5 is already shown, so only 6 is inserted, at row 5. The
    // next page, 4, lies beyond maxPage 3, so hasNextPage turns false.
    const std::vector<Row> rows = {
        {"page 1 of 3", Step::Apply, 3, 3, 1, true, true, {}, {1, 2, 3}, 2, true},
        {"page 2 adds rows at the end", Step::Apply, 3, 2, 4, true, false, {row(3), row(4)}, {1, 2, 3, 4, 5}, 3, true},
        {"a late reply to page 2 adds nothing", Step::ApplyAgain, 3, 2, 4, false, false, {}, {1, 2, 3, 4, 5}, 3, true},
        {"page 3 with an activity shown already adds only the new one", Step::Apply, 3, 2, 5, true, false, {row(5)},
         {1, 2, 3, 4, 5, 6}, 4, false},
        {"the reload keeps the rows until its page", Step::Reload, 0, 0, 0, false, false, {}, {1, 2, 3, 4, 5, 6}, 1, false},
        {"page 1 again replaces them all", Step::Apply, 1, 2, 10, true, true, {}, {10, 11}, 2, false},
        {"a page beyond the last is not asked for", Step::Reload, 0, 0, 0, false, false, {}, {10, 11}, 1, false},
        {"an empty page 1", Step::Apply, 1, 0, 0, true, true, {}, {}, 2, false},
    };
    TakePartList list;
    // Ticket of the last accepted reply, reused by the ApplyAgain step to stand for a duplicate
    // reply arriving late. In the table, that step follows an accepted Apply, so the optional is
    // set when it is dereferenced.
    std::optional<TakePartList::Ticket> lastTaken;
    for (const Row& step : rows) {
        SCOPED_TRACE(step.what);
        if (step.step == Step::Reload) {
            list.startFromFirstPage();
        } else {
            // ApplyAgain skips requestPage, so the reply arrives under a ticket already used
            // rather than a fresh one.
            const auto ticket = step.step == Step::ApplyAgain ? *lastTaken : list.requestPage();
            const auto changes = list.applyPage(ticket, page(step.maxPage, step.count, step.firstId));
            ASSERT_EQ(changes.has_value(), step.taken);
            if (changes) {
                lastTaken = ticket;
                EXPECT_EQ(changes->reloadsTable, step.reloadsTable);
                EXPECT_EQ(changes->insertions, step.inserted);
            }
        }
        EXPECT_EQ(shownIds(list), step.shown);
        EXPECT_EQ(list.pageToRequest(), step.nextPage);
        EXPECT_EQ(list.hasNextPage(), step.hasNextPage);
    }
}

TEST(TakePartListTest, TheLastPageStopsThePaging)
{
    TakePartList list;
    // With maxPage 2, applying page 1 leaves page 2 to ask for, so paging goes on; after page 2
    // the next page would be 3.
    ASSERT_TRUE(list.applyPage(list.requestPage(), page(2, 3, 1)));
    EXPECT_TRUE(list.hasNextPage());
    ASSERT_TRUE(list.applyPage(list.requestPage(), page(2, 3, 4)));
    EXPECT_FALSE(list.hasNextPage()) << "page 3 would be beyond MaxPage 2";
    EXPECT_EQ(list.shownRows().size(), 6u);
}

TEST(TakePartListTest, TwoTimeOutsSendAgainAndTheThirdGivesUpUnlessAReplyCameBetween)
{
    using After = TakePartList::AfterTimeout;
    struct Row {
        const char* what;
        std::vector<char> events;  // 't' a time-out, 'r' a refused reply, 'a' an applied page
        After last;
    };
    // Each row starts a fresh list. Three time-outs in a row give up, and any reply between
    // time-outs, refused or applied, starts the count from zero. In 't','t','a','t','t' the last
    // time-out is only the second since the page.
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
            // Every event takes a new ticket, so each time-out, refusal or page belongs to the
            // request in force at that moment.
            const auto ticket = list.requestPage();
            if (event == 't')
                last = list.timedOut(ticket);
            else if (event == 'r')
                EXPECT_TRUE(list.failed(ticket));
            else
                EXPECT_TRUE(list.applyPage(ticket, page(1, 1, 1)));
        }
        // last holds only the outcome of the final time-out in the row.
        EXPECT_EQ(last, row.last);
    }
}

TEST(TakePartListTest, AnEarlierRequestsOutcomeDoesNotEndTheOneUnderWay)
{
    TakePartList list;
    const auto first = list.requestPage();
    EXPECT_EQ(list.timedOut(first), TakePartList::AfterTimeout::SendAgain);
    // again hands out the ticket for the resent request. After that, the first ticket's time-out
    // is ignored and its failure is refused, yet its late reply is still taken, and the resend's
    // reply is then refused.
    const auto retry = list.again(first);
    EXPECT_EQ(list.timedOut(first), TakePartList::AfterTimeout::Ignore)
        << "the first request's timer fires again after its transport error";
    EXPECT_FALSE(list.failed(first));
    // Neither the repeated time-out nor the refusal of the first ticket ends the request under
    // way.
    EXPECT_TRUE(list.isRequesting());
    ASSERT_TRUE(list.applyPage(first, page(1, 2, 1))) << "its late reply brings the page";
    EXPECT_FALSE(list.applyPage(retry, page(1, 2, 1))) << "the page is taken once";
    EXPECT_EQ(shownIds(list), (std::vector<int>{1, 2}));
}

TEST(TakePartListTest, AReplyAskedForBeforeAReloadIsStale)
{
    TakePartList list;
    ASSERT_TRUE(list.applyPage(list.requestPage(), page(3, 2, 1)));
    const auto secondPage = list.requestPage();
    // The reload turns the page-2 ticket stale, so its reply is refused and rows 1 and 2 stay.
    list.startFromFirstPage();
    EXPECT_FALSE(list.applyPage(secondPage, page(3, 2, 3)));
    EXPECT_EQ(shownIds(list), (std::vector<int>{1, 2}));
}

}
