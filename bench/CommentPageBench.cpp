// What the last page of a long list of comments costs beside its first: an
// activity with 100,000 comments and a show-off post with 100,000 replies
// are added to the demo database (each in one statement, in one
// transaction), and their first and last pages are read in turn through the
// service's dispatcher (session check, handler, reply text), kRuns times
// each. The counters give the medians in microseconds and the last page's
// over the first's; the target is at most 3×.

#include "ScratchFolder.h"
#include "Seeder.h"
#include "http/Dispatcher.h"
#include "modules/Handlers.h"
#include "modules/Modules.h"
#include "modules/ServiceContext.h"

#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kComments = 100000;
constexpr int kRuns = 201;
constexpr std::int64_t kNow = 1800000000;
constexpr std::int64_t kDemoUser = 1;
constexpr std::int64_t kBusyActivity = 100;
constexpr const char* kSid = "comment-page-bench";

enum class Owner { BusyActivity, BusyPost };

struct CommentList {
    const char* method;
    const char* ownerKey;
    Owner owner;
};

constexpr CommentList kActivityComments { "GetActDetail", "AtyId", Owner::BusyActivity };
constexpr CommentList kPostReplies { "GetShowOrderDetail", "Shid", Owner::BusyPost };

std::string numbered(const std::string& insert)
{
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kComments)
        + ") " + insert;
}

// The demo database with the two long lists and a session of the demo's
// first user; gives the show-off post's id.
std::int64_t fill(service::Database& database)
{
    service::Seeder::seedOnce(database, service::SeedKind::Demo, service::Seeder::defaultDirectory(), kNow);
    return database.write([](SQLite::Database& connection) {
        const auto user = std::to_string(kDemoUser);
        const auto now = std::to_string(kNow);
        connection.exec("INSERT INTO activities (id, title, content, created_at) VALUES ("
            + std::to_string(kBusyActivity) + ", '热闹的活动', '说说看', " + now + ")");
        connection.exec(numbered("INSERT INTO posts (user_id, kind, activity_id, content, created_at) SELECT " + user
            + ", 'comment', " + std::to_string(kBusyActivity) + ", '评论' || i, " + now + " FROM n"));
        connection.exec("INSERT INTO posts (user_id, kind, content, hidden, created_at) VALUES (" + user
            + ", 'show', '热闹的晒单', 0, " + now + ")");
        const auto post = connection.getLastInsertRowid();
        connection.exec(numbered("INSERT INTO replies (post_id, user_id, content, created_at) SELECT "
            + std::to_string(post) + ", " + user + ", '评论' || i, " + now + " FROM n"));
        SQLite::Statement session(connection,
            "INSERT INTO sessions (sid, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)");
        session.bind(1, kSid);
        session.bind(2, kDemoUser);
        session.bind(3, kNow);
        session.bind(4, kNow + 24 * 60 * 60);
        session.exec();
        return post;
    });
}

class Site {
public:
    explicit Site(std::shared_ptr<service::Database> database)
        : m_context { std::move(database), service::ServiceConfig {}, service::SiteAddress::listeningOn("127.0.0.1", 8080) }
    {
        m_context.config.clock = [] { return kNow; };
        service::Modules::registerAll(m_handlers);
    }

    // The page's time in microseconds; the reply must be a page of comments.
    double read(const CommentList& list, std::int64_t owner, std::int64_t page)
    {
        service::ApiRequest request { "ActivityUI", list.method,
            service::RequestBody { service::Params(json { { "sid", kSid }, { "PageNum", std::to_string(page) },
                                       { list.ownerKey, std::to_string(owner) } }),
                {} },
            "127.0.0.1" };
        const auto start = Clock::now();
        const auto reply = m_dispatcher.dispatch(request);
        const auto took = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (json::parse(reply.text())["body"]["Comment"].empty())
            throw std::runtime_error("no comments on page " + std::to_string(page));
        return took;
    }

private:
    service::ServiceContext m_context;
    service::Dispatcher m_dispatcher;
    service::Handlers m_handlers { m_dispatcher, m_context };
};

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void measure(benchmark::State& state, const CommentList& list)
{
    for (auto _ : state) {
        bench_scale::ScratchFolder folder;
        auto database = service::Database::open((folder / "service.db").string());
        const auto post = fill(*database);
        Site site(database);
        const auto owner = list.owner == Owner::BusyPost ? post : kBusyActivity;
        const auto lastPage = kComments / 10;
        std::vector<double> first;
        std::vector<double> last;
        for (int run = 0; run < kRuns; ++run) {
            first.push_back(site.read(list, owner, 1));
            last.push_back(site.read(list, owner, lastPage));
        }
        const auto firstMicroseconds = median(first);
        const auto lastMicroseconds = median(last);
        state.counters["first_us"] = firstMicroseconds;
        state.counters["last_us"] = lastMicroseconds;
        state.counters["last_over_first"] = lastMicroseconds / firstMicroseconds;
    }
}

void BM_ActivityCommentPages(benchmark::State& state)
{
    measure(state, kActivityComments);
}

void BM_PostReplyPages(benchmark::State& state)
{
    measure(state, kPostReplies);
}

}

BENCHMARK(BM_ActivityCommentPages)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostReplyPages)->Iterations(1)->Unit(benchmark::kMillisecond);
