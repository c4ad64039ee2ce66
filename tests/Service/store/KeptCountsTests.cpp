// The counts (and the posts' board times) the database keeps with its writes
// agree with counting the rows, whether the rows were there before they began
// to be kept (an older database brought up to date) or written afterwards in
// any way: inserts, reviews, deliveries, deletes of messages and whole accounts;
// so do the counts of the reports sent without a session. The board's count
// of changes grows with every change of what the board shows, and with no
// other write.

#include "domain/KeptCounts.h"
#include "store/AnonymousReports.h"
#include "store/Schema.h"
#include "store/TrackingLog.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// The versions before the counts and before the posts' board times were kept.
constexpr int kVersionBeforeCounts = 12;
// The version after the counts began but before the posts' board times: activity written here
// already has kept counts, and migrating must still fill in each post's board time.
constexpr int kVersionBeforeBoardTimes = 14;
// The report test stops here, so the wall clicks, tracking hits and push opens are written before
// their counts are kept, and migrating must derive those counts from the rows.
constexpr int kVersionBeforeReportCounts = 15;

// Three users, their beans, orders (goods sent by post among them), show-off
// posts under review, refused and approved, replies, messages of each owner
// and deletes of them, in the columns every version since the counts began has.
constexpr const char* kActivity = R"sql(
INSERT INTO users (id, device_key, created_at) VALUES (1, 'a', 0), (2, 'b', 0), (3, 'c', 0);
INSERT INTO prizes (id, kind, name, price) VALUES (1, 2, '帆布包', 100);
INSERT INTO bean_log (user_id, delta, balance_after, reason, created_at) VALUES
    (1, 100, 100, 'seed', 1), (1, -30, 70, 'order', 2), (1, 5, 75, 'invite_install', 3), (2, 9, 9, 'seed', 4),
    (1, 7, 82, 'invite_task', 5);
INSERT INTO orders (user_id, order_type, prize_id, product_name, beans_spent, status, created_at) VALUES
    (1, 4, 1, '帆布包', 10, 'delivered', 1), (1, 4, 1, '帆布包', 10, 'delivered', 2), (1, 4, 1, '帆布包', 10, 'pending', 3),
    (2, 1, NULL, 'QQ币', 10, 'delivered', 4), (2, 4, 1, '帆布包', 10, 'pending', 5);
INSERT INTO posts (id, user_id, kind, content, hidden, created_at) VALUES
    (1, 1, 'show', '晒单', 1, 1), (2, 1, 'show', '再晒', 1, 2), (3, 2, 'comment', '评论', 0, 3), (4, 3, 'show', '三', 1, 4);
UPDATE posts SET hidden = 0, reviewed_at = 10 WHERE id = 1;
UPDATE posts SET hidden = 1, reviewed_at = 11 WHERE id = 2;
UPDATE posts SET hidden = 0, reviewed_at = 12 WHERE id = 4;
UPDATE orders SET status = 'delivered' WHERE user_id = 2 AND order_type = 4;
INSERT INTO replies (post_id, user_id, content, created_at) VALUES (1, 2, '好', 1), (1, 3, '赞', 2), (4, 1, '嗯', 3);
INSERT INTO messages (id, user_id, sender, content, created_at) VALUES
    (1, NULL, 'system', '通知', 1), (2, NULL, 'system', '通知二', 2), (3, 1, 'user', '问题', 3),
    (4, 1, 'operator', '回答', 4), (5, 2, 'user', '问', 5), (6, 3, 'operator', '你好', 6);
INSERT INTO message_hides (user_id, message_id, hidden_at) VALUES (1, 1, 7), (1, 3, 8), (2, 2, 9);
DELETE FROM message_hides WHERE user_id = 2;
DELETE FROM messages WHERE id = 2;
DELETE FROM replies WHERE post_id = 4;
DELETE FROM users WHERE id = 3;
)sql";

