#pragma once

// A few read-only connections to the service's database, so requests that
// only read (every request resolves its session first) run side by side
// instead of queueing behind one another and behind a write. In WAL mode a
// reader sees every transaction committed before its statement began and
// never blocks the writer; each call reads in one transaction, so all its
// statements see the same snapshot. A caller takes a free connection, or
// waits for one when all are busy; each connection is used by one thread at
// a time, and nothing else is shared between the readers: no lock of all of
// them is taken on the way (the transaction's own statements are compiled
// once per connection too).

#include "store/StatementCache.h"

#include <SQLiteCpp/Database.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace service {

class ReadConnections {
public:
    ReadConnections(const std::string& path, std::size_t count, int busyTimeoutMilliseconds);

    std::size_t size() const { return m_readers.size(); }

    template<typename Function>
    auto with(Function&& function)
    {
        Reader& reader = take();
        std::lock_guard lock(reader.mutex, std::adopt_lock);
        StatementCache::Lease lease(reader.statements);
        Snapshot snapshot(reader.connection);
        if constexpr (std::is_void_v<std::invoke_result_t<Function, SQLite::Database&>>) {
            function(reader.connection);
            snapshot.end();
        } else {
            auto result = function(reader.connection);
            snapshot.end();
            return result;
        }
    }

private:
    struct Reader {
        Reader(const std::string& path, int busyTimeoutMilliseconds);
        std::mutex mutex;
        SQLite::Database connection;
        StatementCache statements { connection };
    };

    // One read transaction on a connection whose cache the thread leases:
    // begun when made, ended by end(), rolled back when left by an exception.
    class Snapshot {
    public:
        explicit Snapshot(SQLite::Database& connection);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

        void end();

    private:
        SQLite::Database& m_connection;
        bool m_ended = false;
    };

    // A reader whose mutex the caller now holds.
    Reader& take();

    std::vector<std::unique_ptr<Reader>> m_readers;
    std::atomic<std::size_t> m_next = 0;
};

}
