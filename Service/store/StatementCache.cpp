#include "store/StatementCache.h"

#include <mutex>
#include <shared_mutex>

namespace service {

namespace {

struct Registry {
    std::shared_mutex mutex;
    std::unordered_map<const sqlite3*, StatementCache*> caches;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

}

StatementCache::StatementCache(SQLite::Database& connection)
    : m_connection(connection)
{
    auto& known = registry();
    std::unique_lock lock(known.mutex);
    known.caches[connection.getHandle()] = this;
}

StatementCache::~StatementCache()
{
    auto& known = registry();
    std::unique_lock lock(known.mutex);
    known.caches.erase(m_connection.getHandle());
}

StatementCache* StatementCache::of(const SQLite::Database& connection)
{
    auto& known = registry();
    std::shared_lock lock(known.mutex);
    auto found = known.caches.find(connection.getHandle());
    return found == known.caches.end() ? nullptr : found->second;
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
