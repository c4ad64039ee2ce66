/*
 * Answers each question about the service's SQLite file by opening a new connection, running one
 * prepared statement with its parameters bound, and dropping the connection when the call returns.
 * Most methods go through two helpers: numbers collects the first column of every row, and
 * firstNumber takes the first column of the first row, giving nothing for no row or NULL.
 * Connections are read-only with a busy timeout, so a read waits out the service's writes instead
 * of failing at once; only addPrizes opens for writing, inside one transaction. No method catches
 * SQLiteCpp's exceptions, so a failed open or statement reaches the caller.
 */
#include "Journeys/ServiceDatabase.h"

#include "Foundation/ProgressWait.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <utility>

namespace {

// The service may be writing while the test reads, for longer on a loaded
// machine.
constexpr int kBusyTimeoutMilliseconds = int(kit::ProgressWait::kIdleSeconds * 1000);

// With a busy timeout, SQLite retries a locked file for up to that many milliseconds before
// failing.
SQLite::Database openReadOnly(const std::filesystem::path& file)
{
    return SQLite::Database(file, SQLite::OPEN_READONLY, kBusyTimeoutMilliseconds);
}

// Bind is any callable that binds the statement's parameters before the first step; a query with
// none passes a no-op.
template <class Bind>
std::vector<std::int64_t> numbers(const std::filesystem::path& file, const char* sql, Bind bind)
{
    auto connection = openReadOnly(file);
    SQLite::Statement query(connection, sql);
    bind(query);
    std::vector<std::int64_t> found;
    while (query.executeStep())
        found.push_back(query.getColumn(0).getInt64());
    return found;
}

template <class Bind>
std::optional<std::int64_t> firstNumber(const std::filesystem::path& file, const char* sql, Bind bind)
{
    auto connection = openReadOnly(file);
    SQLite::Statement query(connection, sql);
    bind(query);
    // Aggregates over no rows, such as MAX(id), still give one row holding NULL, which becomes
    // nothing here.
    if (!query.executeStep() || query.getColumn(0).isNull())
        return std::nullopt;
    return query.getColumn(0).getInt64();
}

}

ServiceDatabase::ServiceDatabase(std::filesystem::path file) : file_(std::move(file)) {}

std::int64_t ServiceDatabase::balance(std::int64_t userId) const
{
    // A user with no balance row reads as 0.
    return firstNumber(file_, "SELECT beans FROM balances WHERE user_id = ?",
                       [&](SQLite::Statement& query) { query.bind(1, userId); })
        .value_or(0);
}

std::int64_t ServiceDatabase::ledgerSum(std::int64_t userId) const
{
    // COALESCE turns the NULL sum of an empty ledger into 0.
    return firstNumber(file_, "SELECT COALESCE(SUM(delta), 0) FROM bean_log WHERE user_id = ?",
                       [&](SQLite::Statement& query) { query.bind(1, userId); })
        .value_or(0);
}

std::optional<std::int64_t> ServiceDatabase::ledgerChange(std::int64_t userId, const std::string& reference) const
{
    // If several lines share a reference, this returns whichever row SQLite yields first.
    return firstNumber(file_, "SELECT delta FROM bean_log WHERE user_id = ? AND reference = ?",
                       [&](SQLite::Statement& query) {
                           query.bind(1, userId);
                           query.bind(2, reference);
                       });
}

std::vector<ServiceDatabase::Order> ServiceDatabase::orders(std::int64_t userId) const
{
    auto connection = openReadOnly(file_);
    SQLite::Statement query(connection,
                            "SELECT id, order_type, product_name, beans_spent, status FROM orders "
                            "WHERE user_id = ? ORDER BY id");
    query.bind(1, userId);
    std::vector<Order> orders;
    while (query.executeStep()) {
        // Designated initializers must follow Order's field order.
        orders.push_back({.id = query.getColumn(0).getInt64(),
                          .orderType = query.getColumn(1).getInt(),
                          .productName = query.getColumn(2).getString(),
                          .beansSpent = query.getColumn(3).getInt64(),
                          .status = query.getColumn(4).getString()});
    }
    return orders;
}

std::vector<std::int64_t> ServiceDatabase::ledgerLines(std::int64_t userId) const
{
    return numbers(file_, "SELECT id FROM bean_log WHERE user_id = ? ORDER BY id DESC",
                   [&](SQLite::Statement& query) { query.bind(1, userId); });
}

