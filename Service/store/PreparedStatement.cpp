/*
 * Borrows the cached statement for `sql` and gives it back on destruction; without a cache, or
 * when the borrow yields nothing, it prepares and owns its own.
 */
#include "store/PreparedStatement.h"

#include "store/StatementCache.h"

#include <string>

namespace service {

PreparedStatement::PreparedStatement(SQLite::Database& connection, std::string_view sql)
    : m_cache(StatementCache::of(connection))
{
    if (m_cache)
        m_statement = m_cache->borrow(sql);
    if (!m_statement) {
        // A cleared cache keeps the destructor from handing an owned statement to the cache.
        m_cache = nullptr;
        m_own.emplace(connection, std::string(sql));
        m_statement = &*m_own;
    }
}

PreparedStatement::~PreparedStatement()
{
    if (m_cache)
        m_cache->giveBack(*m_statement);
}

}
