/*
 * Feeds log pages into a PagedList keyed by entry id. It refuses an empty page from a log that is
 * not empty, and it notes a wholly empty log for the placeholder.
 */
#include "MyAccount/UserLogList.h"

namespace {

std::optional<long long> entryId(const kit::Value& entry)
{
    // An id of 0 or below gives no key.
    const int id = entry["Id"].intValue();
    if (id <= 0)
        return std::nullopt;
    return id;
}

}

UserLogList::UserLogList()
    : pages_(entryId)
{
}

std::optional<kit::RowChanges> UserLogList::applyPage(const Ticket& ticket, const MyCenterUI::LogPage& reply)
{
    if (reply.entries.empty() && reply.totalCount != 0) {
        // The ticket is marked failed instead of being applied, so this reply changes no rows.
        pages_.failed(ticket);
        return std::nullopt;
    }
    auto changes =
        pages_.apply(ticket, {.items = reply.entries, .maxPage = reply.maxPage, .currentPage = reply.currentPage});
    if (changes && reply.totalCount == 0)
        emptyLog_ = true;
    return changes;
}

kit::Value UserLogList::entryAtRow(int row) const
{
    const kit::Value* entry = pages_.at(row);
    return entry ? *entry : kit::Value::dictionary();
}
