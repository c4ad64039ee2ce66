/*
 * Turns pages of comments and newly written comments into row changes for the activity detail
 * table, with row 0 kept for the activity and every comment row offset by kFirstCommentRow.
 * applyPage decodes each page entry into a Comment and lets the paged list judge the ticket; only
 * an accepted page 1 replaces the stored activity. While the list is empty, one tip row stands
 * where the comments go, so the change that brings in the first comment reloads rows instead of
 * inserting them.
 */
#include "ActivityCentre/TakePartDetailRows.h"

#include "Wire/ServiceReply.h"

namespace {

// A comment without an id of the service's cannot be told from another.
std::optional<long long> commentId(const Comment& comment)
{
    // An id of zero or below gives no key, so the paged list cannot match that comment against any
    // other.
    const int id = ServiceReply::integer(comment.comment_id());
    if (id <= 0)
        return std::nullopt;
    return id;
}

}

// The paged list keys each comment by commentId when it drops comments it already holds.
TakePartDetailRows::TakePartDetailRows()
    : comments_(commentId)
{
}

std::optional<kit::RowChanges> TakePartDetailRows::applyPage(const Ticket& ticket,
                                                              const ActivityUI::ActivityDetailPage& page)
{
    std::vector<Comment> comments;
    for (const kit::Value& entry : page.comments)
        comments.push_back(Comment::initCommentWithDic(entry));
    // This is read before apply because apply may fill the list, and after that showsTipRow would
    // already be false.
    const bool showedTipRow = showsTipRow();
    const auto changes = comments_.apply(ticket, {.items = std::move(comments), .maxPage = page.maxPage});
    // When the paged list refuses the ticket, nothing changes, and the stored activity is left as
    // it was too.
    if (!changes)
        return std::nullopt;
    if (ticket.page == Comments::kFirstPage)
        detail_ = TakePartDetail(page.activityId, page.content, page.pictures);
    // The tip row gives way to the comments that came.
    if (changes->reloadsTable || showedTipRow)
        return kit::RowChanges::reload();
    // List indices become table rows one lower down: an insertion at list indices 0 to 9 becomes
    // rows 1 to 10.
    return changes->shiftedBy(kFirstCommentRow);
}

kit::RowChanges TakePartDetailRows::addComment(Comment comment)
{
    // This is read before the insert for the same reason as in applyPage.
    const bool showedTipRow = showsTipRow();
    const auto changes = comments_.insertFront(std::move(comment)).shiftedBy(kFirstCommentRow);
    // The tip row at row 1 turns into the new comment, so the row count stays at 2 (activity plus
    // one row) and that row is reloaded instead of inserted.
    if (showedTipRow)
        return {.reloads = {kit::IndexPath::indexPathForRowInSection(kFirstCommentRow, 0)}};
    return changes;
}

int TakePartDetailRows::rowCount() const
{
    // With no comments there are 2 rows (activity and tip); with 5 comments there are 6.
    return kFirstCommentRow + (showsTipRow() ? 1 : comments_.size());
}
