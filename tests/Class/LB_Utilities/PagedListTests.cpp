/*
 * Drives a PagedList of ints through requests, replies, restarts, refreshes, time-outs and local
 * edits, and checks both the rows it holds and the table changes it reports. Each page request
 * yields a ticket, and replies are applied with that ticket. A reply from before a restart, a
 * repeated reply, a reply for a page already passed and a reply naming another page all change
 * nothing. The late reply to a ticket that was sent again still brings its page. A fake Service
 * answers tickets from its own list, so tests can change that list between pages and check that
 * every item shows once.
 */
#include "LB_Utilities/PagedList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Items are numbers; the number is the key, and a negative number has none.
using List = PagedList<int>;
using AfterTimeout = List::AfterTimeout;

// Builds a list keyed by the item itself; a negative item has no key, so two -1 items are both
// kept, as the last test shows.
List makeList()
{
    return List([](const int& item) -> std::optional<long long> {
        if (item < 0)
            return std::nullopt;
        return item;
    });
}

// Index path of a row in section 0, the form in which the list's change sets are compared.
kit::IndexPath row(int index)
{
    return kit::IndexPath::indexPathForRowInSection(index, 0);
}

// A service's list, newest (highest) first, paged three at a time either by
// the page's offset or by a cursor (the items older than the ticket's last).
class Service {
public:
    static constexpr int kPageSize = 3;
    enum class Paging { Offset, Cursor };

    std::vector<int> items;
    Paging paging = Paging::Offset;

    // Pages needed for every item, rounded up: 9 items give (9 + 2) / 3 = 3 pages, 10 items give
    // 4.
    int maxPage() const { return (int(items.size()) + kPageSize - 1) / kPageSize; }

    List::Page answer(const List::Ticket& ticket) const
    {
        // Offset paging starts at (page - 1) * 3, clamped to the end so that a page past the last
        // is empty; page 2 starts at index 3.
        auto first = items.begin() + std::min<std::size_t>(std::size_t(ticket.page - 1) * kPageSize, items.size());
        // With cursor paging and a cursor present, the offset is dropped and the page starts at
        // the first item lower than the cursor; if none is lower, the page is empty.
        if (paging == Paging::Cursor && ticket.after)
            first = std::find_if(items.begin(), items.end(), [&](int item) { return item < *ticket.after; });
        const auto last = first + std::min<std::ptrdiff_t>(kPageSize, items.end() - first);
        // currentPage always echoes the ticket's page, and maxPage follows the service's current
        // length, so items added between pages raise it.
        return {.items = {first, last}, .maxPage = maxPage(), .currentPage = ticket.page};
    }
};

