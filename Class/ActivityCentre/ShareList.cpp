/*
 * Holds share entries in a PagedList keyed by entryId, and edits the praise fields of entries it
 * already holds, found by row or by "ShareId".
 */
#include "ActivityCentre/ShareList.h"

#include <string>

namespace {

// A missing or null "ShareId" gives an entry no key.
std::optional<long long> entryId(const kit::Value& entry)
{
    const kit::Value& id = entry["ShareId"];
    if (id.isNothing() || id.isNull())
        return std::nullopt;
    return id.intValue();
}

}

ShareList::ShareList()
    : pages_(entryId)
{
}

std::optional<kit::RowChanges> ShareList::applyPage(const Ticket& ticket, const ActivityUI::SharePage& page)
{
    // An empty page only ends its request: an empty change when the ticket was current, nothing
    // otherwise.
    if (page.shares.empty()) {
        if (pages_.failed(ticket))
            return kit::RowChanges{};
        return std::nullopt;
    }
    return pages_.apply(ticket, {.items = page.shares, .maxPage = page.maxPage});
}

void ShareList::setPraiseCount(int row, int count)
{
    if (kit::Value* entry = pages_.at(row))
        entry->set("PraiseNum", std::to_string(count));
}

void ShareList::markPraised(const kit::Value& entryId)
{
    if (const auto index = pages_.indexOf(entryId.intValue()))
        pages_.at(*index)->set("IsPra", "1");
}

std::optional<kit::RowChanges> ShareList::takeBackPraise(const kit::Value& entryId, const kit::Value& count)
{
    const auto index = pages_.indexOf(entryId.intValue());
    if (!index)
        return std::nullopt;
    kit::Value& entry = *pages_.at(*index);
    // A praise the service has confirmed is never taken back.
    if (entry["IsPra"].intValue() == 1)
        return std::nullopt;
    entry.set("PraiseNum", count);
    // The entries all sit in section 0, so the row is the entry's index.
    return kit::RowChanges{.reloads = {kit::IndexPath::indexPathForRowInSection(*index, 0)}};
}
