#pragma once

#include "ActivityCentre/TakePartDetail.h"
#include "Community/Comment.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "Wire/ActivityUI.h"

#include <optional>
#include <vector>

// What the activity detail's table shows, without the table: row 0 is the
// activity, then one row per comment in the order the pages brought them,
// with a comment just written first; or, while there is no comment, one tip
// row under the activity. It keeps the paging state (the page the next
// request asks for and "MaxPage" of the last page applied) and tells the
// screen which rows to change.
//
// Page 1 replaces the activity and the comments; a later page adds its
// comments below every row shown, a comment just written included. A reply
// is applied only when it answers the page asked for now, so a late reply
// after a time-out whose request was sent again adds nothing twice. The
// first two time-outs in a row send the request again, the third gives up;
// any reply starts the count again. Main thread only.
class TakePartDetailRows {
public:
    static constexpr int kFirstPage = 1;
    static constexpr int kDetailRow = 0;
    static constexpr int kFirstCommentRow = 1;

    struct RowChanges {
        bool reloadsTable = false;
        std::vector<int> insertedRows;
        std::vector<int> reloadedRows;
    };
    enum class AfterTimeout { SendAgain, GiveUp };

    int pageToRequest() const { return pageNum_; }
    // The row changes of a page's reply for `askedPage`, or nothing when it
    // is not the page asked for now (then nothing changes).
    std::optional<RowChanges> applyPage(int askedPage, const ActivityUI::ActivityDetailPage& page);
    void replyRefused() { timeouts_.reset(); }
    AfterTimeout timedOut();

    // The comment the composer hands back goes first: the tip row becomes it,
    // or it comes in as row 1.
    RowChanges addComment(Comment comment);

    // Whether page 1 has been applied.
    bool hasDetail() const { return detail_.has_value(); }
    const std::optional<TakePartDetail>& detail() const { return detail_; }
    const std::vector<Comment>& comments() const { return commentAry_; }
    int maxPage() const { return maxPage_; }
    bool showsTipRow() const { return commentAry_.empty(); }
    int rowCount() const;
    // The comment of a row from kFirstCommentRow on; nullptr for any other row.
    const Comment* commentAtRow(int row) const;
    // Whether resting at the end of the table may ask for the next page.
    bool hasNextPage() const { return !commentAry_.empty() && pageNum_ <= maxPage_; }

private:
    std::optional<TakePartDetail> detail_;
    std::vector<Comment> commentAry_;
    int pageNum_ = kFirstPage;
    int maxPage_ = 0;
    TimeoutRetry timeouts_;
};
