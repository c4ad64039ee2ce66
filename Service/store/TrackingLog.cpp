/*
 * Records and counts tracking hits per task and kind. Each kind is stored by the name that nameOf
 * gives and kindNamed reads back. record() refuses unknown tasks, prunes old hits, then inserts a
 * row. hits() reads tracking_counts, not the rows, so the count does not depend on pruning.
 */
#include "store/TrackingLog.h"

#include "store/AnonymousReports.h"
#include "store/PreparedStatement.h"

namespace service {

namespace {

const char* nameOf(TrackingKind kind)
{
    // Any kind other than Jump is written as "verify".
    return kind == TrackingKind::Jump ? "jump" : "verify";
}

}

std::optional<TrackingKind> TrackingLog::kindNamed(std::string_view name)
{
    if (name == "jump")
        return TrackingKind::Jump;
    if (name == "verify")
        return TrackingKind::Verify;
    // Only the exact names match, so "Jump" or "" give nullopt.
    return std::nullopt;
}

bool TrackingLog::isTracked(SQLite::Database& connection, std::int64_t taskId)
{
    PreparedStatement task(connection, "SELECT 1 FROM tasks WHERE id = ?");
    task->bind(1, taskId);
    return task->executeStep();
}

bool TrackingLog::record(
    SQLite::Database& connection, TrackingKind kind, std::int64_t taskId, std::int64_t now, std::int64_t keptSince)
{
    // The check comes first, so an unknown task neither prunes nor inserts anything.
    if (!isTracked(connection, taskId))
        return false;
    AnonymousReports::prune(connection, ReportTable::TrackingHits, keptSince);
    PreparedStatement insert(connection, "INSERT INTO tracking_hits (kind, task_id, created_at) VALUES (?, ?, ?)");
    insert->bind(1, nameOf(kind));
    insert->bind(2, taskId);
    insert->bind(3, now);
    insert->exec();
    return true;
}

std::int64_t TrackingLog::hits(SQLite::Database& connection, TrackingKind kind, std::int64_t taskId)
{
    PreparedStatement count(connection, "SELECT hits FROM tracking_counts WHERE task_id = ? AND kind = ?");
    count->bind(1, taskId);
    count->bind(2, nameOf(kind));
    // A task with no row for this kind counts 0.
    return count->executeStep() ? count->getColumn(0).getInt64() : 0;
}

}
