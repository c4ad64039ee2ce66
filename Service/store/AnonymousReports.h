#pragma once

// The reports anyone may send without a session: the offer walls' clicks,
// the tracking hits (see TrackingLog) and the push openings, one row each.
// Their counts are kept as the rows arrive (by the schema's triggers), so a
// count is one index step however many rows there are; rows older than the
// time they are kept are pruned a few with each new report, oldest first,
// and the counts stay. Runs on a connection the caller holds, inside its
// write.

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>

namespace service {

enum class ReportTable { WallClicks, TrackingHits, PushOpens };

struct PushOpening {
    std::optional<std::int64_t> userId;
    std::string act;
    std::int64_t number = 1;
    std::string operate;
};

class AnonymousReports {
public:
    // At most this many old rows go with each new report: more than one,
    // so that rows kept from before shrink while reports keep coming.
    static constexpr std::int64_t kMostPrunedPerReport = 8;

    // Records a click on the wall of that statistics name and gives the
    // wall's clicks, this one included; rows before `keptSince` are pruned.
    static std::int64_t recordWallClick(SQLite::Database& connection, std::optional<std::int64_t> userId,
        const std::string& name, std::int64_t now, std::int64_t keptSince);
    static void recordPushOpening(
        SQLite::Database& connection, const PushOpening& opening, std::int64_t now, std::int64_t keptSince);
    static std::int64_t wallClicks(SQLite::Database& connection, const std::string& name);
    // Deletes a few of the table's rows written before `keptSince`.
    static void prune(SQLite::Database& connection, ReportTable table, std::int64_t keptSince);
};

}