TEST(PagedListTest, RepliesThatChangeNothing)
{
    struct Case {
        std::string name;
        // Brings the list to the moment of the reply and answers the ticket
        // replied to and the page it brings.
        std::function<std::pair<List::Ticket, List::Page>(List&)> replyTo;
    };
    // Pages 1 and 2 of a nine-item list, three pages in all.
    const List::Page pageOne{.items = {9, 8, 7}, .maxPage = 3, .currentPage = 1};
    const List::Page pageTwo{.items = {6, 5, 4}, .maxPage = 3, .currentPage = 2};
    const std::vector<Case> cases = {
        {"stale: asked before a restart",
         [&](List& list) {
             // Taken before the restart, so once the restart and a fresh page 1 have happened,
             // this ticket belongs to a dropped run.
             const auto before = list.requestPage();
             list.restart();
             list.apply(list.requestPage(), pageOne);
             return std::pair(before, pageOne);
         }},
        {"duplicate: a second reply to page 1",
         [&](List& list) {
             // Applied once here; the loop applies the same ticket and page a second time.
             const auto ticket = list.requestPage();
             list.apply(ticket, pageOne);
             return std::pair(ticket, pageOne);
         }},
        {"duplicate: two requests for page 2, both answered",
         [&](List& list) {
             list.apply(list.requestPage(), pageOne);
             const auto first = list.requestPage();
             // Asked again while page 2 is still awaited; after the first request's reply brings
             // page 2, the reply to this one must add nothing.
             const auto second = list.requestPage();
             list.apply(first, pageTwo);
             return std::pair(second, pageTwo);
         }},
        {"out of order: page 2 answered after page 3 was asked",
         [&](List& list) {
             list.apply(list.requestPage(), pageOne);
             const auto sent = list.requestPage();
             // Page 2 is sent again, the first send's late reply brings the page, and the next
             // request moves on to page 3, so the resend's reply comes after its page has passed.
             const auto resent = list.again(sent);
             list.apply(sent, pageTwo);
             list.requestPage();
             return std::pair(resent, pageTwo);
         }},
        {"out of order: the reply says it is another page",
         [&](List& list) {
             list.apply(list.requestPage(), pageOne);
             // A reply to the page-2 ticket that claims to be page 3.
             return std::pair(list.requestPage(), List::Page{.items = {6}, .maxPage = 3, .currentPage = 3});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        List list = makeList();
        const auto [ticket, page] = c.replyTo(list);
        // Rows are copied before the reply, so equality shows that no row moved, not only that no
        // change set came back.
        const std::vector<int> before = list.items();
        EXPECT_EQ(list.apply(ticket, page), std::nullopt);
        EXPECT_EQ(list.items(), before);
    }
}

TEST(PagedListTest, PageOneReplacesLaterPagesAppendAndPagingEndsAtTheLastPage)
{
    List list = makeList();
    // Loads a one-page list so that the restart has rows to keep.
    list.apply(list.requestPage(), {.items = {1, 2}, .maxPage = 1, .currentPage = 1});
    list.restart();
    EXPECT_EQ(list.items(), (std::vector<int>{1, 2})) << "the rows stay until page 1 comes";

    // After a restart, paging starts over at page 1 with no cursor.
    const auto first = list.requestPage();
    EXPECT_EQ(first.page, 1);
    EXPECT_EQ(first.after, std::nullopt);
    // Page 1 replaces the rows wholesale, which the change set reports as a full reload; with
    // maxPage 2, a next page remains.
    EXPECT_TRUE(list.apply(first, {.items = {9, 8, 7}, .maxPage = 2, .currentPage = 1})->reloadsTable);
    EXPECT_TRUE(list.hasNextPage());

    const auto second = list.requestPage();
    EXPECT_EQ(second.page, 2);
    // The cursor is the key of the last row held, 7.
    EXPECT_EQ(second.after, 7);
    // A reply without currentPage is still taken for the page-2 ticket.
    const auto changes = list.apply(second, {.items = {6, 5}, .maxPage = 2, .currentPage = std::nullopt});
    ASSERT_TRUE(changes);
    // The two new rows follow the three held rows, at rows 3 and 4, with no reload.
    EXPECT_EQ(changes->insertions, (std::vector{row(3), row(4)}));
    EXPECT_FALSE(changes->reloadsTable);
    EXPECT_EQ(list.items(), (std::vector<int>{9, 8, 7, 6, 5}));
    // Page 2 of maxPage 2 ends paging, and the answered ticket leaves no request under way.
    EXPECT_FALSE(list.hasNextPage());
    EXPECT_FALSE(list.isRequesting());
}

TEST(PagedListTest, EveryItemShowsOnceWhenTheListMovesBetweenPages)
{
    struct Case {
        std::string name;
        Service::Paging paging;
        std::function<void(Service&, List&)> betweenPages;
        std::vector<int> shown;
    };
    // Each case changes the service's list, and sometimes the list itself, after page 1 (9, 8, 7)
    // has loaded. By offset, an item added on top shifts 7 into page 2 (7, 6, 5), where the list
    // drops it as already held. By cursor, paging goes on below 7 whether or not the service still
    // has 7.
    const std::vector<Case> cases = {
        {"an item added on top, by offset", Service::Paging::Offset,
         [](Service& service, List&) { service.items.insert(service.items.begin(), 10); },
         {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"an item added on top, by cursor", Service::Paging::Cursor,
         [](Service& service, List&) { service.items.insert(service.items.begin(), 10); },
         {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"an item deleted by the user, by cursor", Service::Paging::Cursor,
         [](Service& service, List& list) {
             // The cursor 7 is still in the service's list, so page 2 is 6, 5, 4.
             std::erase(service.items, 8);
             list.remove(8);
         },
         {9, 7, 6, 5, 4, 3, 2, 1}},
        {"an item taken out here only and sent again on a later page, by offset", Service::Paging::Offset,
         [](Service& service, List& list) {
             // Offset page 2 is now 7, 6, 5; since 7 was removed here, it is appended again after
             // 8 rather than dropped.
             service.items.insert(service.items.begin(), 10);
             list.remove(7);
         },
         {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"the item paged last deleted, by cursor", Service::Paging::Cursor,
         [](Service& service, List&) { std::erase(service.items, 7); },
         {9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {"two added and one deleted, by offset", Service::Paging::Offset,
         [](Service& service, List&) {
             // Ten items: offset page 2 is 8, 7, 6, and only 6 is new; page 3 is 5, 4, 3 and page
             // 4 is 1, so 2 never shows.
             service.items.insert(service.items.begin(), {11, 10});
             std::erase(service.items, 2);
         },
         {9, 8, 7, 6, 5, 4, 3, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Service service{.items = {9, 8, 7, 6, 5, 4, 3, 2, 1}, .paging = c.paging};
        List list = makeList();
        const auto first = list.requestPage();
        list.apply(first, service.answer(first));
        c.betweenPages(service, list);
        // Pages until the list reports no next page, with a cap of five so the loop ends even if
        // paging never does.
        for (int pages = 0; list.hasNextPage() && pages < 5; ++pages) {
            const auto ticket = list.requestPage();
            list.apply(ticket, service.answer(ticket));
        }
        EXPECT_EQ(list.items(), c.shown);
    }
}

TEST(PagedListTest, TimeOutsSendAgainTwiceThenGiveUpAndALateReplyIsTakenOnce)
{
    List list = makeList();
    list.apply(list.requestPage(), {.items = {9, 8, 7}, .maxPage = 3, .currentPage = 1});

    const auto sent = list.requestPage();
    EXPECT_TRUE(list.isRequesting());
    // The first time-out sends the request again, and again() keeps its page and cursor.
    ASSERT_EQ(list.timedOut(sent), AfterTimeout::SendAgain);
    const auto resent = list.again(sent);
    EXPECT_EQ(resent.page, sent.page);
    EXPECT_EQ(resent.after, sent.after);
    EXPECT_EQ(list.timedOut(sent), AfterTimeout::Ignore) << "only the request under way counts";

    const List::Page pageTwo{.items = {6, 5, 4}, .maxPage = 3, .currentPage = 2};
    ASSERT_TRUE(list.apply(sent, pageTwo)) << "the late reply of the first send brings the page";
    EXPECT_FALSE(list.isRequesting());
    // The resend's reply repeats a page already taken, and with no request under way its time-out
    // is ignored too.
    EXPECT_EQ(list.apply(resent, pageTwo), std::nullopt);
    EXPECT_EQ(list.timedOut(resent), AfterTimeout::Ignore);
    EXPECT_EQ(list.items(), (std::vector<int>{9, 8, 7, 6, 5, 4}));

    // Two time-outs on page 3 each send again; the third gives up and ends the request.
    auto ticket = list.requestPage();
    EXPECT_EQ(list.timedOut(ticket), AfterTimeout::SendAgain);
    ticket = list.again(ticket);
    EXPECT_EQ(list.timedOut(ticket), AfterTimeout::SendAgain);
    ticket = list.again(ticket);
    EXPECT_EQ(list.timedOut(ticket), AfterTimeout::GiveUp);
    EXPECT_FALSE(list.isRequesting());

    // A new request counts from zero. failed() on its resent ticket ends the request and reports
    // true, while the older ticket, no longer under way, reports false.
    ticket = list.requestPage();
    EXPECT_EQ(list.timedOut(ticket), AfterTimeout::SendAgain) << "giving up starts the count again";
    EXPECT_TRUE(list.failed(list.again(ticket)));
    EXPECT_FALSE(list.isRequesting());
    EXPECT_FALSE(list.failed(ticket));
}

TEST(PagedListTest, ARefreshPutsNewItemsOnTopUpdatesHeldOnesAndKeepsThePagesLoaded)
{
    List list = makeList();
    list.apply(list.requestPage(), {.items = {9, 8, 7}, .maxPage = 3, .currentPage = 1});
    list.apply(list.requestPage(), {.items = {6, 5, 4}, .maxPage = 3, .currentPage = 2});

    const auto refresh = list.requestRefresh();
    EXPECT_EQ(refresh.page, 1);
    // 11 and 10 are new and go in at rows 0 and 1; 9 is held, so its row is reloaded, and pages 1
    // and 2 stay loaded below.
    const auto changes = list.apply(refresh, {.items = {11, 10, 9}, .maxPage = 4, .currentPage = 1});
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->insertions, (std::vector{row(0), row(1)}));
    EXPECT_EQ(changes->reloads, (std::vector{row(0)})) << "row 0 before the batch held 9";
    EXPECT_EQ(list.items(), (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4}));
    // A second reply to the same refresh ticket is refused.
    EXPECT_EQ(list.apply(refresh, {.items = {11, 10, 9}, .maxPage = 4, .currentPage = 1}), std::nullopt);

    const auto next = list.requestPage();
    EXPECT_EQ(next.page, 3) << "paging goes on where it was";
    // The cursor is still the last held row, 4, whatever the refresh added on top.
    EXPECT_EQ(next.after, 4);
    list.apply(next, {.items = {10, 3}, .maxPage = 4, .currentPage = 3});
    EXPECT_EQ(list.items(), (std::vector<int>{11, 10, 9, 8, 7, 6, 5, 4, 3})) << "an item the refresh brought is held";
}

TEST(PagedListTest, ItemsWithoutKeyAreKeptAndLocalItemsGoOnTopOnce)
{
    List list = makeList();
    // Both keyless -1 items stay, while the second 9 is dropped as a duplicate of the first.
    list.apply(list.requestPage(), {.items = {-1, -1, 9, 9}, .maxPage = 2, .currentPage = 1});
    EXPECT_EQ(list.items(), (std::vector<int>{-1, -1, 9}));

    // 12 is new, so it is only inserted at row 0, giving 12, -1, -1, 9.
    auto changes = list.insertFront(12);
    EXPECT_EQ(changes.insertions, (std::vector{row(0)}));
    // 9 is held at row 3, counted before the insertion, so it is deleted there and inserted at row
    // 0, leaving a single 9.
    changes = list.insertFront(9);
    EXPECT_EQ(changes.deletions, (std::vector{row(3)}));
    EXPECT_EQ(changes.insertions, (std::vector{row(0)}));
    EXPECT_EQ(list.items(), (std::vector<int>{9, 12, -1, -1}));

    const auto ticket = list.requestPage();
    // 12 was inserted locally and is held, so page 2 appends only 8.
    list.apply(ticket, {.items = {12, 8}, .maxPage = 2, .currentPage = 2});
    EXPECT_EQ(list.items(), (std::vector<int>{9, 12, -1, -1, 8}));
    // 12 sits at row 1, behind 9; a second remove finds nothing and returns no change set.
    EXPECT_EQ(list.remove(12)->deletions, (std::vector{row(1)}));
    EXPECT_EQ(list.remove(12), std::nullopt);
}

}
