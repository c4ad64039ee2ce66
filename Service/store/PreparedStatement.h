#pragma once

// A statement taken from its connection's StatementCache for one use, and
// given back (reset, bindings cleared) when it goes out of scope; where the
// connection has no cache, or the cached statement is in use further up the
// stack, it is a statement of its own. Used like a SQLite::Statement through
// `->`, on a connection the caller holds.

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <optional>
#include <string_view>

namespace service {

class StatementCache;

class PreparedStatement {
public:
    PreparedStatement(SQLite::Database& connection, std::string_view sql);
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    SQLite::Statement* operator->() { return m_statement; }
    SQLite::Statement& operator*() { return *m_statement; }

private:
    StatementCache* m_cache = nullptr;
    std::optional<SQLite::Statement> m_own;
    SQLite::Statement* m_statement = nullptr;
};

}
