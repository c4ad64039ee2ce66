#include "ActivityCentre/TakePartDetailRows.h"

std::optional<TakePartDetailRows::RowChanges> TakePartDetailRows::applyPage(int askedPage,
                                                                           const ActivityUI::ActivityDetailPage& page)
{
    timeouts_.reset();
    if (askedPage != pageNum_)
        return std::nullopt;
    maxPage_ = page.maxPage;
    std::vector<Comment> comments;
    for (const kit::Value& entry : page.comments)
        comments.push_back(Comment::initCommentWithDic(entry));

    RowChanges changes;
    if (askedPage == kFirstPage || commentAry_.empty()) {
        if (askedPage == kFirstPage) {
            detail_ = TakePartDetail(page.activityId, page.content, page.pictures);
            commentAry_ = std::move(comments);
        } else {
            commentAry_.insert(commentAry_.end(), comments.begin(), comments.end());
        }
        changes.reloadsTable = true;
    } else {
        for (auto& comment : comments) {
            commentAry_.push_back(std::move(comment));
            changes.insertedRows.push_back(static_cast<int>(commentAry_.size()));
        }
    }
    ++pageNum_;
    return changes;
}

TakePartDetailRows::AfterTimeout TakePartDetailRows::timedOut()
{
    return timeouts_.shouldRetryAfterTimeout() ? AfterTimeout::SendAgain : AfterTimeout::GiveUp;
}

TakePartDetailRows::RowChanges TakePartDetailRows::addComment(Comment comment)
{
    const bool wasEmpty = commentAry_.empty();
    commentAry_.insert(commentAry_.begin(), std::move(comment));
    RowChanges changes;
    if (wasEmpty)
        changes.reloadedRows.push_back(kFirstCommentRow);
    else
        changes.insertedRows.push_back(kFirstCommentRow);
    return changes;
}

int TakePartDetailRows::rowCount() const
{
    return kFirstCommentRow + (commentAry_.empty() ? 1 : static_cast<int>(commentAry_.size()));
}

const Comment* TakePartDetailRows::commentAtRow(int row) const
{
    if (row < kFirstCommentRow || std::size_t(row - kFirstCommentRow) >= commentAry_.size())
        return nullptr;
    return &commentAry_[std::size_t(row - kFirstCommentRow)];
}
