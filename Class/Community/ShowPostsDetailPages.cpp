/*
 * Keeps a post's detail model and its paged replies in step for the detail screen. requestPage
 * issues tickets. readPage turns a service reply into a Page off the main thread, and applyPage
 * merges that Page on the main thread, returning row changes shifted past the post's row. After
 * each page or sent reply, detail_'s comment array is rewritten from the paged list, so every row
 * query reads one list.
 */
#include "Community/ShowPostsDetailPages.h"

#include "Wire/ActivityUI.h"

namespace {

// The post takes row 0, so list index i of a reply is table row i + 1.
constexpr int kPostRows = 1;

// A reply the user has just sent has no id of the service's yet.
std::optional<long long> replyId(const Comment& reply)
{
    // An id that reads as zero or less, such as a just-sent reply's, yields no key for the paged
    // list.
    const int id = ServiceReply::integer(reply.comment_id());
    if (id <= 0)
        return std::nullopt;
    return id;
}

}

std::optional<ShowPostsDetailPages::Page> ShowPostsDetailPages::readPage(const ServiceReply& reply,
                                                                         const Ticket& ticket)
{
    const auto page = ActivityUI::readShowOrderDetail(reply);
    if (!page)
        return std::nullopt;
    // The first page's body carries the post itself, so it becomes the whole model; a later page
    // only lends its "Comment" list to an otherwise empty model.
    if (ticket.pageNum() == Replies::kFirstPage)
        return Page{.maxPage = page->maxPage, .model = ShowPostsDetail::initWithShines(page->body)};
    auto replies = ShowPostsDetail::initWithShines(kit::Value::dictionary());
    replies->insertCommentAry(page->body["Comment"]);
    return Page{.maxPage = page->maxPage, .model = std::move(replies)};
}

ShowPostsDetailPages::ShowPostsDetailPages()
    : replies_(replyId)
{
}

ShowPostsDetailPages::Ticket ShowPostsDetailPages::requestPage(int postId)
{
    // Switching posts drops the held replies and model, so tickets still out for the old post fail
    // the showId_ check in applyPage.
    if (postId != showId_) {
        replies_.restart();
        detail_.reset();
    }
    showId_ = postId;
    return {.postId = postId, .paging = replies_.requestPage()};
}

std::optional<kit::RowChanges> ShowPostsDetailPages::applyPage(const Ticket& ticket, const Page& page)
{
    // Refuses a page of another post, a page without a model, or a later page that arrives before
    // page 1 has set detail_.
    if (ticket.postId != showId_ || !page.model || (ticket.pageNum() != 1 && !detail_))
        return std::nullopt;
    auto changes = replies_.apply(ticket.paging, {.items = page.model->detail_commentAry(), .maxPage = page.maxPage});
    if (!changes)
        return std::nullopt;
    // Page 1 replaces the model; after that the merged list is written back, so detail_ holds
    // every reply kept so far.
    if (ticket.pageNum() == 1)
        detail_ = page.model;
    detail_->setDetail_commentAry(replies_.items());
    // For example, list indexes 0 to 9 become rows 1 to 10.
    return changes->shiftedBy(kPostRows);
}

std::optional<kit::RowChanges> ShowPostsDetailPages::insertSentReply(Comment reply)
{
    if (!detail_)
        return std::nullopt;
    const auto changes = replies_.insertFront(std::move(reply)).shiftedBy(kPostRows);
    detail_->setDetail_commentAry(replies_.items());
    constexpr int kFewReplies = 2;
    // Fewer than two replies after the insert means there were none before, so the tip row may be
    // giving way to the first reply; a reload keeps the row count consistent where a plain insert
    // would not.
    if (replyCount() < kFewReplies)
        return kit::RowChanges::reload();
    return changes;
}

int ShowPostsDetailPages::replyCount() const
{
    return detail_ ? int(detail_->detail_commentAry().size()) : 0;
}

bool ShowPostsDetailPages::showsTipRow() const
{
    return detail_ && replyCount() == 0 && detail_->detail_status() == kApprovedStatus;
}

int ShowPostsDetailPages::rowCount() const
{
    return kPostRows + (showsTipRow() ? 1 : replyCount());
}

const Comment* ShowPostsDetailPages::replyAt(int row) const
{
    const int index = row - kPostRows;
    if (index < 0 || index >= replyCount())
        return nullptr;
    return &detail_->detail_commentAry()[std::size_t(index)];
}

ShowPostsDetailPages::Paging ShowPostsDetailPages::pagingAtEndOfScroll(double offsetY, double visibleBottom,
                                                                       double contentHeight, bool footerHidden) const
{
    // A negative offset (pulled past the top), no further page, or a footer already showing asks
    // for nothing.
    if (offsetY < 0 || !replies_.hasNextPage() || !footerHidden)
        return Paging::Nothing;
    // Reaching within one point of the content's end asks for the next page: with contentHeight
    // 800, a visibleBottom of 799.5 asks, 790 only hides the footer.
    return visibleBottom > contentHeight - 1 ? Paging::AskNextPage : Paging::HideFooter;
}
