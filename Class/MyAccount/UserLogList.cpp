#include "MyAccount/UserLogList.h"

void UserLogList::restart()
{
    page_ = kFirstPage;
    currentPage_ = 0;
    maxPage_ = 0;
}

UserLogList::PageChange UserLogList::applyPage(const MyCenterUI::LogPage& reply)
{
    currentPage_ = reply.currentPage;
    maxPage_ = reply.maxPage;
    if (reply.totalCount == 0) {
        if (showsPlaceholder() || !entries_.empty())
            return {};
        placeholder_ = true;
        return {.change = Change::ShowPlaceholder};
    }
    if (reply.entries.empty() || currentPage_ != page_)
        return {};
    page_ = currentPage_ + 1;
    const int firstRow = rowCount();
    entries_.insert(entries_.end(), reply.entries.begin(), reply.entries.end());
    if (firstRow == 0)
        return {.change = Change::Reload};
    return {.change = Change::InsertRows, .firstRow = firstRow, .rowCount = static_cast<int>(reply.entries.size())};
}

kit::Value UserLogList::entryAtRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return kit::Value::dictionary();
    return entries_[static_cast<std::size_t>(row)];
}
