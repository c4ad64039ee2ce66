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
// that opened another database first) the count simply stays on.
void stopCountingMemory()
{
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}

std::shared_ptr<Database> Database::open(const std::string& path, std::size_t readConnections)
{
    stopCountingMemory();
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
