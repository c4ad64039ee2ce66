// What a page of comments costs against the real service, counted in the
// virtual machine steps of SQLite (the same for every run of the same
// reads, however loaded the machine): on a list of 100,000 comments, the
// last page costs at most 3× the first, and the first no more than 3× the
// first page of a list of a few. While readers loop over the last page,
// another user on another address is served in time.

#include "RawClient.h"
#include "ServiceHarness.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using service_test::Device;
using service_test::HttpReply;
using service_test::RawClient;
using service_test::ServiceHarness;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kComments = 100000;
constexpr std::int64_t kMostRatio = 3;
constexpr std::size_t kReaderLoops = 8;
constexpr int kOtherRequests = 20;
// A generous bound for the other user's answer on a loaded machine.
constexpr auto kAnswerBound = 3s;

// Counts the virtual machine steps of every statement run on the SQLite
// connections opened while it lives, whatever thread runs them. SQLite
// calls a connection's progress handler with no word of which connection
// opened it, so the count is one for the process.
class StepCounter {
public:
    StepCounter() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(&install)); }
    ~StepCounter() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&install)); }
    StepCounter(const StepCounter&) = delete;
    StepCounter& operator=(const StepCounter&) = delete;

    static std::int64_t steps() { return s_steps.load(); }

private:
    static int install(sqlite3* connection, const char**, const sqlite3_api_routines*)
    {
        constexpr int kStepsPerCall = 1;
        sqlite3_progress_handler(connection, kStepsPerCall, &counted, nullptr);
        return SQLITE_OK;
    }
    static int counted(void*)
    {
        ++s_steps;
        return 0;
    }

    static inline std::atomic<std::int64_t> s_steps { 0 };
};

// A list of comments as the client pages it, and how a test fills one.
struct CommentList {
    const char* name;
    const char* method;
    // The key that names the list's owner, and the demo's owner with a few comments.
    const char* ownerKey;
    std::int64_t fewOwner;
    // Makes an owner of its own for `userId` and gives its id.
    std::string (*makeOwner)(const ServiceHarness&, std::int64_t userId);
    // The statement that writes kComments comments on `owner` by `userId`,
    // oldest first, each with its number in its text.
    std::string (*fill)(const std::string& owner, std::int64_t userId);
};

std::string lastRowId(const ServiceHarness& harness)
{
    return std::to_string(harness.database()->read(
        [](SQLite::Database& connection) { return connection.execAndGet("SELECT MAX(id) FROM posts").getInt64(); }));
}

std::string numbered(const std::string& insert)
{
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kComments)
        + ") " + insert;
}

std::vector<CommentList> commentLists()
{
    return {
        { "an activity's comments", "GetActDetail", "AtyId", 1,
            [](const ServiceHarness& harness, std::int64_t) {
                harness.exec("INSERT INTO activities (id, title, content, created_at) VALUES (100, '热闹的活动', '说说看', 0)");
                return std::string("100");
            },
            [](const std::string& owner, std::int64_t userId) {
                return numbered("INSERT INTO posts (user_id, kind, activity_id, content, created_at) SELECT "
                    + std::to_string(userId) + ", 'comment', " + owner + ", '评论' || i, "
                    + std::to_string(ServiceHarness::kStartTime) + " FROM n");
            } },
        { "a show-off post's replies", "GetShowOrderDetail", "Shid", 1,
            [](const ServiceHarness& harness, std::int64_t userId) {
                harness.exec("INSERT INTO posts (user_id, kind, content, hidden, created_at) VALUES ("
                    + std::to_string(userId) + ", 'show', '热闹的晒单', 0, 0)");
                return lastRowId(harness);
            },
            [](const std::string& owner, std::int64_t userId) {
                return numbered("INSERT INTO replies (post_id, user_id, content, created_at) SELECT " + owner + ", "
                    + std::to_string(userId) + ", '评论' || i, " + std::to_string(ServiceHarness::kStartTime)
                    + " FROM n");
            } },
    };
}

std::string pageRequest(const CommentList& list, const std::string& sid, const std::string& owner, std::int64_t page)
{
    const json params { { "sid", sid }, { "PageNum", std::to_string(page) }, { list.ownerKey, owner } };
    const auto body = "PARAM=" + params.dump();
    return "POST /index.php?d=api2&c=ActivityUI&m=" + std::string(list.method)
        + "&IOS=ios HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size())
        + "\r\n\r\n" + body;
}