// Rows where a kept count and the count of the rows disagree.
constexpr const char* kDisagreements = R"sql(
SELECT
    (SELECT COUNT(*) FROM users LEFT JOIN user_counts ON user_counts.user_id = users.id WHERE user_counts.user_id IS NULL
        OR ledger_lines <> (SELECT COUNT(*) FROM bean_log WHERE bean_log.user_id = users.id)
        OR income_lines <> (SELECT COUNT(*) FROM bean_log WHERE bean_log.user_id = users.id AND delta > 0)
        OR orders <> (SELECT COUNT(*) FROM orders WHERE orders.user_id = users.id)
        OR invite_beans <> (SELECT COALESCE(SUM(delta), 0) FROM bean_log WHERE bean_log.user_id = users.id
            AND reason IN ('invite_install', 'invite_task'))
        OR own_messages + (SELECT COUNT(*) FROM messages WHERE user_id IS NULL) <> (SELECT COUNT(*) FROM messages
            WHERE (messages.user_id = users.id OR messages.user_id IS NULL) AND NOT EXISTS (SELECT 1 FROM message_hides
            WHERE message_hides.user_id = users.id AND message_hides.message_id = messages.id))
        OR show_chances <> (SELECT COUNT(*) FROM orders WHERE orders.user_id = users.id AND order_type = 4
            AND status = 'delivered') - (SELECT COUNT(*) FROM posts WHERE posts.user_id = users.id AND kind = 'show'
            AND NOT (hidden = 1 AND reviewed_at IS NOT NULL)))
    + (SELECT COUNT(*) FROM user_counts WHERE user_id NOT IN (SELECT id FROM users))
    + (SELECT COUNT(*) FROM posts WHERE reply_count <> (SELECT COUNT(*) FROM replies WHERE replies.post_id = posts.id))
    + (SELECT total <> (SELECT COUNT(*) FROM posts WHERE kind = 'show' AND hidden = 0) FROM list_totals
        WHERE name = 'board_posts')
    + (SELECT total <> (SELECT COUNT(*) FROM messages WHERE user_id IS NULL) FROM list_totals
        WHERE name = 'system_messages')
    + (SELECT COUNT(*) FROM posts WHERE shown_at <> COALESCE(reviewed_at, created_at))
)sql";

// Sums every disagreement the query finds, so zero means each kept count, total and board time
// matches its rows and no count row outlives its user.
std::int64_t disagreements(SQLite::Database& connection)
{
    return connection.execAndGet(kDisagreements).getInt64();
}

class KeptCountsTest : public ::testing::Test {
protected:
    void SetUp() override { connection.exec("PRAGMA foreign_keys = ON"); }

