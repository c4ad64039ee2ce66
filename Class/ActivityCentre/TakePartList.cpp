#include "ActivityCentre/TakePartList.h"

void TakePartList::startFromFirstPage()
{
    localPageNumber_ = kFirstPage;
    takePartAry_.clear();
    localRow_ = 0;
}

std::optional<TakePartList::RowChanges> TakePartList::applyPage(int generation,
                                                               const ActivityUI::ActivityListPage& page)
{
    if (generation != generation_)
        return std::nullopt;
    timeouts_.reset();
    maxPage_ = page.maxPage;
    for (const auto& activity : page.activities)
        takePartAry_.emplace_back(activity.id, activity.title, activity.picture, activity.commentCount);
    ++localPageNumber_;
    temporaryLocalPageNumber_ = localPageNumber_;

    RowChanges changes;
    if (localRow_ == 0 || std::size_t(localRow_) > takePartAry_.size()) {
        temporaryTakePartAry_ = takePartAry_;
        changes.reloadsTable = true;
    } else {
        for (std::size_t index = std::size_t(localRow_); index < takePartAry_.size(); ++index) {
            changes.insertedRows.push_back(static_cast<int>(temporaryTakePartAry_.size()));
            temporaryTakePartAry_.push_back(takePartAry_[index]);
        }
    }
    localRow_ = static_cast<int>(temporaryTakePartAry_.size());
    return changes;
}

bool TakePartList::replyRefused(int generation)
{
    if (generation != generation_)
        return false;
    timeouts_.reset();
    return true;
}

std::optional<TakePartList::AfterTimeout> TakePartList::timedOut(int generation)
{
    if (generation != generation_)
        return std::nullopt;
    return timeouts_.shouldRetryAfterTimeout() ? AfterTimeout::SendAgain : AfterTimeout::GiveUp;
}
