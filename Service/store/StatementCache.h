#pragma once

// The compiled statements of one connection, kept for as long as the
// connection lives, so that a statement run again is reset and bound afresh
// instead of being compiled again: compiling is most of the cost of the small
// queries a request makes. A cache makes itself known under its connection
// while it lives, so that PreparedStatement finds it from the connection
// alone; connections without a cache (an operator's one-off command, a test's
// own connection) simply compile every statement.
//
// A statement is lent to one user at a time. Its connection is used by one
// thread at a time (see Database), so a lent statement needs no lock; the
// registry of caches has one of its own.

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
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The cache of `connection`, or null when it has none.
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