    // A private in-memory database per test, so each test starts empty and the versions it
    // migrates to are its own.
    SQLite::Database connection { ":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE };
};

// Run once per older version given at the instantiation below.
class OlderDatabaseTest : public KeptCountsTest, public ::testing::WithParamInterface<int> { };

TEST_P(OlderDatabaseTest, BroughtUpToDateCountsWhatItHeld)
{
    // Stopping at the older version puts kActivity into tables whose counts or board times are not
    // kept yet, so the full migration after it has to compute them from the rows already there.
    service::Schema::migrateTo(connection, GetParam());
    connection.exec(kActivity);
    service::Schema::migrate(connection);
    EXPECT_EQ(disagreements(connection), 0);
    // User 1 has two delivered type-4 orders and one show post still on the board (post 1
    // approved, post 2 refused): 2 - 1 = 1, the same as when the counts are kept write by write.
    EXPECT_EQ(service::KeptCounts::of(connection, 1, service::UserCount::ShowChances), 1);
}

// Version 12 has no kept counts at all and version 14 has the counts but no board times, so each
// migration path is checked against the same activity.
INSTANTIATE_TEST_SUITE_P(KeptCountsTest, OlderDatabaseTest, ::testing::Values(kVersionBeforeCounts, kVersionBeforeBoardTimes));

TEST_F(KeptCountsTest, WritesOfEveryKindKeepTheCountsEqualToTheRows)
{
    // Migrating first means every statement of kActivity runs against the latest schema, so the
    // counts come from the writes as they happen, not from a migration.
    service::Schema::migrate(connection);
    connection.exec(kActivity);
    EXPECT_EQ(disagreements(connection), 0);
    using service::UserCount;
    // User 1's bean_log rows are 100, -30, 5 and 7: four lines.
    EXPECT_EQ(service::KeptCounts::of(connection, 1, UserCount::LedgerLines), 4);
    // Three of them are positive: 100, 5 and 7.
    EXPECT_EQ(service::KeptCounts::of(connection, 1, UserCount::IncomeLines), 3);
    // 5 from 'invite_install' plus 7 from 'invite_task'; the 'seed' and 'order' rows are left out.
    EXPECT_EQ(service::KeptCounts::of(connection, 1, UserCount::InviteBeans), 12);
    // User 2's two orders, one delivered at insert and one delivered later by the update; the
    // update must not add to the count.
    EXPECT_EQ(service::KeptCounts::of(connection, 2, UserCount::Orders), 2);
    EXPECT_EQ(service::KeptCounts::of(connection, 1, UserCount::OwnMessages), 0) << "two own, less one deleted, less one system";
    EXPECT_EQ(service::KeptCounts::of(connection, 1, UserCount::ShowChances), 1) << "two delivered, one approved, one refused";
    // The disagreement query already demands that no count row is left for user 3; this checks the
    // read returns 0 for such a user.
    EXPECT_EQ(service::KeptCounts::of(connection, 3, UserCount::Orders), 0) << "a removed user counts nothing";
    // Only post 1 is a show post still on the board: post 2 was refused and post 4 belonged to the
    // deleted user 3.
    EXPECT_EQ(service::KeptCounts::total(connection, service::ListTotal::BoardPosts), 1);
    // Messages 1 and 2 were system messages and 2 was deleted.
    EXPECT_EQ(service::KeptCounts::total(connection, service::ListTotal::SystemMessages), 1);
}

TEST_F(KeptCountsTest, ReportsOfAnOlderDatabaseAreCountedWhenItIsBroughtUpToDate)
{
    // Stopped before the report counts, so the rows inserted next exist only as raw rows until the
    // migration.
    service::Schema::migrateTo(connection, kVersionBeforeReportCounts);
    connection.exec(R"sql(
INSERT INTO tasks (id, kind, title) VALUES (1, 'app', '任务');
INSERT INTO wall_clicks (name, created_at) VALUES ('youmi_1', 1), ('youmi_1', 2), ('qumi_1', 3);
INSERT INTO tracking_hits (kind, task_id, created_at) VALUES ('jump', 1, 1), ('jump', 1, 2), ('verify', 1, 3);
INSERT INTO push_opens (act, created_at) VALUES ('42', 1), ('42', 2);
)sql");

    service::Schema::migrate(connection);
    // A click written after migrating, so the count below needs both the migration's tally and the
    // write's own increment.
    connection.exec("INSERT INTO wall_clicks (name, created_at) VALUES ('youmi_1', 4)");

    // Two 'youmi_1' clicks counted by the migration plus the one written after it.
    EXPECT_EQ(service::AnonymousReports::wallClicks(connection, "youmi_1"), 3);
    EXPECT_EQ(service::AnonymousReports::wallClicks(connection, "qumi_1"), 1);
    // Counts are kept per kind and task: task 1 has two 'jump' hits and one 'verify'.
    EXPECT_EQ(service::TrackingLog::hits(connection, service::TrackingKind::Jump, 1), 2);
    EXPECT_EQ(service::TrackingLog::hits(connection, service::TrackingKind::Verify, 1), 1);
    // The two opens of act '42', both inserted before the migration.
    EXPECT_EQ(connection.execAndGet("SELECT opens FROM push_open_counts WHERE act = '42'").getInt64(), 2);
}

// Each write, done after the one before it, and whether the board shows
// something else after it.
TEST_F(KeptCountsTest, TheBoardCountsTheChangesOfWhatItShowsAndNoOtherWrite)
{
    // Posts 1 and 2 start approved and visible, so the board shows two posts before the first
    // case.
    service::Schema::migrate(connection);
    connection.exec(R"sql(
INSERT INTO users (id, device_key, created_at) VALUES (1, 'a', 0), (2, 'b', 0);
INSERT INTO posts (id, user_id, kind, content, hidden, created_at, reviewed_at) VALUES
    (1, 1, 'show', '晒单', 0, 1, 5), (2, 2, 'show', '再晒', 0, 2, 6);
)sql");
    // changesBoard tells whether that write alters what the board shows, either which posts are on
    // it or a post's board time.
    const struct {
        const char* write;
        bool changesBoard;
    } cases[] = {
        { "INSERT INTO posts (id, user_id, kind, content, hidden, created_at) VALUES (3, 1, 'show', '待审', 1, 3)", false },
        { "INSERT INTO posts (id, user_id, kind, content, hidden, created_at) VALUES (4, 1, 'comment', '评论', 0, 4)",
            false },
        { "INSERT INTO replies (post_id, user_id, content, created_at) VALUES (1, 2, '好', 7)", false },
        { "UPDATE posts SET content = '改过' WHERE id = 1", false },
        { "UPDATE posts SET hidden = 1, reviewed_at = 8 WHERE id = 3", false },
        { "UPDATE posts SET hidden = 0, reviewed_at = 9 WHERE id = 3", true },
        { "UPDATE posts SET reviewed_at = 10 WHERE id = 1", true },
        { "UPDATE posts SET hidden = 1 WHERE id = 1", true },
        { "INSERT INTO posts (id, user_id, kind, content, hidden, created_at) VALUES (5, 2, 'show', '直接', 0, 11)", true },
        { "DELETE FROM posts WHERE id = 5", true },
        { "DELETE FROM posts WHERE id = 1", false },
        { "DELETE FROM users WHERE id = 2", true },
    };
    // Rows run in order, each on what the rows before it left: the updates of post 3 need its
    // insert, and deleting post 1 counts nothing only because it was hidden by the row before.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.write);
        // Only growth is compared, not by how much, so a write may add any positive amount to the
        // count.
        const auto before = service::KeptCounts::total(connection, service::ListTotal::BoardChanges);
        connection.exec(row.write);
        const auto after = service::KeptCounts::total(connection, service::ListTotal::BoardChanges);
        EXPECT_EQ(after > before, row.changesBoard);
        // The count never falls, not even when a delete takes a post off the board.
        EXPECT_GE(after, before);
    }
}

}
