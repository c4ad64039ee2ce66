#pragma once

// The service's SQLite database in WAL mode: one connection for writes,
// guarded by a mutex so that writers take turns, and a few read-only
// connections (ReadConnections) so that reads run side by side and never
// wait for a write. A busy timeout makes an operator's command in another
// process wait instead of failing. A database in memory has no readers of
// its own: its reads take turns with the writes on the one connection.
// Opening it brings the schema up to date (see Schema). Every write runs in
// one IMMEDIATE transaction that commits when the function returns and rolls
// back when it throws, so a write is whole or absent. Each connection keeps
// its compiled statements (StatementCache) for the statements of the hot
// paths, which take them through PreparedStatement.

#include "store/ReadConnections.h"
#include "store/StatementCache.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <memory>
#include <cstddef>
#include <mutex>
#include <string>
#include <type_traits>

namespace service {

class Database {
public:
    static constexpr int kBusyTimeoutMilliseconds = 10000;
    static constexpr std::size_t kDefaultReadConnections = 8;

    // Opens or creates the file and migrates it, with `readConnections`
    // readers beside the writer. Throws SQLite::Exception when the file
    // cannot be opened or is not a database of ours.
    static std::shared_ptr<Database> open(const std::string& path, std::size_t readConnections = kDefaultReadConnections);

    Database(const std::string& path, std::size_t readConnections);

    // The schema version the file had before open() migrated it; 0 for a new file.
    int versionAtOpen() const { return m_versionAtOpen; }
    int schemaVersion();

    template<typename Function>
    auto write(Function&& function)
    {
        std::lock_guard lock(m_mutex);
        StatementCache::Lease lease(m_statements);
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

    // Reads see every write that returned before they began. A read must not
    // write: its connection is read-only.
    template<typename Function>
    auto read(Function&& function)
    {
        if (m_readers)
            return m_readers->with(std::forward<Function>(function));
        std::lock_guard lock(m_mutex);
        StatementCache::Lease lease(m_statements);
        return function(m_connection);
    }

private:
    std::mutex m_mutex;
    SQLite::Database m_connection;
    StatementCache m_statements { m_connection };
    int m_versionAtOpen = 0;
    std::unique_ptr<ReadConnections> m_readers;
};

}
