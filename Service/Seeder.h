#pragma once

// Fills a new database with a data set described in a JSON file of
// Service/seed/ (users with their beans, tasks with steps, offer walls,
// prizes, the prices of the exchange forms, orders, posts with replies,
// messages, settings and the games' chances, the show-off board and the
// daily activities, whose pictures come from the demo pictures). It seeds a
// database once: the setting "seeded_with" remembers that it happened, so a
// restart never seeds again over users' data. Beans enter through the bean ledger, so seeded
// balances have their log. The whole set goes in one transaction; a bad file
// leaves the database as it was.

#include "store/Database.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace service {

enum class SeedKind { Demo, Empty };

class Seeder {
public:
    static constexpr const char* kDemoFileName = "demo.json";

    // The folder the build recorded for the seed files.
    static std::filesystem::path defaultDirectory();

    // Seeds unless the database has been seeded before; returns whether it seeded.
    // Throws std::runtime_error for an unreadable or inconsistent seed file.
    static bool seedOnce(Database& database, SeedKind kind, const std::filesystem::path& directory, std::int64_t now);
};

}
