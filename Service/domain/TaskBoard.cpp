#include "domain/TaskBoard.h"

#include "store/PreparedStatement.h"

#include <vector>

namespace service {

std::int64_t TaskBoard::taskCount(SQLite::Database& connection)
{
    PreparedStatement count(connection, "SELECT COUNT(*) FROM tasks WHERE active = 1 AND kind IN ('app', 'screenshot')");
    count->executeStep();
    return count->getColumn(0).getInt64();
}

std::int64_t TaskBoard::pageCount(std::int64_t taskCount)
{
    return taskCount <= kTasksPerPage ? 1 : (taskCount + kTasksPerPage - 1) / kTasksPerPage;
}

nlohmann::json TaskBoard::page(SQLite::Database& connection, std::int64_t userId, std::int64_t page, CalendarDay today,
    std::optional<std::int64_t> utcOffsetSeconds, const SiteAddress& site)
{
    PreparedStatement query(connection,
        "SELECT id FROM tasks WHERE active = 1 AND kind IN ('app', 'screenshot') ORDER BY sort_order, id LIMIT ? OFFSET ?");
    query->bind(1, kTasksPerPage);
    query->bind(2, (page - 1) * kTasksPerPage);
    std::vector<std::int64_t> ids;
    while (query->executeStep())
        ids.push_back(query->getColumn(0).getInt64());

    auto apps = nlohmann::json::array();
    for (auto id : ids) {
        if (auto task = UserTask::load(connection, userId, id, today, utcOffsetSeconds))
            apps.push_back(task->toReply(site));
    }
    return apps;
}

}
