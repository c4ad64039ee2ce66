#pragma once

#include "Community/Comment.h"
#include "Community/ShowPostsDetail.h"
#include "LB_Utilities/PagedList.h"
#include "UI/RowChanges.h"
#include "Wire/ServiceReply.h"

#include <memory>
#include <optional>
#include <vector>

// What a post's detail screen shows, without the table: the post and its
// replies page by page, the page to ask for next, and the rows. Row 0 is the
// post; rows 1 to n its replies; a post approved and without replies shows
// the empty-comment tip as row 1.
//
// The replies come through a PagedList keyed by the reply's id, and every
// detail request is a Ticket naming its post and its page: only the page
// expected next of the post shown is applied, so a second reply to the same
// request (a late reply after a resend) adds nothing, and a reply already
// held (one that moved to a later page because newer ones came) is not shown
// twice. Time-outs follow the paged list's one rule. Pages are read and
// their models built off the main thread (readPage); the screen's model
// changes on the main thread only. A reply the user has just sent goes on
// top of the replies.
class ShowPostsDetailPages {
public:
    static constexpr int kApprovedStatus = 3;

    using Replies = PagedList<Comment>;
    using AfterTimeout = Replies::AfterTimeout;
    struct Ticket {
        int postId = 0;
        Replies::Ticket paging;
        int pageNum() const { return paging.page; }
    };

    // A page read off the main thread, by the page its ticket asked for:
    // the first page's model holds the post and its replies, a later page's
    // only its replies.
    struct Page {
        int maxPage = 0;
        std::shared_ptr<ShowPostsDetail> model;
    };
    static std::optional<Page> readPage(const ServiceReply& reply, const Ticket& ticket);

    ShowPostsDetailPages();

    enum class Paging { Nothing, HideFooter, AskNextPage };

    const std::shared_ptr<ShowPostsDetail>& detail() const { return detail_; }
    int pageNum() const { return replies_.nextPage(); }
    int maxPage() const { return replies_.maxPage(); }
    // The replies shown.
    int localRow() const { return replyCount(); }
    int showId() const { return showId_; }

    // The request of the next page of post `postId` (page 1 of another post
    // starts that post afresh); again() sends it once more after a time-out.
    Ticket requestPage(int postId);
    Ticket again(const Ticket& ticket) { return {.postId = ticket.postId, .paging = replies_.again(ticket.paging)}; }
    AfterTimeout timedOut(const Ticket& ticket) { return replies_.timedOut(ticket.paging); }
    bool failed(const Ticket& ticket) { return replies_.failed(ticket.paging); }
    bool isRequesting() const { return replies_.isRequesting(); }
    // A page of `ticket`: the rows to make, or nothing when it was not the
    // page expected next of the post shown.
    std::optional<kit::RowChanges> applyPage(const Ticket& ticket, const Page& page);

    // A reply the user has just sent goes on top; nothing before a page of
    // the post has come.
    std::optional<kit::RowChanges> insertSentReply(Comment reply);

    int replyCount() const;
    int rowCount() const;
    bool showsTipRow() const;
    // The reply of row `row`; nothing for the post, the tip or past the end.
    const Comment* replyAt(int row) const;

    Paging pagingAtEndOfScroll(double offsetY, double visibleBottom, double contentHeight, bool footerHidden) const;

private:
    std::shared_ptr<ShowPostsDetail> detail_;
    Replies replies_;
    int showId_ = 0;
};
