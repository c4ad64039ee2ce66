#include "store/Database.h"

#include "store/Schema.h"

#include <sqlite3.h>

#include <mutex>

namespace service {

namespace {

bool isInMemory(const std::string& path)
{
    return path.empty() || path == ":memory:" || path.starts_with("file::memory:");
}

// Only possible before SQLite's first use in the process; later (a program
// that opened another database first) SQLite's defaults simply stay.
// - No count of the memory SQLite holds: it takes one lock of the whole
//   process at every allocation, so reads on different connections would
//   take turns.
// - No page cache allocated in bulk when a cache opens: every temporary
//   table of a query (a sorted or materialised subquery) has a cache of its
//   own, and a bulk allocation of some 80 KiB each time, given back at once,
//   makes the allocator return memory to the system and map it again for
//   every query, which stalls every thread of the process.
void configureSqliteOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
    });
}

}

std::shared_ptr<Database> Database::open(const std::string& path, std::size_t readConnections)
{
    configureSqliteOnce();
    return std::make_shared<Database>(path, readConnections);
}

Database::Database(const std::string& path, std::size_t readConnections)
    : m_connection(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX, kBusyTimeoutMilliseconds)
{
    m_connection.exec("PRAGMA journal_mode = WAL");
    m_connection.exec("PRAGMA foreign_keys = ON");
    m_connection.exec("PRAGMA synchronous = NORMAL");
    m_versionAtOpen = Schema::version(m_connection);
    Schema::migrate(m_connection);
    if (!isInMemory(path))
        m_readers = std::make_unique<ReadConnections>(path, readConnections, kBusyTimeoutMilliseconds);
}

int Database::schemaVersion()
{
    std::lock_guard lock(m_mutex);
    return Schema::version(m_connection);
}

}
