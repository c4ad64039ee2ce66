/*
 * Fills the scale benchmark's database through a Generator run inside one database.write call,
 * then writes a session for the heavy and the light user in two more write calls. The Generator
 * adds users first, because every later list draws user ids from the first id it returns, then the
 * bean log, orders, messages, system messages, posts and replies. All randomness comes from one
 * mt19937_64 with a fixed seed, drawn in a fixed order, so the same calls reproduce the same rows.
 * Per-row statements used from several methods are prepared once in the constructor and reset
 * after each execution.
 */
#include "ScaleDatabase.h"

#include <SQLiteCpp/Statement.h>

#include <random>

namespace bench_scale {

namespace {

// 31,536,000 seconds; pastTime draws from this window before now, and sessions last as long.
constexpr std::int64_t kYearSeconds = 365 * 24 * 3600;
constexpr std::int64_t kSessionSeconds = kYearSeconds;
constexpr std::int64_t kLightLedgerLines = 12;
constexpr std::int64_t kLightOrders = 3;
constexpr std::int64_t kLightMessages = 3;
// Every tenth user from index 10 on is given an inviter.
constexpr std::int64_t kInvitedEvery = 10;
// Posts 1, 11, 21 and so on are hidden and unreviewed; the last two indexes, 99,999 and 99,998,
// are not, so the busy and quiet posts are approved.
constexpr std::int64_t kPendingEvery = 10;
constexpr std::int64_t kSpendingEvery = 4;
// Messages whose index within a call is a multiple of 20 are stored unread.
constexpr std::int64_t kUnreadEvery = 20;
constexpr std::int64_t kSystemMessages = 10;
// Every user starts with this balance, and every log line records it as balance_after instead of a
// running total.
constexpr std::int64_t kStartBalance = 1000000;

class Generator {
public:
    // The connection is held by reference and must outlive the Generator.
    Generator(SQLite::Database& connection, std::int64_t now)
        : m_connection(connection)
        , m_now(now)
        , m_order(connection,
              "INSERT INTO orders (user_id, order_type, product_name, amount, beans_spent, account, phone, status, "
              "created_at) VALUES (?, ?, '十元话费', 10, 1000, '12345678', '13800000000', ?, ?)")
        , m_message(connection, "INSERT INTO messages (user_id, sender, content, is_read, created_at) VALUES (?, ?, ?, ?, ?)")
        , m_reply(connection,
              "INSERT INTO replies (post_id, user_id, content, beans, created_at) VALUES (?, ?, '恭喜恭喜！', 0, ?)")
    {
    }

    ScaleUsers run()
    {
        m_firstUser = addUsers();
        // The heavy user is the last id and the light user the one before it; spread rows go to
        // users up to last − 2, so neither gets more than its own lists.
        const auto last = m_firstUser + ScaleDatabase::kUsers - 1;
        ScaleUsers users;
        users.heavy.id = last;
        users.light.id = last - 1;
        addLedger(users.heavy.id, ScaleDatabase::kHeavyLedgerLines);
        addLedger(users.light.id, kLightLedgerLines);
        // 1,000,000 − 100,000 − 12 = 899,988 lines spread over the other users.
        addLedgerSpread(ScaleDatabase::kLedgerLines - ScaleDatabase::kHeavyLedgerLines - kLightLedgerLines, last - 2);
        addOrders(users.heavy.id, ScaleDatabase::kHeavyOrders);
        addOrders(users.light.id, kLightOrders);
        // Starts at 10,003 so that the single orders, 89,997 of them, bring the total to kOrders.
        for (std::int64_t order = ScaleDatabase::kHeavyOrders + kLightOrders; order < ScaleDatabase::kOrders; ++order)
            addOrders(randomUser(last - 2), 1);
        addMessages(users.heavy.id, ScaleDatabase::kHeavyMessages);
        addMessages(users.light.id, kLightMessages);
        // The ten system messages are counted too: 10,000 + 3 + 10 + 89,987 spread ones =
        // kMessages.
        for (std::int64_t message = ScaleDatabase::kHeavyMessages + kLightMessages + kSystemMessages;
             message < ScaleDatabase::kMessages; ++message)
            addMessages(randomUser(last - 2), 1);
        addSystemMessages();
        const auto posts = addPosts(last);
        users.busyPost = posts;
        users.quietPost = posts - 1;
        addReplies(users.busyPost, ScaleDatabase::kBusyPostReplies, last);
        for (std::int64_t reply = ScaleDatabase::kBusyPostReplies; reply < ScaleDatabase::kReplies; ++reply)
            addReplies(posts - 2 - random(ScaleDatabase::kPosts - 3), 1, last);
        return users;
    }

private:
    // Uniform in 0 to below − 1; below must be at least 1.
    std::int64_t random(std::int64_t below) { return std::uniform_int_distribution<std::int64_t>(0, below - 1)(m_random); }
    // Inclusive range from the first user to last; valid only once addUsers has set m_firstUser.
    std::int64_t randomUser(std::int64_t last) { return m_firstUser + random(last - m_firstUser + 1); }
    // Somewhere in the year ending at now, now included.
    std::int64_t pastTime() { return m_now - random(kYearSeconds); }

