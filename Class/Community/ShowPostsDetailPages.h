#pragma once

#include "Community/Comment.h"
#include "Community/ShowPostsDetail.h"
#include "UI/IndexPath.h"
#include "Wire/ServiceReply.h"

#include <memory>
#include <optional>
#include <vector>

// What a post's detail screen shows, without the table: the post and its
// replies page by page, the page to ask for next, and the rows. Row 0 is the
// post; rows 1 to n its replies; a post approved and without replies shows
// the empty-comment tip as row 1.
//
// Every detail request is a Ticket naming its post and page. A reply is
// applied by its ticket: only the page expected next of the post shown, so
// a second reply to the same request (a late reply after a resend) adds
// nothing, and a reply already held (one that moved to a later page because
// newer ones came) is not shown twice. Pages are read and their models built
// off the main thread (readPage); the screen's model changes on the main
// thread only. A reply the user has just sent goes on top of the replies.
class ShowPostsDetailPages {
public:
    static constexpr int kApprovedStatus = 3;

    struct Ticket {
        int postId = 0;
        int pageNum = 1;
    };

    // A page read off the main thread. The first page's model holds the
    // post and its replies; a later page's only its replies.
    struct Page {
        int maxPage = 0;
        std::shared_ptr<ShowPostsDetail> model;
    };
    static std::optional<Page> readPage(const ServiceReply& reply, int pageNum);

    struct RowChanges {
        bool reloadsTable = false;
        std::vector<kit::IndexPath> insertions;
    };

    enum class Paging { Nothing, HideFooter, AskNextPage };

    const std::shared_ptr<ShowPostsDetail>& detail() const { return detail_; }
    int pageNum() const { return pageNum_; }
    int maxPage() const { return maxPage_; }
    int localRow() const { return localRow_; }
    int showId() const { return showId_; }

    // The request of the next page of post `postId`.
    Ticket requestPage(int postId);
    // A page of `ticket`: the rows to make, or nothing when it was not the
    // page expected next of the post shown.
    std::optional<RowChanges> applyPage(const Ticket& ticket, const Page& page);

    // A reply the user has just sent goes on top; nothing before a page of
    // the post has come.
    std::optional<RowChanges> insertSentReply(Comment reply);

    int replyCount() const;
    int rowCount() const;
    bool showsTipRow() const;
    // The reply of row `row`; nothing for the post, the tip or past the end.
    const Comment* replyAt(int row) const;

    Paging pagingAtEndOfScroll(double offsetY, double visibleBottom, double contentHeight, bool footerHidden) const;

private:
    std::shared_ptr<ShowPostsDetail> detail_;
    int pageNum_ = 1;
    int maxPage_ = 0;
    int localRow_ = 1;
    int showId_ = 0;
};
