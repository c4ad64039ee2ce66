#include "store/ReadConnections.h"

namespace service {

ReadConnections::Reader::Reader(const std::string& path, int busyTimeoutMilliseconds)
    : connection(path, SQLite::OPEN_READONLY | SQLite::OPEN_FULLMUTEX, busyTimeoutMilliseconds)
{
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
