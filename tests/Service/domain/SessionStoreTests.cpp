// A login costs the same however often a device has logged in: expired
// sessions are swept by their expiry, and a user keeps only its newest
// sessions, far more than one device uses at once.

#include "domain/SessionStore.h"

#include "store/Database.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using service::Session;
using service::SessionStore;

// A session opened at time 0 has expired by time 3601.
constexpr std::int64_t kLifetimeSeconds = 3600;

class SessionStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        database->write([](SQLite::Database& connection) {
            // Two users exist so sessions can be opened for either of them.
            connection.exec("INSERT INTO users (id, device_key, created_at) VALUES (1, 'a', 0), (2, 'b', 0)");
        });
    }

    Session open(std::int64_t userId, std::int64_t now)
    {
        return database->write([&](SQLite::Database& connection) {
            return SessionStore::open(connection, userId, now, kLifetimeSeconds);
        });
    }
    bool isLive(const Session& session, std::int64_t now)
    {
        return database->read([&](SQLite::Database& connection) {
            return std::holds_alternative<Session>(SessionStore::resolve(connection, session.sid, now));
        });
    }
    std::int64_t sessionsOf(std::int64_t userId)
    {
        return database->read([&](SQLite::Database& connection) {
            return connection.execAndGet("SELECT COUNT(*) FROM sessions WHERE user_id = " + std::to_string(userId)).getInt64();
        });
    }

    // Each test gets a fresh in-memory database through its own fixture instance.
    std::shared_ptr<service::Database> database = service::Database::open(":memory:");
};

TEST_F(SessionStoreTest, AUserKeepsItsNewestSessionsOnly)
{
    std::vector<Session> sessions;
    // Logins happen at times login / 100, which never decrease, so later logins are never older.
    // The ten extra logins drop the first ten sessions, as sessions[9] being dead and sessions[10]
    // being live shows.
    const auto logins = SessionStore::kMostLiveSessionsPerUser + 10;
    for (std::size_t login = 0; login < logins; ++login)
        sessions.push_back(open(1, static_cast<std::int64_t>(login / 100)));
    const std::int64_t now = 10;

    EXPECT_EQ(sessionsOf(1), static_cast<std::int64_t>(SessionStore::kMostLiveSessionsPerUser));
    EXPECT_FALSE(isLive(sessions.front(), now));
    EXPECT_FALSE(isLive(sessions[9], now));
    EXPECT_TRUE(isLive(sessions[10], now));
    EXPECT_TRUE(isLive(sessions.back(), now));
    const auto other = open(2, now);
    EXPECT_TRUE(isLive(other, now));
    // Opening a session for user 2 leaves user 1's kept sessions untouched.
    EXPECT_EQ(sessionsOf(1), static_cast<std::int64_t>(SessionStore::kMostLiveSessionsPerUser)) << "another user's login keeps them";
}

TEST_F(SessionStoreTest, LoginsSweepExpiredSessionsOfEveryUserInBoundedBatches)
{
    // Five more expired sessions than one login sweeps, so a single sweep leaves exactly five.
    const auto expiring = SessionStore::kMostSweptPerLogin + 5;
    for (std::size_t login = 0; login < expiring; ++login)
        open(1, 0);
    const auto later = kLifetimeSeconds + 1;

    // The first login at the later time sweeps kMostSweptPerLogin of user 1's expired sessions and
    // the second sweeps the remaining five, while both of user 2's sessions stay live.
    open(2, later);
    EXPECT_EQ(sessionsOf(1), 5);
    open(2, later);
    EXPECT_EQ(sessionsOf(1), 0);
    EXPECT_EQ(sessionsOf(2), 2);
}

}
