// The service keeps everything in its database file: a restart over the
// same file finds users, sessions, balances, settings and the demo data as
// they were, and never seeds again. The schema migrates a file once and
// refuses a file of a newer version.

#include "ServiceHarness.h"

#include "domain/BeanLedger.h"
#include "store/Schema.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using service_test::Device;
using service_test::ServiceHarness;

TEST(Persistence, RestartOverTheSameDatabaseKeepsEverything)
{
    ServiceHarness harness;
    // Demo seeding on an empty file gives the seeded users and prizes the restart is checked
    // against.
    harness.start(service::SeedKind::Demo);
    auto seededUsers = harness.countRows("users");
    ASSERT_GT(seededUsers, 0);
    ASSERT_GT(harness.countRows("prizes"), 0);

    Device device;
    auto body = harness.login(device);
    auto userId = std::stoll(body["UserId"].get<std::string>());
    // Read before crediting, so the check after the restart holds whatever number of beans a new
    // user is welcomed with.
    const auto welcomeBeans = harness.admin().showUser(userId)["beans"].get<std::int64_t>();
    harness.admin().creditBeans(userId, 500);
    harness.admin().sendMessage(userId, "欢迎回来");
    harness.admin().setSetting("banner_ad", "0");
    // A snapshot of user 1 taken after all the writes, to be compared whole after the restart.
    auto before = harness.admin().showUser(1);

    harness.stop();
    // Demo seeding is asked for again; the count of users grown by only the logged-in device shows
    // it was not run again over the file.
    harness.start(service::SeedKind::Demo);

    EXPECT_EQ(harness.countRows("users"), seededUsers + 1);
    EXPECT_EQ(harness.admin().showUser(1), before);
    // The sid issued before the restart is sent back; flag 1 means the stored session still
    // accepts it.
    auto scene = harness.postParams("LoginUI", "Scene", { { "sid", body["sid"] }, { "timelong", 5 } }).json();
    EXPECT_EQ(scene["flag"], 1) << "the session survives the restart";
    auto again = harness.login(device);
    EXPECT_EQ(again["UserId"], body["UserId"]);
    // The 'banner_ad' setting of "0" survived and is what the login reports.
    EXPECT_EQ(again["BannerAD"], 0);
    auto user = harness.admin().showUser(userId);
    EXPECT_EQ(user["beans"], welcomeBeans + 500);
    EXPECT_EQ(user["messages"], 1);
}

TEST(Persistence, DemoDataHasEveryKindOfRecordAndConsistentBalances)
{
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);

    for (const char* table : { "users", "tasks", "task_steps", "offer_walls", "orders", "posts", "replies", "messages" })
        EXPECT_GT(harness.countRows(table), 0) << table;
    // Checked through the database's read path, the same one the service uses.
    harness.database()->read([](SQLite::Database& connection) {
        EXPECT_EQ(connection.execAndGet("SELECT COUNT(DISTINCT kind) FROM prizes").getInt(), 3);
        EXPECT_EQ(connection.execAndGet("SELECT COUNT(DISTINCT order_type) FROM orders").getInt(), 7);
    });
    harness.database()->read([](SQLite::Database& connection) {
        SQLite::Statement users(connection, "SELECT id FROM users");
        while (users.executeStep()) {
            auto id = users.getColumn(0).getInt64();
            // For every user, seeded or not, the stored balance must equal the sum of their bean
            // log.
            EXPECT_EQ(service::BeanLedger::balance(connection, id), service::BeanLedger::loggedTotal(connection, id)) << id;
        }
    });
}

TEST(Schema, MigratesOnceAndRefusesANewerFile)
{
    SQLite::Database connection(":memory:", SQLite::OPEN_READWRITE);
    service::Schema::migrate(connection);
    // Migrating an up-to-date file again must change nothing and must not throw.
    service::Schema::migrate(connection);
    EXPECT_EQ(service::Schema::version(connection), service::Schema::latestVersion());

    // A user_version one past the latest marks a file written by a newer schema, which migrate
    // must refuse with an exception.
    connection.exec("PRAGMA user_version = " + std::to_string(service::Schema::latestVersion() + 1));
    EXPECT_THROW(service::Schema::migrate(connection), std::runtime_error);
}

}
