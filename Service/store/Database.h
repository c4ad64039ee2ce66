#pragma once

// The service's SQLite database: one connection, guarded by a mutex so that
// the server's worker threads take turns, in WAL mode with a busy timeout so
// that an operator's command in another process waits instead of failing.
// Opening it brings the schema up to date (see Schema). Every write runs in
// one IMMEDIATE transaction that commits when the function returns and rolls
// back when it throws, so a write is whole or absent.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

namespace service {

class Database {
public:
    static constexpr int kBusyTimeoutMilliseconds = 10000;

    // Opens or creates the file and migrates it. Throws SQLite::Exception
    // when the file cannot be opened or is not a database of ours.
    static std::shared_ptr<Database> open(const std::string& path);

    explicit Database(const std::string& path);

    // The schema version the file had before open() migrated it; 0 for a new file.
    int versionAtOpen() const { return m_versionAtOpen; }
    int schemaVersion();

    template<typename Function>
    auto write(Function&& function)
    {
        std::lock_guard lock(m_mutex);
        SQLite::Transaction transaction(m_connection, SQLite::TransactionBehavior::IMMEDIATE);
        if constexpr (std::is_void_v<std::invoke_result_t<Function, SQLite::Database&>>) {
            function(m_connection);
            transaction.commit();
        } else {
            auto result = function(m_connection);
            transaction.commit();
            return result;
        }
    }

    template<typename Function>
    auto read(Function&& function)
    {
        std::lock_guard lock(m_mutex);
        return function(m_connection);
    }

private:
    std::mutex m_mutex;
    SQLite::Database m_connection;
    int m_versionAtOpen = 0;
};

}
