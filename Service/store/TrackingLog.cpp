#include "store/TrackingLog.h"

#include <SQLiteCpp/Statement.h>

namespace service {

namespace {

const char* nameOf(TrackingKind kind)
{
    return kind == TrackingKind::Jump ? "jump" : "verify";
}

}

std::optional<TrackingKind> TrackingLog::kindNamed(std::string_view name)
{
    if (name == "jump")
        return TrackingKind::Jump;
    if (name == "verify")
        return TrackingKind::Verify;
    return std::nullopt;
}

bool TrackingLog::isTracked(SQLite::Database& connection, std::int64_t taskId)
{
    SQLite::Statement task(connection, "SELECT 1 FROM tasks WHERE id = ?");
    task.bind(1, taskId);
    return task.executeStep();
}

bool TrackingLog::record(SQLite::Database& connection, TrackingKind kind, std::int64_t taskId, std::int64_t now)
{
    if (!isTracked(connection, taskId))
        return false;
    SQLite::Statement insert(connection, "INSERT INTO tracking_hits (kind, task_id, created_at) VALUES (?, ?, ?)");
    insert.bind(1, nameOf(kind));
    insert.bind(2, taskId);
    insert.bind(3, now);
    insert.exec();
    return true;
}

std::int64_t TrackingLog::hits(SQLite::Database& connection, TrackingKind kind, std::int64_t taskId)
{
    SQLite::Statement count(connection, "SELECT COUNT(*) FROM tracking_hits WHERE kind = ? AND task_id = ?");
    count.bind(1, nameOf(kind));
    count.bind(2, taskId);
    count.executeStep();
    return count.getColumn(0).getInt64();
}

}
