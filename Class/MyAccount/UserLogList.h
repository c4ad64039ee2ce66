#pragma once

#include "Foundation/Value.h"
#include "LB_Utilities/PagedList.h"
#include "UI/RowChanges.h"
#include "Wire/MyCenterUI.h"

#include <optional>
#include <vector>

// What one list of the income and expense log shows: the entries in the
// order their pages came. It has no view: it answers the list's row changes
// for each reply.
//
// The pages come through a PagedList keyed by the entry's "Id", so a late
// duplicate of a page (a flick to the bottom twice, or a reply after its
// time-out and resend) adds nothing, and neither does a reply whose
// "CurPage" is not the page asked for. A page without entries while the log
// is not empty is no page: it is asked for again. A log of no entries at all
// ("MaxNum" 0) wants the placeholder; entries that arrive later take it
// away.
class UserLogList {
public:
    using Pages = PagedList<kit::Value>;
    using Ticket = Pages::Ticket;
    using AfterTimeout = Pages::AfterTimeout;

    UserLogList();

    // Starts a load from the first page; the entries shown stay until it comes.
    void restart() { pages_.restart(); }
    Ticket requestPage() { return pages_.requestPage(); }
    Ticket again(const Ticket& ticket) { return pages_.again(ticket); }
    AfterTimeout timedOut(const Ticket& ticket) { return pages_.timedOut(ticket); }
    bool failed(const Ticket& ticket) { return pages_.failed(ticket); }

    // The list's changes for the reply of `ticket`, or nothing.
    std::optional<kit::RowChanges> applyPage(const Ticket& ticket, const MyCenterUI::LogPage& reply);

    bool isRequesting() const { return pages_.isRequesting(); }
    // The page the next request asks for.
    int page() const { return pages_.nextPage(); }
    int maxPage() const { return pages_.maxPage(); }
    const std::vector<kit::Value>& entries() const { return pages_.items(); }
    bool isEmpty() const { return pages_.isEmpty(); }
    int rowCount() const { return pages_.size(); }
    // The entry of a row; an empty dictionary for a row out of range.
    kit::Value entryAtRow(int row) const;

    // Whether resting at the end of the list asks for another page.
    bool hasNextPage() const { return pages_.hasNextPage(); }
    // Whether the empty-log placeholder shows.
    bool showsPlaceholder() const { return emptyLog_ && pages_.isEmpty(); }

private:
    Pages pages_;
    bool emptyLog_ = false;
};