    // The first new user's id.
    std::int64_t addUsers()
    {
        SQLite::Statement user(m_connection,
            "INSERT INTO users (device_key, nickname, invited_by, created_at) VALUES (?, ?, ?, ?)");
        SQLite::Statement balance(m_connection, "INSERT INTO balances (user_id, beans) VALUES (?, ?)");
        std::int64_t first = 0;
        for (std::int64_t index = 0; index < ScaleDatabase::kUsers; ++index) {
            user.bind(1, "scale-device-" + std::to_string(index));
            user.bind(2, "用户" + std::to_string(index));
            // The first user has no one earlier to name; later ones get first + 0 to index − 1 as
            // their inviter.
            if (first != 0 && index % kInvitedEvery == 0)
                user.bind(3, first + random(index));
            else
                user.bind(3);
            user.bind(4, pastTime());
            user.exec();
            user.reset();
            // Read before the balance insert, so the id is the user's and not the balance row's.
            const auto id = m_connection.getLastInsertRowid();
            if (first == 0)
                first = id;
            balance.bind(1, id);
            balance.bind(2, kStartBalance);
            balance.exec();
            balance.reset();
        }
        return first;
    }

    void addLedger(std::int64_t userId, std::int64_t lines)
    {
        static constexpr const char* kReasons[] = { "sign_in", "screenshot", "task_step", "shake", "invite_install" };
        SQLite::Statement line(m_connection,
            "INSERT INTO bean_log (user_id, delta, balance_after, reason, created_at) VALUES (?, ?, ?, ?, ?)");
        for (std::int64_t index = 0; index < lines; ++index) {
            // Every fourth line, index 3, 7, 11 and so on, spends 10 as an order; the others cycle
            // through the five reasons.
            const bool spending = index % kSpendingEvery == kSpendingEvery - 1;
            line.bind(1, userId);
            line.bind(2, spending ? -10 : 10);
            line.bind(3, kStartBalance);
            line.bind(4, spending ? "order" : kReasons[index % std::size(kReasons)]);
            // Lines are one second apart, oldest first, e.g. 12 lines run from now − 12 to now −
            // 1.
            line.bind(5, m_now - (lines - index));
            line.exec();
            line.reset();
        }
    }

    void addLedgerSpread(std::int64_t lines, std::int64_t lastUser)
    {
        SQLite::Statement line(m_connection,
            "INSERT INTO bean_log (user_id, delta, balance_after, reason, created_at) VALUES (?, ?, ?, 'sign_in', ?)");
        for (std::int64_t index = 0; index < lines; ++index) {
            line.bind(1, randomUser(lastUser));
            line.bind(2, index % kSpendingEvery == 0 ? -5 : 5);
            line.bind(3, kStartBalance);
            line.bind(4, pastTime());
            line.exec();
            line.reset();
        }
    }

    void addOrders(std::int64_t userId, std::int64_t orders)
    {
        static constexpr int kTypes[] = { 1, 2, 6, 7 };
        // "delivered" is listed twice, so about half of all orders are delivered.
        static constexpr const char* kStatuses[] = { "pending", "delivered", "delivered", "cancelled" };
        for (std::int64_t index = 0; index < orders; ++index) {
            m_order.bind(1, userId);
            m_order.bind(2, kTypes[random(std::size(kTypes))]);
            m_order.bind(3, kStatuses[random(std::size(kStatuses))]);
            m_order.bind(4, pastTime());
            m_order.exec();
            m_order.reset();
        }
    }

