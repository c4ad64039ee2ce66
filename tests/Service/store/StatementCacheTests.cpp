// Each connection keeps its compiled statements: a statement run again is
// the same one, given back reset with its bindings cleared; one run inside
// its own loop gets a statement of its own; a connection without a cache
// compiles each time.

#include "store/StatementCache.h"

#include "store/Database.h"
#include "store/PreparedStatement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using service::PreparedStatement;
using service::StatementCache;

// One parameter, with the rows ordered so that the results compare as vectors.
constexpr const char* kSelectValue = "SELECT value FROM numbers WHERE id >= ? ORDER BY id";

// Binds the lowest id and collects the values. On a connection with a cache, the statement comes
// from it and is given back when query leaves scope.
std::vector<int> valuesFrom(SQLite::Database& connection, int first)
{
    PreparedStatement query(connection, kSelectValue);
    query->bind(1, first);
    std::vector<int> values;
    while (query->executeStep())
        values.push_back(query->getColumn(0).getInt());
    return values;
}

TEST(StatementCache, AStatementIsCompiledOnceAndGivenBackReset)
{
    // A connection opened through service::Database is one that carries a cache.
    auto database = service::Database::open(":memory:");
    database->write([](SQLite::Database& connection) {
        connection.exec("CREATE TABLE numbers (id INTEGER PRIMARY KEY, value INTEGER)");
        connection.exec("INSERT INTO numbers VALUES (1, 10), (2, 20), (3, 30)");
        auto* cache = StatementCache::of(connection);
        ASSERT_NE(cache, nullptr);
        // Statements cached before the test are counted so that only this test's additions are
        // checked.
        const auto before = cache->size();

        EXPECT_EQ(valuesFrom(connection, 2), (std::vector<int> { 20, 30 }));
        {
            // The same SQL yields the statement used a moment before. Left unbound, its parameter
            // is NULL.
            PreparedStatement query(connection, kSelectValue);
            EXPECT_FALSE(query->executeStep()) << "the binding of the last use is cleared: id >= NULL holds for no row";
        }
        EXPECT_EQ(valuesFrom(connection, 1), (std::vector<int> { 10, 20, 30 }));
        // Three uses of one SQL text add a single entry.
        EXPECT_EQ(cache->size(), before + 1);
    });
}

TEST(StatementCache, AStatementRunInsideItsOwnLoopGetsAnotherStatement)
{
    auto database = service::Database::open(":memory:");
    database->write([](SQLite::Database& connection) {
        connection.exec("CREATE TABLE numbers (id INTEGER PRIMARY KEY, value INTEGER)");
        connection.exec("INSERT INTO numbers VALUES (1, 10), (2, 20)");
        // outer stays in use while valuesFrom runs the same SQL. Handing it the cached statement
        // would reset outer mid-loop.
        PreparedStatement outer(connection, kSelectValue);
        outer->bind(1, 1);
        std::vector<std::vector<int>> inner;
        // The rows give 10 → 10/10 = 1 → {10, 20}, then 20 → 2 → {20}.
        while (outer->executeStep())
            inner.push_back(valuesFrom(connection, outer->getColumn(0).getInt() / 10));
        EXPECT_EQ(inner, (std::vector<std::vector<int>> { { 10, 20 }, { 20 } }));
    });
}

TEST(StatementCache, AConnectionWithoutACacheCompilesEachTime)
{
    // A bare SQLite connection, not opened through service::Database, so no cache is attached.
    SQLite::Database connection(":memory:", SQLite::OPEN_READWRITE);
    connection.exec("CREATE TABLE numbers (id INTEGER PRIMARY KEY, value INTEGER)");
    connection.exec("INSERT INTO numbers VALUES (1, 10)");
    EXPECT_EQ(StatementCache::of(connection), nullptr);
    // With no cache, PreparedStatement still compiles and runs the query.
    EXPECT_EQ(valuesFrom(connection, 1), (std::vector<int> { 10 }));
}

}
