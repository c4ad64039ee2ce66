#include "store/Database.h"

#include "store/Schema.h"

namespace service {

namespace {

bool isInMemory(const std::string& path)
{
    return path.empty() || path == ":memory:" || path.starts_with("file::memory:");
}

}

std::shared_ptr<Database> Database::open(const std::string& path)
{
    return std::make_shared<Database>(path);
}

Database::Database(const std::string& path)
    : m_connection(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_FULLMUTEX, kBusyTimeoutMilliseconds)
{
    m_connection.exec("PRAGMA journal_mode = WAL");
    m_connection.exec("PRAGMA foreign_keys = ON");
    m_connection.exec("PRAGMA synchronous = NORMAL");
    m_versionAtOpen = Schema::version(m_connection);
    Schema::migrate(m_connection);
    if (!isInMemory(path))
        m_readers = std::make_unique<ReadConnections>(path, kReadConnections, kBusyTimeoutMilliseconds);
}

int Database::schemaVersion()
{
    std::lock_guard lock(m_mutex);
    return Schema::version(m_connection);
}

}
