#include "Community/ShowPostsDetailPages.h"

#include "Wire/ActivityUI.h"

#include <algorithm>

namespace {

constexpr int kPostRows = 1;

bool holdsReply(const std::vector<Comment>& held, const Comment& reply)
{
    if (!ServiceReply::present(reply.comment_id()))
        return false;
    const std::string id = ServiceReply::text(reply.comment_id());
    return std::any_of(held.begin(), held.end(),
                       [&id](const Comment& comment) { return ServiceReply::text(comment.comment_id()) == id; });
}

}

std::optional<ShowPostsDetailPages::Page> ShowPostsDetailPages::readPage(const ServiceReply& reply, int pageNum)
{
    const auto page = ActivityUI::readShowOrderDetail(reply);
    if (!page)
        return std::nullopt;
    if (pageNum == 1)
        return Page{.maxPage = page->maxPage, .model = ShowPostsDetail::initWithShines(page->body)};
    auto replies = ShowPostsDetail::initWithShines(kit::Value::dictionary());
    replies->insertCommentAry(page->body["Comment"]);
    return Page{.maxPage = page->maxPage, .model = std::move(replies)};
}

ShowPostsDetailPages::Ticket ShowPostsDetailPages::requestPage(int postId)
{
    showId_ = postId;
    return {.postId = postId, .pageNum = pageNum_};
}

std::optional<ShowPostsDetailPages::RowChanges> ShowPostsDetailPages::applyPage(const Ticket& ticket, const Page& page)
{
    if (ticket.postId != showId_ || ticket.pageNum != pageNum_ || !page.model)
        return std::nullopt;
    maxPage_ = page.maxPage;
    RowChanges changes;
    if (ticket.pageNum == 1) {
        detail_ = page.model;
        changes.reloadsTable = true;
    } else {
        if (!detail_)
            return std::nullopt;
        auto replies = detail_->detail_commentAry();
        for (const Comment& reply : page.model->detail_commentAry()) {
            if (holdsReply(replies, reply))
                continue;
            replies.push_back(reply);
            changes.insertions.push_back(kit::IndexPath::indexPathForRowInSection(int(replies.size()), 0));
        }
        detail_->setDetail_commentAry(std::move(replies));
    }
    ++pageNum_;
    localRow_ = replyCount();
    return changes;
}

std::optional<ShowPostsDetailPages::RowChanges> ShowPostsDetailPages::insertSentReply(Comment reply)
{
    if (!detail_)
        return std::nullopt;
    detail_->insertSentComment(std::move(reply));
    ++localRow_;
    constexpr int kFewReplies = 2;
    if (replyCount() < kFewReplies)
        return RowChanges{.reloadsTable = true, .insertions = {}};
    return RowChanges{.reloadsTable = false, .insertions = {kit::IndexPath::indexPathForRowInSection(kPostRows, 0)}};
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
    if (offsetY < 0 || replyCount() == 0 || maxPage_ < pageNum_ || !footerHidden)
        return Paging::Nothing;
    return visibleBottom > contentHeight - 1 ? Paging::AskNextPage : Paging::HideFooter;
}
