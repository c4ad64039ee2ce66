/*
 * Reads GetApps1 replies into pages of built tasks, then files each page through a PagedList keyed
 * by app id and answers the tasks it newly shows. readPage() keeps no state and only builds the
 * tasks; applyPage() is the stateful step that records "AppOpen" and asks the paged list whether
 * the page is taken.
 */
#include "TaskHall/TaskHallPages.h"

#include "TaskHall/GameGroup.h"

namespace {

// A missing group, or an app id of 0 or less, gives the task no key.
std::optional<long long> keyOfTask(const std::shared_ptr<GameGroup>& group)
{
    if (!group || group->appId() <= 0)
        return std::nullopt;
    return group->appId();
}

}

TaskHallPages::TaskHallPages()
    : pages_(keyOfTask)
{
}

std::optional<TaskHallPages::Page> TaskHallPages::readPage(const ServiceReply& reply)
{
    auto apps = QuenmoorUI::readGetApps1(reply);
    if (!apps)
        return std::nullopt;
    auto groups = reinitAppAryObjects(apps->apps);
    return Page{.reply = std::move(*apps), .groups = std::move(groups)};
}

TaskHallPages::Groups TaskHallPages::reinitAppAryObjects(const kit::Value& apps)
{
    Groups groups;
    for (std::size_t index = 0; index < apps.size(); ++index) {
        const kit::Value app = apps[index];
        auto group = GameGroup::initGameAllInfor(app, false, app["MissionState"].intValue());
        group->appendSteps(app["Tasks"]);
        groups.push_back(std::move(group));
    }
    return groups;
}

std::optional<TaskHallPages::Taken> TaskHallPages::applyPage(const Ticket& ticket, const Page& page)
{
    // This is set before the paged list decides, so a reply that is then dropped still changes
    // appOpenState().
    appOpenState_ = page.reply.appOpen;
    const auto changes = pages_.apply(ticket, {.items = page.groups,
                                               .maxPage = page.reply.maxPage,
                                               .currentPage = page.reply.currentPage});
    // The paged list rejected the reply, so nothing is taken.
    if (!changes)
        return std::nullopt;
    Taken taken{.groups = {}, .page = ticket.page};
    for (const kit::IndexPath& inserted : changes->insertions) {
        // Insertions are rows of the paged list's items; a row with no item there is skipped.
        if (const auto* group = pages_.at(inserted.row()))
            taken.groups.push_back(*group);
    }
    // When the paged list asks for a reload, the taken tasks become every item it holds instead of
    // only the inserted ones.
    if (changes->reloadsTable)
        taken.groups = pages_.items();
    return taken;
}
