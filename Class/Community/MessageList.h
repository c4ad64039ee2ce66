#pragma once

#include "Community/SysMessage.h"
#include "Foundation/Value.h"
#include "LB_Utilities/PagedList.h"
#include "UI/RowChanges.h"
#include "Wire/MyCenterUI.h"

#include <optional>
#include <vector>

// What the message centre's first tab shows: row 0 is the ask row, rows 1
// to n the messages, newest first, with the question just asked put in
// front. It has no view: each change answers the table's row changes.
//
// The pages come through a PagedList keyed by the message's "Id": a message
// shows once however the service's list moved between two pages, and a page
// after the first carries the id of the oldest message shown, so that the
// service answers the messages older than that one ("LastMid") and none is
// skipped after a delete. A refresh (an answer arrived) brings the newest
// page on top of what shows. A delete is keyed by the message's id, not its
// row: rows move when a question is put in front or another delete comes
// back first, and a message no longer in the list is simply not found.
class MessageList {
public:
    using Pages = PagedList<kit::Value>;
    using Ticket = Pages::Ticket;
    using AfterTimeout = Pages::AfterTimeout;
    static constexpr int kAskRow = 0;
    static constexpr int kFirstMessageRow = 1;

    MessageList();

    // The request of the next page, or of the newest page again on top of
    // what shows; again() sends a request once more after its time-out.
    Ticket requestPage() { return pages_.requestPage(); }
    Ticket requestRefresh() { return pages_.requestRefresh(); }
    Ticket again(const Ticket& ticket) { return pages_.again(ticket); }
    AfterTimeout timedOut(const Ticket& ticket) { return pages_.timedOut(ticket); }
    bool failed(const Ticket& ticket) { return pages_.failed(ticket); }
    // A delete timed out: its time-outs count together with the pages'.
    AfterTimeout deleteTimedOut() { return pages_.otherRequestTimedOut(); }

    // The table's changes for the reply of `ticket`; nothing when the reply
    // is stale, a duplicate or out of order.
    std::optional<kit::RowChanges> applyPage(const Ticket& ticket, const MyCenterUI::MessagesPage& reply);

    bool isRequesting() const { return pages_.isRequesting(); }
    // The page the next request asks for, and the last page taken (0 before
    // the first).
    int page() const { return pages_.nextPage(); }
    int currentPage() const { return pages_.nextPage() - 1; }
    int maxPage() const { return pages_.maxPage(); }
    const std::vector<kit::Value>& entries() const { return pages_.items(); }
    bool isEmpty() const { return pages_.isEmpty(); }
    int rowCount() const { return pages_.size() + kFirstMessageRow; }
    // Whether resting at the end of the list asks for another page.
    bool hasNextPage() const { return pages_.hasNextPage(); }
    // Whether the empty-list placeholder shows: a page came and no message.
    bool showsPlaceholder() const { return pages_.hasTakenPage() && pages_.isEmpty(); }

    kit::RowChanges insertQuestion(const kit::Value& entry);
    // The table's changes for a deleted message, or nothing when it is not listed.
    std::optional<kit::RowChanges> removeMessage(int messageId);

    // Rows 1 to n.
    SysMessage messageAtRow(int row) const;
    // Whether the row's message is of the same day as the one above it, so
    // that it shows no date line.
    bool isOneDay(int row) const;

private:
    Pages pages_;
};
