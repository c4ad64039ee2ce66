// Many clients at once: fifty clients log the same device in and report
// over HTTP while an operator's process moves the same user's beans through
// its own connection. No request fails, the device stays one user, and the
// balance equals the sum of its logged moves and never went below 0.

#include "ServiceHarness.h"

#include "domain/BeanLedger.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using service_test::Device;
using service_test::ServiceHarness;

constexpr int kClients = 50;
constexpr int kRequestsPerClient = 40;
constexpr std::int64_t kCredit = 5;
constexpr std::int64_t kDebit = -7;

TEST(Concurrency, FiftyParallelClientsKeepTheBalanceConsistent)
{
    ServiceHarness harness;
    harness.start();
    Device device;
    auto userId = std::stoll(harness.login(device)["UserId"].get<std::string>());

    // The operator's commands run as another process would: on a connection of their own.
    auto operatorDatabase = service::Database::open(
        harness.database()->read([](SQLite::Database& connection) { return connection.getFilename(); }));
    service::AdminCommands operatorCommands(operatorDatabase);

    std::atomic<int> failures { 0 };
    std::atomic<std::int64_t> expectedBalance { 0 };
    std::atomic<int> refusedDebits { 0 };
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back([&, client] {
            std::string sid;
            for (int request = 0; request < kRequestsPerClient; ++request) {
                switch (request % 4) {
                case 0: {
                    auto reply = harness.postParams("LoginUI", "Login", device.loginParams(ServiceHarness::kSignKey, client % 2 == 0)).json();
                    if (reply["flag"] != 1 || reply["body"]["UserId"] != std::to_string(userId))
                        ++failures;
                    else
                        sid = reply["body"]["sid"];
                    break;
                }
                case 1:
                    operatorCommands.creditBeans(userId, kCredit);
                    expectedBalance += kCredit;
                    break;
                case 2:
                    if (harness.postParams("LoginUI", "Scene", { { "sid", sid }, { "timelong", request } }).json()["flag"] != 1)
                        ++failures;
                    break;
                case 3:
                    try {
                        operatorCommands.creditBeans(userId, kDebit);
                        expectedBalance += kDebit;
                    } catch (const service::AdminError&) {
                        ++refusedDebits;
                    }
                    break;
                }
            }
        });
    }
    for (auto& client : clients)
        client.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(harness.countRows("users"), 1);
    EXPECT_EQ(harness.countRows("scene_reports"), kClients * kRequestsPerClient / 4);
    harness.database()->read([&](SQLite::Database& connection) {
        EXPECT_EQ(service::BeanLedger::balance(connection, userId), expectedBalance.load());
        EXPECT_EQ(service::BeanLedger::loggedTotal(connection, userId), expectedBalance.load());
        EXPECT_EQ(connection.execAndGet("SELECT MIN(balance_after) >= 0 FROM bean_log").getInt(), 1);
        EXPECT_EQ(connection.execAndGet("SELECT COUNT(*) FROM bean_log").getInt(),
            kClients * kRequestsPerClient / 4 * 2 - refusedDebits.load());
    });
}

}
