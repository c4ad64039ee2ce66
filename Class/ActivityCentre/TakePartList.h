#pragma once

#include "ActivityCentre/TakePart.h"
#include "LB_Utilities/PagedList.h"
#include "UI/RowChanges.h"
#include "Wire/ActivityUI.h"

#include <optional>
#include <vector>

// What the daily activities list shows, without the table: the activities of
// the pages taken, one row each, paged by the application's one paged list
// (PagedList, by activity id). It tells the list which rows to change and
// when to ask again.
//
// A reload from page 1 keeps the rows on screen until its page is taken,
// which then replaces them all; a later page adds its new activities at the
// end. A reply is taken with the ticket of its request: a stale, duplicate
// or out-of-order reply changes nothing, so no activity shows twice and an
// old outcome never ends the request under way. Time-outs follow the one
// retry rule. Main thread only.
class TakePartList {
public:
    using Ticket = PagedList<TakePart>::Ticket;
    using AfterTimeout = PagedList<TakePart>::AfterTimeout;

    TakePartList();

    // The reload from page 1 (the list's initObjects).
    void startFromFirstPage() { pages_.restart(); }
    // A request for the next page is sent: its ticket.
    Ticket requestPage() { return pages_.requestPage(); }
    // The same request sent again after a time-out.
    Ticket again(const Ticket& ticket) { return pages_.again(ticket); }

    // The page of `ticket` came: the row changes, or nothing.
    std::optional<kit::RowChanges> applyPage(const Ticket& ticket, const ActivityUI::ActivityListPage& page);
    // The service refused the request, or answered something that is not a
    // reply; false when that is not the request under way.
    bool failed(const Ticket& ticket) { return pages_.failed(ticket); }
    AfterTimeout timedOut(const Ticket& ticket) { return pages_.timedOut(ticket); }

    bool isRequesting() const { return pages_.isRequesting(); }
    // Whether resting at the end of the list may ask for the next page: the
    // list holds activities and the pages are not all in.
    bool hasNextPage() const { return pages_.hasNextPage(); }
    // The page the next request asks for.
    int pageToRequest() const { return pages_.nextPage(); }
    int maxPage() const { return pages_.maxPage(); }

    // The activities the table shows, one per row.
    const std::vector<TakePart>& shownRows() const { return pages_.items(); }

private:
    PagedList<TakePart> pages_;
};
