#include "store/ReadConnections.h"

#include "store/PreparedStatement.h"

#include <SQLiteCpp/Exception.h>

namespace service {

// A reader is used by one thread at a time (its mutex), so SQLite need not
// lock the connection again at every call.
ReadConnections::Reader::Reader(const std::string& path, int busyTimeoutMilliseconds)
    : connection(path, SQLite::OPEN_READONLY | SQLite::OPEN_NOMUTEX, busyTimeoutMilliseconds)
{
}

ReadConnections::Snapshot::Snapshot(SQLite::Database& connection)
    : m_connection(connection)
{
    PreparedStatement(m_connection, "BEGIN DEFERRED")->exec();
}

ReadConnections::Snapshot::~Snapshot()
{
    if (m_ended)
        return;
    // A read has nothing to undo; the rollback only ends the transaction, and
    // its failure must not hide the exception that brought us here.
    try {
        PreparedStatement rollback(m_connection, "ROLLBACK");
        rollback->tryExecuteStep();
    } catch (const SQLite::Exception&) {
    }
}

void ReadConnections::Snapshot::end()
{
    PreparedStatement(m_connection, "COMMIT")->exec();
    m_ended = true;
}

ReadConnections::ReadConnections(const std::string& path, std::size_t count, int busyTimeoutMilliseconds)
{
    for (std::size_t index = 0; index < count; ++index)
        m_readers.push_back(std::make_unique<Reader>(path, busyTimeoutMilliseconds));
}

ReadConnections::Reader& ReadConnections::take()
{
    auto start = m_next.fetch_add(1, std::memory_order_relaxed);
    for (std::size_t offset = 0; offset < m_readers.size(); ++offset) {
        auto& reader = *m_readers[(start + offset) % m_readers.size()];
        if (reader.mutex.try_lock())
            return reader;
    }
    auto& reader = *m_readers[start % m_readers.size()];
    reader.mutex.lock();
    return reader;
}

}
