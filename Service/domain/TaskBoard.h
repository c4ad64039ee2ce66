#pragma once

// The task hall's list of app tasks, in pages of a fixed size, in the
// operator's order (sort order, then id), each task as the asking user
// stands with it (see UserTask). Runs on a connection the caller holds.

#include "base/JsonWriter.h"
#include "domain/UserTask.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>

namespace service {

class TaskBoard {
public:
    static constexpr std::int64_t kTasksPerPage = 10;

    static std::int64_t taskCount(SQLite::Database& connection);
    // At least 1: an empty list still has its (empty) first page.
    static std::int64_t pageCount(std::int64_t taskCount);

    // Writes the tasks of page `page` (from 1) as the list of the reply.
    static void writePage(JsonWriter& writer, SQLite::Database& connection, std::int64_t userId, std::int64_t page,
        CalendarDay today, std::optional<std::int64_t> utcOffsetSeconds, const SiteAddress& site);
};

}
