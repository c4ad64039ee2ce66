#pragma once

// The database schema as a list of migrations kept in code. The file's
// PRAGMA user_version is the number of migrations applied; migrate() applies
// the missing ones in order, each in its own transaction, so a file is never
// left half migrated. A file of a newer version than this program knows is
// refused rather than written to.

#include <SQLiteCpp/Database.h>

namespace service {

class Schema {
public:
    static int latestVersion();
    static int version(SQLite::Database& connection);
    // Throws std::runtime_error for a file newer than latestVersion().
    static void migrate(SQLite::Database& connection);
    // Applies the missing migrations up to `targetVersion` only, as an older
    // program would have left the file.
    static void migrateTo(SQLite::Database& connection, int targetVersion);
};

}
