#pragma once

#include "Foundation/Value.h"
#include "LB_Utilities/PagedList.h"
#include "UI/RowChanges.h"
#include "Wire/ActivityUI.h"

#include <optional>
#include <vector>

// What the share-to-earn list shows, without a view: the entries received
// (each the reply's dictionary, in the service's order), one row each, paged
// by the application's one paged list (PagedList, by the entry's
// "ShareId"). A page reply tells the list which rows to change: page 1
// replaces everything, a later page adds its new entries at the end.
//
// A reply is taken with the ticket of its request: a stale, duplicate or
// out-of-order reply changes nothing, so no entry shows twice. A reply
// without entries is no page: it changes neither the entries nor the page
// asked for next, and only ends its request. "CurPage" is not read; the
// next page is asked for while it is not beyond "MaxPage" of the last page
// taken. Time-outs follow the one retry rule. Main thread only.
class ShareList {
public:
    using Pages = PagedList<kit::Value>;
    using Ticket = Pages::Ticket;
    using AfterTimeout = Pages::AfterTimeout;

    ShareList();

    // Paging starts again from page 1; the rows shown stay until its reply.
    void restart() { pages_.restart(); }
    Ticket requestPage() { return pages_.requestPage(); }
    // The same request sent again after a time-out.
    Ticket again(const Ticket& ticket) { return pages_.again(ticket); }
    AfterTimeout timedOut(const Ticket& ticket) { return pages_.timedOut(ticket); }
    // The request ended without a page; false when it is not the one under way.
    bool failed(const Ticket& ticket) { return pages_.failed(ticket); }

    // The reply of `ticket`: the row changes to make when it ended the
    // request under way (none for a reply without entries), or nothing.
    std::optional<kit::RowChanges> applyPage(const Ticket& ticket, const ActivityUI::SharePage& page);

    bool isRequesting() const { return pages_.isRequesting(); }
    // The page the next request asks for.
    int page() const { return pages_.nextPage(); }
    int maxPage() const { return pages_.maxPage(); }
    int rowCount() const { return pages_.size(); }
    bool isEmpty() const { return pages_.isEmpty(); }
    const std::vector<kit::Value>& entries() const { return pages_.items(); }
    // Whether the end of the shown rows may ask for page page().
    bool hasNextPage() const { return pages_.hasNextPage(); }

    const kit::Value& entryAtRow(int row) const { return *pages_.at(row); }
    bool hasRow(int row) const { return pages_.at(row) != nullptr; }

    // A praise shows at once: the entry's "PraiseNum" becomes `count` (text).
    void setPraiseCount(int row, int count);
    // The service accepted a praise: the entry with this "ShareId" turns to
    // "IsPra" "1".
    void markPraised(const kit::Value& entryId);
    // A praise whose outcome could not be confirmed is taken back: the entry
    // with this "ShareId", unless the service has marked it praised, shows
    // `count` again (its "PraiseNum" before the tap). Answers the row to
    // draw again; nothing when no such entry is held or it is praised.
    std::optional<kit::RowChanges> takeBackPraise(const kit::Value& entryId, const kit::Value& count);

private:
    Pages pages_;
};
