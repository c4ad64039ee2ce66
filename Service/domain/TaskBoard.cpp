/*
 * Counts, pages and writes the hall's task list. taskCount uses the same filter as the task list
 * UserTask reads (active tasks of kind 'app' or 'screenshot'), so the page count agrees with what
 * writePage can return.
 */
#include "domain/TaskBoard.h"

#include "domain/Paging.h"
#include "store/PreparedStatement.h"

namespace service {

std::int64_t TaskBoard::taskCount(SQLite::Database& connection)
{
    PreparedStatement count(connection, "SELECT COUNT(*) FROM tasks WHERE active = 1 AND kind IN ('app', 'screenshot')");
    count->executeStep();
    return count->getColumn(0).getInt64();
}

std::int64_t TaskBoard::pageCount(std::int64_t taskCount)
{
    // Ceiling division with a floor of one page: 0 or 10 tasks give 1 page, 11 give 2, and 25 give
    // 3.
    return taskCount <= kTasksPerPage ? 1 : (taskCount + kTasksPerPage - 1) / kTasksPerPage;
}

void TaskBoard::writePage(JsonWriter& writer, SQLite::Database& connection, std::int64_t userId, std::int64_t page,
    CalendarDay today, std::optional<std::int64_t> utcOffsetSeconds, const SiteAddress& site)
{
    writer.beginArray();
    for (const auto& task :
        UserTask::loadPage(connection, userId, Paging::offsetOf(page, kTasksPerPage), kTasksPerPage, today, utcOffsetSeconds))
        task.writeReply(writer, site);
    writer.endArray();
}

}
