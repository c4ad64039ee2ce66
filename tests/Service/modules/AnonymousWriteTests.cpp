// The writes anyone may send without a session (offer-wall clicks, tracking
// hits, push reports) cost the same however many rows came before, each
// client address sends at most its quota of each kind a minute, a client
// rotating through the addresses of two groups leaves a signed-in user and
// every other group their writes, and old rows go while the counts the
// replies give stay.

#include "RawClient.h"
#include "ServiceHarness.h"

#include "http/ErrorCode.h"
#include "store/TrackingLog.h"

#include <SQLiteCpp/Database.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using service::ErrorCode;
using service_test::Device;
using service_test::RawClient;
using service_test::ServiceHarness;
using service_test::repliesIn;
using Clock = std::chrono::steady_clock;

constexpr const char* kWallName = "youmi_1";
constexpr const char* kPushAct = "42";
// The demo's first task, whose tracking addresses the client calls.
constexpr std::int64_t kDemoTask = 1;

struct AnonymousWrite {
    const char* name;
    std::string target;
    std::string body;
    // The table its rows go to.
    const char* table;
    // The HTTP status of its refusal past the quota.
    int refusedStatus;
};

const std::vector<AnonymousWrite>& anonymousWrites()
{
    static const std::vector<AnonymousWrite> writes {
        { "wall click", "/index.php?d=api2&c=QuenmoorUI&m=jfqClick&IOS=ios", R"(PARAM={"name":"youmi_1"})",
            "wall_clicks", 200 },
        { "push report", "/index.php?d=api2&c=OtherUI&m=BaiduPush&IOS=ios",
            R"(PARAM={"Act":"42","Num":1,"Operate":"click"})", "push_opens", 200 },
        { "tracking hit", "/track/jump/1", "PARAM=(null)", "tracking_hits", 429 },
    };
    return writes;
}

// Sends the write from `address` and gives the service's reply.
// Posts `body` to `target` from `address` and gives the service's reply.
service_test::HttpReply send(
    const ServiceHarness& harness, const std::string& target, const std::string& body, const std::string& address)
{
    RawClient client(harness.port(), address);
    client.send("POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size())
        + "\r\n\r\n" + body);
    auto replies = repliesIn(client.receiveReply());
    return replies.empty() ? service_test::HttpReply {} : replies.front();
}

service_test::HttpReply send(const ServiceHarness& harness, const AnonymousWrite& write, const std::string& address)
{
    return send(harness, write.target, write.body, address);
}

bool refusedAsTooMany(const service_test::HttpReply& reply, const AnonymousWrite& write)
{
    const auto document = reply.json();
    return reply.status == write.refusedStatus && document.is_object()
        && document.value("message", 0) == static_cast<int>(ErrorCode::TooManyWrites);
}

bool accepted(const service_test::HttpReply& reply)
{
    const auto document = reply.json();
    return reply.status == 200 && (!document.is_object() || document.value("flag", 0) == 1);
}

// Anonymous writes of every kind from 400 addresses of two groups,
// 127.0.1.1-200 and 127.0.2.1-200, each thread taking the next address in
// turn, one group and then the other, as fast as they are answered, from
// its construction until its destruction. It counts
// the refusals it met, so that a test can wait until the second it moved to
// has refused the flood.
class RotatingFlood {
public:
    static constexpr std::size_t kThreads = 4;
    static constexpr std::size_t kAddresses = 400;

    explicit RotatingFlood(const ServiceHarness& harness)
    {
        for (std::size_t thread = 0; thread < kThreads; ++thread)
            m_threads.emplace_back([this, &harness, thread] { flood(harness, thread); });
    }
    ~RotatingFlood()
    {
        m_running = false;
        for (auto& thread : m_threads)
            thread.join();
    }

