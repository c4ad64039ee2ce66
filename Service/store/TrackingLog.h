#pragma once

// The hits on the tracking addresses of the tasks. The client calls a
// task's two addresses when the user installs it: "jump" (the user went to
// the store) and "verify" (the device is to be matched with the install).
// An ad network would count them; the service keeps one row a hit so that
// the operator can, and the count of each task's hits as they arrive, which
// stays when old rows are pruned (see AnonymousReports). Runs on a
// connection the caller holds.

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace service {

enum class TrackingKind { Jump, Verify };

class TrackingLog {
public:
    static std::optional<TrackingKind> kindNamed(std::string_view name);

    // Whether the task has tracking addresses here (it is a known task).
    static bool isTracked(SQLite::Database& connection, std::int64_t taskId);
    // Records a hit on a listed task's address, pruning a few hits from
    // before `keptSince`; false (and nothing recorded) when the task is
    // unknown.
    static bool record(
        SQLite::Database& connection, TrackingKind kind, std::int64_t taskId, std::int64_t now, std::int64_t keptSince);
    static std::int64_t hits(SQLite::Database& connection, TrackingKind kind, std::int64_t taskId);
};

}
