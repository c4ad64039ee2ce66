#pragma once

// The compiled statements of one connection, kept for as long as the
// connection lives, so that a statement run again is reset and bound afresh
// instead of being compiled again: compiling is most of the cost of the small
// queries a request makes. While a thread holds the connection (see
// Database), a Lease makes the cache known to that thread, so that
// PreparedStatement finds it from the connection alone, without a lock that
// all threads share; a connection without a leased cache (an operator's
// one-off command, a test's own connection) simply compiles every statement.
//
// A statement is lent to one user at a time. Its connection is used by one
// thread at a time, so a lent statement needs no lock.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace service {

class StatementCache {
public:
    explicit StatementCache(SQLite::Database& connection);
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // Makes the cache the one of its connection for the calling thread while
    // it lives; the thread must hold the connection all that time. Leases
    // nest (a write inside a read), each giving back the one before it.
    class Lease {
    public:
        explicit Lease(StatementCache& cache);
        ~Lease();
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;

    private:
        StatementCache* m_previous;
    };

    // The cache the calling thread leases for `connection`, or null when it leases none.
    static StatementCache* of(const SQLite::Database& connection);

    // The statement of `sql`, ready to bind, or null when it is lent out
    // already (a statement run inside the loop of the same statement).
    SQLite::Statement* borrow(std::string_view sql);
    // Resets the statement and clears its bindings, so that it holds no
    // snapshot of the database while it waits.
    void giveBack(SQLite::Statement& statement);

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::unique_ptr<SQLite::Statement> statement;
        bool lent = false;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
    };

    SQLite::Database& m_connection;
    std::unordered_map<std::string, Entry, TextHash, std::equal_to<>> m_entries;
    std::unordered_map<const SQLite::Statement*, Entry*> m_lent;
};

}