    std::size_t refusals()
    {
        std::lock_guard lock(m_mutex);
        return m_refusals;
    }
    // Waits until more than `count` refusals were met; false after the safety bound.
    bool waitForRefusalsPast(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_refused.wait_for(lock, RawClient::kSafetyTimeout, [&] { return m_refusals > count; });
    }

private:
    static std::string addressOf(std::size_t index)
    {
        constexpr std::size_t kGroups = 2;
        return "127.0." + std::to_string(1 + index % kGroups) + "." + std::to_string(1 + index / kGroups);
    }
    void flood(const ServiceHarness& harness, std::size_t first)
    {
        const auto& writes = anonymousWrites();
        for (std::size_t sent = first; m_running; sent += kThreads) {
            const auto& write = writes[sent % writes.size()];
            if (!refusedAsTooMany(send(harness, write, addressOf(sent % kAddresses)), write))
                continue;
            std::lock_guard lock(m_mutex);
            ++m_refusals;
            m_refused.notify_all();
        }
    }

    std::atomic<bool> m_running { true };
    std::mutex m_mutex;
    std::condition_variable m_refused;
    std::size_t m_refusals = 0;
    std::vector<std::thread> m_threads;
};

// Inserts `count` rows into `table`, each of `values` (an SQL select list).
void seed(const ServiceHarness& harness, const std::string& table, const std::string& columns, const std::string& values,
    std::int64_t count)
{
    harness.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(count)
        + ") INSERT INTO " + table + " (" + columns + ") SELECT " + values + " FROM n");
}

int countedVirtualMachineSteps(void* counter)
{
    ++*static_cast<std::int64_t*>(counter);
    return 0;
}

TEST(AnonymousWrites, AWallClickCountsWithoutGoingOverTheRowsBeforeIt)
{
    constexpr std::int64_t kSeededClicks = 50000;
    // Going over the seeded rows once takes several steps a row; the click
    // itself takes a few hundred.
    constexpr int kStepsPerCall = 1000;
    constexpr std::int64_t kMostCalls = 20;
    ServiceHarness harness;
    harness.start();
    seed(harness, "wall_clicks", "name, created_at",
        "'" + std::string(kWallName) + "', " + std::to_string(ServiceHarness::kStartTime), kSeededClicks);
    std::int64_t calls = 0;
    harness.database()->write([&](SQLite::Database& connection) {
        sqlite3_progress_handler(connection.getHandle(), kStepsPerCall, countedVirtualMachineSteps, &calls);
    });

    auto reply = harness.postParams("QuenmoorUI", "jfqClick", { { "name", kWallName } }).json();

    harness.database()->write(
        [](SQLite::Database& connection) { sqlite3_progress_handler(connection.getHandle(), 0, nullptr, nullptr); });
    EXPECT_EQ(reply["body"]["Clicks"], kSeededClicks + 1) << reply.dump();
    EXPECT_LT(calls, kMostCalls) << "steps in thousands";
}

TEST(AnonymousWrites, EachAddressSendsItsQuotaOfEachKindAMinute)
{
    constexpr std::size_t kQuota = 3;
    ServiceHarness harness;
    harness.config().anonymousWritesPerMinute = kQuota;
    harness.start(service::SeedKind::Demo);

    for (const auto& write : anonymousWrites()) {
        SCOPED_TRACE(write.name);
        // Each kind has its own quota: the kinds before used theirs up.
        for (std::size_t i = 0; i < kQuota; ++i)
            EXPECT_EQ(send(harness, write, "127.0.0.1").status, 200);
        EXPECT_TRUE(refusedAsTooMany(send(harness, write, "127.0.0.1"), write));
        EXPECT_EQ(harness.countRows(write.table), static_cast<std::int64_t>(kQuota)) << "the refused one is not recorded";
        EXPECT_EQ(send(harness, write, RawClient::kOtherLoopbackAddress).status, 200) << "another address";
    }

    harness.advanceClock(60);
    for (const auto& write : anonymousWrites())
        EXPECT_FALSE(refusedAsTooMany(send(harness, write, "127.0.0.1"), write)) << write.name << " a minute later";
}