    void addMessages(std::int64_t userId, std::int64_t messages)
    {
        for (std::int64_t index = 0; index < messages; ++index) {
            m_message.bind(1, userId);
            m_message.bind(2, index % 2 == 0 ? "operator" : "user");
            // The number restarts with each call, so every single spread message reads "第0条",
            // comes from the operator and is unread.
            m_message.bind(3, "您好，您的问题已经收到，我们会尽快处理。第" + std::to_string(index) + "条");
            m_message.bind(4, index % kUnreadEvery == 0 ? 0 : 1);
            m_message.bind(5, pastTime());
            m_message.exec();
            m_message.reset();
        }
    }

    void addSystemMessages()
    {
        SQLite::Statement message(m_connection,
            "INSERT INTO messages (user_id, sender, content, is_read, created_at) VALUES (NULL, 'system', ?, 1, ?)");
        for (std::int64_t index = 0; index < kSystemMessages; ++index) {
            message.bind(1, "系统通知" + std::to_string(index));
            message.bind(2, pastTime());
            message.exec();
            message.reset();
        }
    }

    // The last post's id; it and the one before it are approved.
    std::int64_t addPosts(std::int64_t lastUser)
    {
        SQLite::Statement post(m_connection,
            "INSERT INTO posts (user_id, kind, content, hidden, created_at, reviewed_at, reward) "
            "VALUES (?, 'show', '收到奖品啦，质量很好，感谢！', ?, ?, ?, 100)");
        for (std::int64_t index = 0; index < ScaleDatabase::kPosts; ++index) {
            const bool pending = index % kPendingEvery == 1;
            const auto created = pastTime();
            post.bind(1, randomUser(lastUser));
            post.bind(2, pending ? 1 : 0);
            post.bind(3, created);
            if (pending)
                post.bind(4);
            else
                post.bind(4, created + random(kYearSeconds / 12));
            post.exec();
            post.reset();
        }
        // Taken right after the last insert, so it is the last post's id.
        return m_connection.getLastInsertRowid();
    }

    void addReplies(std::int64_t postId, std::int64_t replies, std::int64_t lastUser)
    {
        for (std::int64_t index = 0; index < replies; ++index) {
            m_reply.bind(1, postId);
            m_reply.bind(2, randomUser(lastUser));
            m_reply.bind(3, pastTime());
            m_reply.exec();
            m_reply.reset();
        }
    }

    // Statements prepared in the constructor use this connection for the Generator's whole life.
    SQLite::Database& m_connection;
    std::int64_t m_now;
    std::int64_t m_firstUser = 0;
    // The statements written once for each row of the lists spread over
    // many users, prepared once.
    SQLite::Statement m_order;
    SQLite::Statement m_message;
    SQLite::Statement m_reply;
    // Fixed seed: the same sequence of draws, and so the same rows, every run.
    std::mt19937_64 m_random { 20261214 };
};

}

// The sessions are written after the Generator's write call returns, and they replace the id-only
// users it returned.
ScaleUsers ScaleDatabase::generate(service::Database& database, std::int64_t now)
{
    auto users = database.write([&](SQLite::Database& connection) { return Generator(connection, now).run(); });
    users.heavy = sessionFor(database, users.heavy.id, now);
    users.light = sessionFor(database, users.light.id, now);
    return users;
}

ScaleUser ScaleDatabase::sessionFor(service::Database& database, std::int64_t userId, std::int64_t now)
{
    // The sid follows from the user id alone, so a second call for the same user makes the same
    // sid, and OR REPLACE then replaces that row on a uniqueness conflict instead of failing.
    ScaleUser user { userId, "scale-session-" + std::to_string(userId) };
    database.write([&](SQLite::Database& connection) {
        SQLite::Statement insert(connection,
            "INSERT OR REPLACE INTO sessions (sid, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)");
        insert.bind(1, user.sid);
        insert.bind(2, userId);
        insert.bind(3, now);
        insert.bind(4, now + kSessionSeconds);
        insert.exec();
    });
    return user;
}

}
