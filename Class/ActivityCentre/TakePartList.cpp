/*
 * Turns each page of activities into TakePart rows; the paged list, keyed by takePart_id, judges
 * the ticket and returns the row changes, or nothing.
 */
#include "ActivityCentre/TakePartList.h"

TakePartList::TakePartList()
    : pages_([](const TakePart& activity) -> std::optional<long long> { return activity.takePart_id(); })
{
}

std::optional<kit::RowChanges> TakePartList::applyPage(const Ticket& ticket, const ActivityUI::ActivityListPage& page)
{
    std::vector<TakePart> activities;
    for (const auto& activity : page.activities)
        activities.emplace_back(activity.id, activity.title, activity.picture, activity.commentCount);
    return pages_.apply(ticket, {.items = std::move(activities), .maxPage = page.maxPage});
}