TEST(AnonymousWrites, RotatingAddressesOfTwoGroupsLeaveASignedInUserAndAnotherGroupTheirWrites)
{
    constexpr int kRounds = 20;
    constexpr int kLeastAccepted = kRounds * 9 / 10;
    // A generous bound for each answer on a loaded machine.
    constexpr auto kAnswerBound = 3s;
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);
    const auto sid = harness.login(Device {})["sid"].get<std::string>();
    const auto signedInClick = [&] {
        return harness.postParams("QuenmoorUI", "jfqClick", { { "sid", sid }, { "name", kWallName } });
    };
    // The signed-in user's clicks, from its own address and from one of a
    // flooding group, and the other group's anonymous writes, each from an
    // address of its own in 127.0.0.x.
    const auto& writes = anonymousWrites();
    const std::vector<std::pair<std::string, std::function<service_test::HttpReply()>>> others {
        { "a signed-in user's wall click", signedInClick },
        { "a signed-in user's wall click from an address of a flooding group",
            [&] {
                const json click { { "sid", sid }, { "name", kWallName } };
                return send(harness, writes[0].target, "PARAM=" + click.dump(), "127.0.1.201");
            } },
        { "another group's push report", [&] { return send(harness, writes[1], "127.0.0.3"); } },
        { "another group's tracking hit", [&] { return send(harness, writes[2], "127.0.0.4"); } },
    };

    std::map<std::string, int> served;
    {
        RotatingFlood flood(harness);
        for (int round = 0; round < kRounds; ++round) {
            // A new minute and second for every quota; the flood fills the
            // second first. Up to one refusal a thread may come from a write
            // judged before the clock moved.
            harness.advanceClock(60);
            ASSERT_TRUE(flood.waitForRefusalsPast(flood.refusals() + RotatingFlood::kThreads));
            for (const auto& [name, write] : others) {
                const auto started = Clock::now();
                const auto reply = write();
                if (accepted(reply) && Clock::now() - started < kAnswerBound)
                    ++served[name];
            }
        }
    }

    for (const auto& [name, write] : others)
        EXPECT_GE(served[name], kLeastAccepted) << name << " of " << kRounds;
}

TEST(AnonymousWrites, OldRowsArePrunedAndTheCountsStay)
{
    constexpr std::int64_t kOldRows = 20;
    constexpr int kWrites = 3;
    ServiceHarness harness;
    harness.config().reportKeptDays = 1;
    harness.start(service::SeedKind::Demo);
    const auto old = std::to_string(ServiceHarness::kStartTime - 2 * 24 * 60 * 60);
    seed(harness, "wall_clicks", "name, created_at", "'" + std::string(kWallName) + "', " + old, kOldRows);
    seed(harness, "push_opens", "act, created_at", "'" + std::string(kPushAct) + "', " + old, kOldRows);
    seed(harness, "tracking_hits", "kind, task_id, created_at", "'jump', " + std::to_string(kDemoTask) + ", " + old, kOldRows);

    json lastClick;
    for (int i = 0; i < kWrites; ++i) {
        for (const auto& write : anonymousWrites()) {
            auto reply = send(harness, write, "127.0.0.1");
            EXPECT_EQ(reply.status, 200) << write.name;
            if (write.table == std::string("wall_clicks"))
                lastClick = reply.json();
        }
    }

    // A few old rows go with each new one, until only the kept ones are left.
    for (const auto& write : anonymousWrites())
        EXPECT_EQ(harness.countRows(write.table), kWrites) << write.name;
    EXPECT_EQ(lastClick["body"]["Clicks"], kOldRows + kWrites);
    harness.database()->read([&](SQLite::Database& connection) {
        EXPECT_EQ(service::TrackingLog::hits(connection, service::TrackingKind::Jump, kDemoTask), kOldRows + kWrites);
        EXPECT_EQ(connection.execAndGet("SELECT opens FROM push_open_counts WHERE act = '" + std::string(kPushAct) + "'").getInt64(), kOldRows + kWrites);
    });
}

}