HttpReply sent(const ServiceHarness& harness, const std::string& address, const std::string& request)
{
    RawClient client(harness.port(), address);
    client.send(request);
    const auto replies = service_test::repliesIn(client.receiveAll());
    return replies.empty() ? HttpReply {} : replies.front();
}

struct Page {
    json body;
    std::int64_t steps = 0;
};

Page readPage(const ServiceHarness& harness, const CommentList& list, const std::string& sid, const std::string& owner,
    std::int64_t page)
{
    const auto before = StepCounter::steps();
    const auto reply = sent(harness, "127.0.0.1", pageRequest(list, sid, owner, page)).json();
    return { reply.value("body", json::object()), StepCounter::steps() - before };
}

// Readers on addresses of another group that read the last page over and
// over, from their construction until their destruction.
class LastPageLoops {
public:
    LastPageLoops(const ServiceHarness& harness, std::string request)
    {
        for (std::size_t loop = 0; loop < kReaderLoops; ++loop) {
            m_threads.emplace_back([this, &harness, request, address = "127.0.1." + std::to_string(loop + 1)] {
                while (m_running)
                    sent(harness, address, request);
            });
        }
    }
    ~LastPageLoops()
    {
        m_running = false;
        for (auto& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_running { true };
    std::vector<std::thread> m_threads;
};

TEST(CommentPageCost, TheLastPageOf100000CommentsCostsLittleMoreThanTheFirst)
{
    for (const auto& list : commentLists()) {
        SCOPED_TRACE(list.name);
        StepCounter counter;
        ServiceHarness harness;
        harness.start(service::SeedKind::Demo);
        const auto login = harness.login(Device {});
        const auto sid = login["sid"].get<std::string>();
        const auto userId = std::stoll(login["UserId"].get<std::string>());
        const auto owner = list.makeOwner(harness, userId);
        harness.exec(list.fill(owner, userId));

        const auto few = readPage(harness, list, sid, std::to_string(list.fewOwner), 1);
        const auto first = readPage(harness, list, sid, owner, 1);
        const auto lastPage = first.body.value("MaxPage", 0);
        const auto last = readPage(harness, list, sid, owner, lastPage);
        ASSERT_EQ(lastPage, kComments / 10) << first.body.dump();
        ASSERT_FALSE(last.body["Comment"].empty()) << last.body.dump();
        EXPECT_EQ(first.body["Comment"][0]["Content"], "评论" + std::to_string(kComments)) << "newest first";
        EXPECT_EQ(last.body["Comment"].back()["Content"], "评论1") << "the last page ends with the first comment";
        EXPECT_LE(first.steps, kMostRatio * few.steps) << "first page steps beside a few comments' " << few.steps;
        EXPECT_LE(last.steps, kMostRatio * first.steps) << "last page steps beside the first's " << first.steps;

        Device otherDevice;
        otherDevice.sharedId = "shared-other";
        const auto otherSid = harness.login(otherDevice)["sid"].get<std::string>();
        const json taskList { { "sid", otherSid }, { "PageNum", "1" }, { "Join", "0" } };
        const auto taskListBody = "PARAM=" + taskList.dump();
        const auto taskListRequest = "POST /index.php?d=api2&c=QuenmoorUI&m=GetApps1&IOS=ios HTTP/1.1\r\nHost: "
                                     "127.0.0.1\r\nConnection: close\r\nContent-Length: "
            + std::to_string(taskListBody.size()) + "\r\n\r\n" + taskListBody;
        int served = 0;
        {
            LastPageLoops loops(harness, pageRequest(list, sid, owner, lastPage));
            for (int request = 0; request < kOtherRequests; ++request) {
                const auto started = Clock::now();
                const auto reply = sent(harness, RawClient::kOtherLoopbackAddress, taskListRequest);
                if (reply.status == 200 && reply.json().value("flag", 0) == 1 && Clock::now() - started < kAnswerBound)
                    ++served;
            }
        }
        EXPECT_EQ(served, kOtherRequests);
    }
}

}
