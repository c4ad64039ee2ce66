#include "store/StatementCache.h"

namespace service {

namespace {

// The cache of the connection the thread holds, if any.
thread_local StatementCache* t_leased = nullptr;

}

StatementCache::StatementCache(SQLite::Database& connection)
    : m_connection(connection)
{
}

StatementCache::Lease::Lease(StatementCache& cache)
    : m_previous(t_leased)
{
    t_leased = &cache;
}

StatementCache::Lease::~Lease()
{
    t_leased = m_previous;
}

StatementCache* StatementCache::of(const SQLite::Database& connection)
{
    return t_leased && &t_leased->m_connection == &connection ? t_leased : nullptr;
}

SQLite::Statement* StatementCache::borrow(std::string_view sql)
{
    auto found = m_entries.find(sql);
    if (found == m_entries.end()) {
        auto statement = std::make_unique<SQLite::Statement>(m_connection, std::string(sql));
        found = m_entries.emplace(std::string(sql), Entry { std::move(statement), false }).first;
    }
    auto& entry = found->second;
    if (entry.lent)
        return nullptr;
    entry.lent = true;
    m_lent[entry.statement.get()] = &entry;
    return entry.statement.get();
}

void StatementCache::giveBack(SQLite::Statement& statement)
{
    auto found = m_lent.find(&statement);
    if (found == m_lent.end())
        return;
    // The result is the error of the last step, if any; the statement is
    // ready to run again either way.
    statement.tryReset();
    statement.clearBindings();
    found->second->lent = false;
    m_lent.erase(found);
}

}