std::vector<std::int64_t> ServiceDatabase::prizesOnSale() const
{
    // Ties in sort_order fall back to id, the same order addPrizes uses to pick the prize it
    // copies.
    return numbers(file_, "SELECT id FROM prizes WHERE active = 1 ORDER BY sort_order, id", [](SQLite::Statement&) {});
}

void ServiceDatabase::addPrizes(int count) const
{
    // A SQLiteCpp Transaction rolls back when destroyed uncommitted, so the copies are added all
    // together or not at all.
    SQLite::Database connection(file_, SQLite::OPEN_READWRITE, kBusyTimeoutMilliseconds);
    SQLite::Transaction transaction(connection);
    // The subquery for sort_order runs again on each insert, so every copy goes after the last.
    // E.g. with the highest sort_order 5 and count 2, copies get 6 and 7 and the names "X 1" and
    // "X 2". With no prize on sale, nothing is inserted.
    SQLite::Statement insert(
        connection,
        "INSERT INTO prizes (kind, name, introduce, detail, image_url, price, stock, per_user_limit, sort_order, "
        "active) SELECT kind, name || ' ' || :copy, introduce || ' ' || :copy, detail, image_url, price, stock, "
        "per_user_limit, (SELECT MAX(sort_order) + 1 FROM prizes), 1 FROM prizes WHERE active = 1 "
        "ORDER BY sort_order, id LIMIT 1");
    for (int copy = 1; copy <= count; ++copy) {
        // The one named parameter appears twice in the SQL and is bound once.
        insert.bind(":copy", copy);
        insert.exec();
        // reset lets the statement run again; the new binding replaces the old one on the next
        // loop.
        insert.reset();
    }
    transaction.commit();
}

std::optional<std::int64_t> ServiceDatabase::prizePrice(std::int64_t prizeId) const
{
    return firstNumber(file_, "SELECT price FROM prizes WHERE id = ?",
                       [&](SQLite::Statement& query) { query.bind(1, prizeId); });
}

std::optional<std::int64_t> ServiceDatabase::prizeStock(std::int64_t prizeId) const
{
    return firstNumber(file_, "SELECT stock FROM prizes WHERE id = ?",
                       [&](SQLite::Statement& query) { query.bind(1, prizeId); });
}

std::optional<std::int64_t> ServiceDatabase::amountPrice(int orderType, std::int64_t amount) const
{
    return firstNumber(file_, "SELECT beans FROM exchange_prices WHERE order_type = ? AND amount = ?",
                       [&](SQLite::Statement& query) {
                           query.bind(1, orderType);
                           query.bind(2, amount);
                       });
}

std::optional<std::int64_t> ServiceDatabase::numberSetting(const std::string& key) const
{
    // A missing key gives no row and so nothing; a NULL value gives nothing too.
    return firstNumber(file_, "SELECT CAST(value AS INTEGER) FROM settings WHERE key = ?",
                       [&](SQLite::Statement& query) { query.bind(1, key); });
}

std::optional<std::int64_t> ServiceDatabase::newestShowPost(std::int64_t userId) const
{
    // A user without show-off posts gets NULL from MAX, and so nothing.
    return firstNumber(file_, "SELECT MAX(id) FROM posts WHERE user_id = ? AND kind = 'show'",
                       [&](SQLite::Statement& query) { query.bind(1, userId); });
}

std::int64_t ServiceDatabase::postPictureCount(std::int64_t postId) const
{
    // COUNT always returns exactly one row, so an unknown post gives 0.
    return firstNumber(file_, "SELECT COUNT(*) FROM post_images WHERE post_id = ?",
                       [&](SQLite::Statement& query) { query.bind(1, postId); })
        .value_or(0);
}

std::int64_t ServiceDatabase::replyCount(std::int64_t postId, std::int64_t userId, const std::string& content) const
{
    return firstNumber(file_, "SELECT COUNT(*) FROM replies WHERE post_id = ? AND user_id = ? AND content = ?",
                       [&](SQLite::Statement& query) {
                           query.bind(1, postId);
                           query.bind(2, userId);
                           query.bind(3, content);
                       })
        .value_or(0);
}

// An unknown user and a NULL icon_url both give nothing.
std::optional<std::string> ServiceDatabase::iconAddress(std::int64_t userId) const
{
    auto connection = openReadOnly(file_);
    SQLite::Statement query(connection, "SELECT icon_url FROM users WHERE id = ?");
    query.bind(1, userId);
    if (!query.executeStep() || query.getColumn(0).isNull())
        return std::nullopt;
    return query.getColumn(0).getString();
}
