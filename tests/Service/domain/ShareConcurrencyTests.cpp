// Share-to-earn rewards asked for by many clients at the same moment: ten
// parallel reports of one share and ten parallel praises of one entry each
// pay once, and the user's balance equals the sum of the logged moves.

#include "ServiceHarness.h"

#include "domain/BeanLedger.h"
#include "domain/Crypto.h"
#include "domain/ShareRewards.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using service_test::Device;
using service_test::ServiceHarness;

// Ten threads of each kind, 20 in all, race shares and praises against each other on one balance.
constexpr int kParallelRequests = 10;
constexpr std::int64_t kShareBeans = 12;
constexpr std::int64_t kPraiseBeans = 3;

TEST(ShareConcurrency, TenParallelSharesAndPraisesPayOnceEach)
{
    ServiceHarness harness;
    harness.start();
    auto body = harness.login(Device {});
    const auto userId = std::stoll(body["UserId"].get<std::string>());
    const std::string sid = body["sid"];
    // Both ids are filled in inside the write callback and then used as text in the signatures
    // below.
    std::int64_t entryId = 0;
    std::int64_t taskId = 0;
    harness.database()->write([&](SQLite::Database& connection) {
        service::ShareRewards::Entry entry;
        entry.content = "spring";
        entry.link = "/demo/share/spring.png";
        entry.publishedAt = ServiceHarness::kStartTime;
        // The entry pays 3 beans per praise and its task pays 12 per share.
        entryId = service::ShareRewards::addEntry(connection, entry, kPraiseBeans);
        taskId = service::ShareRewards::addTask(connection, entryId, 0, kShareBeans);
    });
    const auto entryText = std::to_string(entryId);
    const auto taskText = std::to_string(taskId);

    std::atomic<int> failures { 0 };
    std::atomic<std::int64_t> sharePaid { 0 };
    std::atomic<std::int64_t> praisePaid { 0 };
    std::vector<std::thread> clients;
    for (int client = 0; client < kParallelRequests; ++client) {
        clients.emplace_back([&] {
            auto share = harness.postParams("ActivityUI", "GetShareRewardGold",
                { { "sid", sid }, { "Shid", entryId }, { "ShareId", taskText },
                    { "Sign", service::Crypto::md5Hex(sid + entryText + taskText) }, { "timeRan", 1 } }).json();
            if (share["flag"] != 1)
                ++failures;
            // A missing Gold counts as 0, so a reply that pays nothing adds nothing, and the sum
            // must equal exactly one payment.
            sharePaid += share["body"].value("Gold", std::int64_t { 0 });
        });
        clients.emplace_back([&] {
            auto praise = harness.postParams("ActivityUI", "PutShareRewardUp",
                { { "sid", sid }, { "Shid", entryId }, { "Sign", service::Crypto::md5Hex(entryText + sid) },
                    { "randNum", 1 } }).json();
            if (praise["flag"] != 1)
                ++failures;
            praisePaid += praise["body"].value("Gold", std::int64_t { 0 });
        });
    }
    for (auto& client : clients)
        client.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(sharePaid.load(), kShareBeans);
    EXPECT_EQ(praisePaid.load(), kPraiseBeans);
    EXPECT_EQ(harness.countRows("share_rewards"), 1);
    EXPECT_EQ(harness.countRows("share_praises"), 1);
    harness.database()->read([&](SQLite::Database& connection) {
        // 12 + 3 = 15 beans: one share plus one praise.
        EXPECT_EQ(service::BeanLedger::balance(connection, userId), kShareBeans + kPraiseBeans);
        EXPECT_EQ(service::BeanLedger::loggedTotal(connection, userId), service::BeanLedger::balance(connection, userId));
    });
}

}
