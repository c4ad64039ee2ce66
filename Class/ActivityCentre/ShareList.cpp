#include "ActivityCentre/ShareList.h"

#include <string>

void ShareList::restart()
{
    page_ = kFirstPage;
    localRow_ = 0;
}

ShareList::PageChange ShareList::applyPage(const ActivityUI::SharePage& page)
{
    maxPage_ = page.maxPage;
    if (page.shares.empty())
        return {};
    if (page_ == kFirstPage)
        entries_ = page.shares;
    else
        entries_.insert(entries_.end(), page.shares.begin(), page.shares.end());

    PageChange change;
    if (shownRows_ == 0 || localRow_ == 0) {
        change = {RowChange::Reload, 0};
    } else {
        change = {RowChange::InsertAtEnd, shownRows_};
    }
    shownRows_ = static_cast<int>(entries_.size());
    ++page_;
    temporaryLocalPageNumner_ = page_;
    localRow_ = shownRows_;
    return change;
}

void ShareList::setPraiseCount(int row, int count)
{
    if (hasRow(row))
        entries_[static_cast<std::size_t>(row)].set("PraiseNum", std::to_string(count));
}

void ShareList::markPraised(const kit::Value& entryId)
{
    for (auto& entry : entries_) {
        if (entry["ShareId"] == entryId)
            entry.set("IsPra", "1");
    }
}
