/*
 * Reads and pays the share-to-earn rewards. A page lists entries newest first, and each entry
 * carries its tasks and whether this user has already shared through each one. rewardShare and
 * praise follow the same order. They look up the amount, then insert the reward row, and pay only
 * when that insert wrote a row, so a repeat request finds the row and pays nothing. Signatures are
 * unkeyed MD5 strings. addEntry and addTask seed the tables that the readers query.
 */
#include "domain/ShareRewards.h"

#include "domain/BeanLedger.h"
#include "domain/Crypto.h"
#include "domain/Paging.h"
#include "store/PreparedStatement.h"
#include "store/Settings.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <optional>

namespace service {

namespace {

constexpr const char* kPageSizeSetting = "share_page_size";
constexpr std::int64_t kDefaultPageSize = 5;
constexpr const char* kShareReason = "share";
constexpr const char* kPraiseReason = "share_praise";

// A setting of 0 or less is raised to 1, so the division in page never divides by zero.
std::int64_t pageSize(SQLite::Database& connection)
{
    return std::max<std::int64_t>(1, Settings::integer(connection, kPageSizeSetting, kDefaultPageSize));
}

std::int64_t entryCount(SQLite::Database& connection)
{
    PreparedStatement count(connection, "SELECT COUNT(*) FROM share_entries");
    count->executeStep();
    return count->getColumn(0).getInt64();
}

// The LEFT JOIN leaves share_rewards.user_id NULL for tasks this user has not been paid for, so
// the third column is 0 or 1. Tasks come back in the order of their position column.
std::vector<ShareRewards::Task> tasksOf(SQLite::Database& connection, std::int64_t userId, std::int64_t entryId)
{
    PreparedStatement query(connection,
        "SELECT share_tasks.id, share_tasks.beans, share_rewards.user_id IS NOT NULL FROM share_tasks "
        "LEFT JOIN share_rewards ON share_rewards.task_id = share_tasks.id AND share_rewards.user_id = :user "
        "WHERE share_tasks.entry_id = :entry ORDER BY share_tasks.position");
    query->bind(":user", userId);
    query->bind(":entry", entryId);
    std::vector<ShareRewards::Task> tasks;
    while (query->executeStep())
        tasks.push_back({ query->getColumn(0).getInt64(), query->getColumn(1).getInt64(), query->getColumn(2).getInt() != 0 });
    return tasks;
}

// The beans a task of the entry pays, or nothing when the entry has no such task.
std::optional<std::int64_t> taskBeans(SQLite::Database& connection, std::int64_t entryId, std::int64_t taskId)
{
    PreparedStatement query(connection, "SELECT beans FROM share_tasks WHERE id = ? AND entry_id = ?");
    query->bind(1, taskId);
    query->bind(2, entryId);
    if (!query->executeStep())
        return std::nullopt;
    return query->getColumn(0).getInt64();
}

// Nothing when the entry does not exist, which praise reports as Unknown.
std::optional<std::int64_t> praiseBeans(SQLite::Database& connection, std::int64_t entryId)
{
    PreparedStatement query(connection, "SELECT praise_beans FROM share_entries WHERE id = ?");
    query->bind(1, entryId);
    if (!query->executeStep())
        return std::nullopt;
    return query->getColumn(0).getInt64();
}

// Pays `beans` to the user; a payment of nothing writes no line.
void pay(SQLite::Database& connection, std::int64_t userId, std::int64_t beans, const char* reason,
    const std::string& reference, std::int64_t now)
{
    // Only the ledger line is skipped here; the caller's reward row is still written, so a
    // zero-bean task still counts as paid and a later call gets AlreadyPaid.
    if (beans > 0)
        BeanLedger::move(connection, userId, beans, reason, reference, now);
}

}

ShareRewards::Page ShareRewards::page(SQLite::Database& connection, std::int64_t userId, std::int64_t page)
{
    const auto size = pageSize(connection);
    Page result;
    // Ceiling division: 12 entries at size 5 give (12 + 4) / 5 = 3 pages, and 0 entries give 0.
    result.maxPage = (entryCount(connection) + size - 1) / size;
    // A page below 1 still reports maxPage but has no entries.
    if (page < 1)
        return result;
    PreparedStatement query(connection,
        "SELECT id, content, lead_in, link, picture_url, picture_width, picture_height, published_at, "
        "(SELECT COUNT(*) FROM share_praises WHERE share_praises.entry_id = share_entries.id), "
        "EXISTS (SELECT 1 FROM share_praises WHERE share_praises.entry_id = share_entries.id "
        "AND share_praises.user_id = :user) "
        "FROM share_entries ORDER BY published_at DESC, id DESC LIMIT :size OFFSET :offset");
    query->bind(":user", userId);
    query->bind(":size", size);
    query->bind(":offset", Paging::offsetOf(page, size));
    while (query->executeStep()) {
        Entry entry;
        entry.id = query->getColumn(0).getInt64();
        entry.content = query->getColumn(1).getString();
        entry.leadIn = query->getColumn(2).getString();
        entry.link = query->getColumn(3).getString();
        entry.pictureUrl = query->getColumn(4).getString();
        entry.pictureWidth = query->getColumn(5).getInt64();
        entry.pictureHeight = query->getColumn(6).getInt64();
        entry.publishedAt = query->getColumn(7).getInt64();
        entry.praises = query->getColumn(8).getInt64();
        entry.praised = query->getColumn(9).getInt() != 0;
        result.entries.push_back(std::move(entry));
    }
    // Tasks are read once the page query has stepped to its end, with one query per entry.
    for (auto& entry : result.entries)
        entry.tasks = tasksOf(connection, userId, entry.id);
    return result;
}

ShareRewards::Payment ShareRewards::rewardShare(SQLite::Database& connection, std::int64_t userId,
    std::int64_t entryId, std::int64_t taskId, std::int64_t now)
{
    // The task must belong to this entry. A task id from another entry is Unknown and writes
    // nothing.
    const auto beans = taskBeans(connection, entryId, taskId);
    if (!beans)
        return { Outcome::Unknown, 0 };
    PreparedStatement insert(connection,
        "INSERT OR IGNORE INTO share_rewards (user_id, entry_id, task_id, beans, paid_at) VALUES (?, ?, ?, ?, ?)");
    insert->bind(1, userId);
    insert->bind(2, entryId);
    insert->bind(3, taskId);
    insert->bind(4, *beans);
    insert->bind(5, now);
    // exec returns 0 when OR IGNORE dropped the row because of a constraint conflict, which means
    // an earlier call already recorded this reward. The row is inserted before paying, so a second
    // request in another transaction hits the conflict instead of paying again.
    if (insert->exec() == 0)
        return { Outcome::AlreadyPaid, 0 };
    // The reference names the entry and the task, for example "share:7:3" for entry 7, task 3.
    pay(connection, userId, *beans, kShareReason,
        "share:" + std::to_string(entryId) + ":" + std::to_string(taskId), now);
    return { Outcome::Paid, *beans };
}

ShareRewards::Payment ShareRewards::praise(SQLite::Database& connection, std::int64_t userId, std::int64_t entryId,
    std::int64_t now)
{
    const auto beans = praiseBeans(connection, entryId);
    if (!beans)
        return { Outcome::Unknown, 0 };
    PreparedStatement insert(connection,
        "INSERT OR IGNORE INTO share_praises (user_id, entry_id, beans, praised_at) VALUES (?, ?, ?, ?)");
    insert->bind(1, userId);
    insert->bind(2, entryId);
    insert->bind(3, *beans);
    insert->bind(4, now);
    if (insert->exec() == 0)
        return { Outcome::AlreadyPaid, 0 };
    pay(connection, userId, *beans, kPraiseReason, "share_praise:" + std::to_string(entryId), now);
    return { Outcome::Paid, *beans };
}

std::string ShareRewards::shareSignature(const std::string& sid, const std::string& entryId,
    const std::string& taskId)
{
    // Plain concatenation of sid, entry id and task id with no separator.
    return Crypto::md5Hex(sid + entryId + taskId);
}

std::string ShareRewards::praiseSignature(const std::string& sid, const std::string& entryId)
{
    // The entry id comes before the sid here, the reverse of shareSignature's order.
    return Crypto::md5Hex(entryId + sid);
}

std::int64_t ShareRewards::addEntry(SQLite::Database& connection, const Entry& entry, std::int64_t praiseBeans)
{
    PreparedStatement insert(connection,
        "INSERT INTO share_entries (content, lead_in, link, picture_url, picture_width, picture_height, "
        "praise_beans, published_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert->bind(1, entry.content);
    insert->bind(2, entry.leadIn);
    insert->bind(3, entry.link);
    insert->bind(4, entry.pictureUrl);
    insert->bind(5, entry.pictureWidth);
    insert->bind(6, entry.pictureHeight);
    insert->bind(7, praiseBeans);
    insert->bind(8, entry.publishedAt);
    insert->exec();
    // The id of the new entry, which addTask takes as its entryId.
    return connection.getLastInsertRowid();
}

std::int64_t ShareRewards::addTask(SQLite::Database& connection, std::int64_t entryId, int position,
    std::int64_t beans)
{
    // Position sets the order in which tasksOf returns the entry's tasks.
    PreparedStatement insert(connection, "INSERT INTO share_tasks (entry_id, position, beans) VALUES (?, ?, ?)");
    insert->bind(1, entryId);
    insert->bind(2, position);
    insert->bind(3, beans);
    insert->exec();
    return connection.getLastInsertRowid();
}

}
