#pragma once

#include "ActivityCentre/TakePartDetail.h"
#include "Community/Comment.h"
#include "LB_Utilities/PagedList.h"
#include "UI/RowChanges.h"
#include "Wire/ActivityUI.h"

#include <optional>
#include <vector>

// What the activity detail's table shows, without the table: row 0 is the
// activity, then one row per comment in the order the pages brought them,
// with a comment just written first; or, while there is no comment, one tip
// row under the activity. The comments are paged by the application's one
// paged list (PagedList, by the comment's id); the rows tell the screen
// which rows to change.
//
// Page 1 replaces the activity and the comments; a later page adds its
// comments below every row shown, a comment just written included, leaving
// out any comment shown already. A reply is taken with the ticket of its
// request: a stale, duplicate or out-of-order reply changes nothing, so a
// late reply after a time-out whose request was sent again adds nothing
// twice. Time-outs follow the one retry rule (TimeoutRetry).
// Main thread only.
class TakePartDetailRows {
public:
    static constexpr int kDetailRow = 0;
    static constexpr int kFirstCommentRow = 1;

    using Comments = PagedList<Comment>;
    using Ticket = Comments::Ticket;
    using AfterTimeout = Comments::AfterTimeout;

    TakePartDetailRows();

    Ticket requestPage() { return comments_.requestPage(); }
    // The same request sent again after a time-out.
    Ticket again(const Ticket& ticket) { return comments_.again(ticket); }
    AfterTimeout timedOut(const Ticket& ticket) { return comments_.timedOut(ticket); }
    // The request ended without a page; false when it is not the one under way.
    bool failed(const Ticket& ticket) { return comments_.failed(ticket); }
    // The row changes of the page of `ticket`, or nothing (then nothing changes).
    std::optional<kit::RowChanges> applyPage(const Ticket& ticket, const ActivityUI::ActivityDetailPage& page);

    // The comment the composer hands back goes first: the tip row becomes it,
    // or it comes in as row 1.
    kit::RowChanges addComment(Comment comment);

    // From a page request until its page is taken, it fails or is given up.
    bool isRequesting() const { return comments_.isRequesting(); }
    // The page the next request asks for.
    int pageToRequest() const { return comments_.nextPage(); }
    // Whether page 1 has been applied.
    bool hasDetail() const { return detail_.has_value(); }
    const std::optional<TakePartDetail>& detail() const { return detail_; }
    const std::vector<Comment>& comments() const { return comments_.items(); }
    int maxPage() const { return comments_.maxPage(); }
    bool showsTipRow() const { return comments_.isEmpty(); }
    int rowCount() const;
    // The comment of a row from kFirstCommentRow on; nullptr for any other row.
    const Comment* commentAtRow(int row) const { return comments_.at(row - kFirstCommentRow); }
    // Whether resting at the end of the table may ask for the next page.
    bool hasNextPage() const { return comments_.hasNextPage(); }

private:
    std::optional<TakePartDetail> detail_;
    Comments comments_;
};
