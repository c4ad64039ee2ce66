// How the service's reads hold up as the data grows: the read methods the
// client sends, timed through the service's dispatcher (session check,
// handler, reply text) on the demo database and on the large one that
// ScaleDatabase generates, for a heavy and a light user of the large one
// beside the demo's first user. Each time is the median of kRuns. A page
// "last" is the last page the list reports for that user; a message page
// "after" continues after the last message of page 1; the message list's
// "middle" page (the user's middle page, at least page 2) is asked for by
// its number alone, as older clients ask, right after the page before it;
// the square's page 100 is read right after page 99, as a client scrolling
// down asks for it, and its page 1000 asked for straight away, each beside
// the demo's first page (the demo's square has no page 100). The board does
// not change between the runs, so the page 1000's runs after the first
// start where the first found that page to begin, as any reader's would.
//
// Targets: the heavy user within 3× of the demo, the light user within 1.5×,
// and no statement compiled by a read once it is warm: after a read's first
// run, its runs reuse the statements their connection keeps (SQLite asks the
// authorizer only while it compiles a statement, so its calls count the
// compiles). Every statement the reads ran on the large database is then explained:
// a SCAN of a table that grows with the data, or a temporary B-tree
// over one, is reported as a plan fault. The counters give the worst ratios
// and the number of plan faults; the table goes to the standard output.
#include "ScaleDatabase.h"
#include "ScratchFolder.h"
#include "Seeder.h"
#include "domain/UploadNames.h"
#include "http/Dispatcher.h"
#include "modules/Handlers.h"
#include "modules/Modules.h"

#include <SQLiteCpp/Statement.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include <stdlib.h>

namespace {

using nlohmann::json;
using bench_scale::ScaleDatabase;
using bench_scale::ScaleUser;
using bench_scale::ScratchFolder;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 15;
constexpr int kSitePort = 8080;
constexpr std::int64_t kNow = 1800000000;
constexpr std::int64_t kDemoUser = 1;
constexpr std::int64_t kDeepBoardPage = 100;
constexpr std::int64_t kFarBoardPage = 1000;
constexpr std::int64_t kLastPage = -1;
constexpr std::int64_t kMiddlePage = -2;
constexpr std::int64_t kAfterFirstPage = -1;
constexpr double kHeavyTarget = 3.0;
constexpr double kLightTarget = 1.5;

// Tables whose rows grow with users and their use; a scan of one is a fault.
constexpr std::array kGrowingTables { "users", "balances", "bean_log", "sessions", "images", "orders", "posts",
    "post_images", "replies", "messages", "message_hides", "message_images", "user_counts", "task_progress",
    "task_joins", "task_downloads", "task_sign_ins", "screenshots", "share_rewards", "share_praises" };

enum class Post { None, Busy, Quiet };

// How the reader came to the page: asked for it straight away, or, as a
// client that scrolls does, right after the page before it.
enum class Reached { Directly, AfterPageBefore };

struct ReadCase {
    const char* label;
    const char* module;
    const char* method;
    json params;
    Post post = Post::None;
    Reached reached = Reached::Directly;
    // The page read on the demo database instead, where the case's own page
    // is past the end (its square holds two pages); 0 for the case's own.
    std::int64_t demoPage = 0;
};

// The case as it is read on the demo database.
ReadCase onDemo(const ReadCase& read)
{
    if (read.demoPage == 0)
        return read;
    auto demo = read;
    demo.params["PageNum"] = read.demoPage;
    demo.reached = Reached::Directly;
    return demo;
}

// A read's median time, and the authorizer calls (compile steps) of its runs after the first.
struct Timing {
    double milliseconds = 0;
    std::size_t warmCompileSteps = 0;
};

// A database with the dispatcher over it and the statements its reads ran.
class Site {
public:
    explicit Site(std::shared_ptr<service::Database> database)
        : m_context { std::move(database), service::ServiceConfig {}, service::SiteAddress::listeningOn("127.0.0.1", kSitePort) }
    {
        m_context.config.clock = [] { return kNow; };
        m_context.config.utcOffsetSeconds = 8 * 3600;
        service::Modules::registerAll(m_handlers);
        m_context.database->read([this](SQLite::Database& connection) {
            sqlite3_trace_v2(connection.getHandle(), SQLITE_TRACE_STMT, &Site::traced, &m_statements);
            sqlite3_set_authorizer(connection.getHandle(), &Site::authorized, &m_compileSteps);
        });
    }

    // The read's request with the user's session. Its body is made with the
    // parameters, not filled in afterwards: GCC's optimiser takes the JSON
    // an assignment would replace for one read uninitialised, inside
    // nlohmann/json (-Wmaybe-uninitialized, a false alarm that warnings as
    // errors turn into a failed build).
    static service::ApiRequest requestFor(const ReadCase& read, const ScaleUser& user, json params)
    {
        params["sid"] = user.sid;
        return { read.module, read.method, service::RequestBody { service::Params(std::move(params)), {} }, {} };
    }

    json call(const ReadCase& read, const ScaleUser& user, json params)
    {
        auto request = requestFor(read, user, std::move(params));
        return json::parse(m_dispatcher.dispatch(request).text());
    }

    Timing time(const ReadCase& read, const ScaleUser& user, const json& params)
    {
        std::vector<double> times;
        std::size_t compileStepsAfterFirstRun = 0;
        for (int run = 0; run < kRuns; ++run) {
            if (run == 1)
                compileStepsAfterFirstRun = m_compileSteps;
            if (read.reached == Reached::AfterPageBefore) {
                auto before = params;
                before["PageNum"] = params["PageNum"].get<std::int64_t>() - 1;
                call(read, user, std::move(before));
            }
            const auto start = Clock::now();
            auto request = requestFor(read, user, params);
            benchmark::DoNotOptimize(m_dispatcher.dispatch(request));
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::nth_element(times.begin(), times.begin() + kRuns / 2, times.end());
        return { times[kRuns / 2], m_compileSteps - compileStepsAfterFirstRun };
    }

    const std::set<std::string>& statements() const { return m_statements; }
    service::Database& database() { return *m_context.database; }

private:
    static int traced(unsigned, void* context, void* statement, void*)
    {
        const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement));
        if (sql)
            static_cast<std::set<std::string>*>(context)->insert(sql);
        return 0;
    }

    static int authorized(void* context, int, const char*, const char*, const char*, const char*)
    {
        ++*static_cast<std::size_t*>(context);
        return SQLITE_OK;
    }

    service::ServiceContext m_context;
    service::Dispatcher m_dispatcher;
    service::Handlers m_handlers { m_dispatcher, m_context };
    std::set<std::string> m_statements;
    std::size_t m_compileSteps = 0;
};

std::shared_ptr<service::Database> seeded(const std::filesystem::path& path)
{
    // One reader, so that the trace sees every read.
    auto database = service::Database::open(path.string(), 1);
    service::Seeder::seedOnce(*database, service::SeedKind::Demo, service::Seeder::defaultDirectory(), kNow);
    // The key the service makes at its start, which names the posts' pictures.
    database->write([](SQLite::Database& connection) { service::UploadNames::ensureKey(connection); });
    return database;
}

std::vector<ReadCase> readCases()
{
    return {
        { "GetUserInfo", "MyCenterUI", "GetUserInfo", json::object() },
        { "GetInviteInfo", "MyCenterUI", "GetInviteInfo", json::object() },
        { "GetMyMsg 1", "MyCenterUI", "GetMyMsg", { { "Type", "all" }, { "PageNum", 1 } } },
        { "GetMyMsg 2 after", "MyCenterUI", "GetMyMsg", { { "Type", "all" }, { "PageNum", 2 }, { "LastMid", kAfterFirstPage } } },
        { "GetMyMsg last (old clients)", "MyCenterUI", "GetMyMsg", { { "Type", "all" }, { "PageNum", kLastPage } } },
        { "GetMyMsg middle (old clients)", "MyCenterUI", "GetMyMsg", { { "Type", "all" }, { "PageNum", kMiddlePage } },
            Post::None, Reached::AfterPageBefore },
        { "GetUserLog all 1", "MyCenterUI", "GetUserLog", { { "Type", "0" }, { "PageNum", 1 } } },
        { "GetUserLog income 1", "MyCenterUI", "GetUserLog", { { "Type", "1" }, { "PageNum", 1 } } },
        { "GetUserLog spending 1", "MyCenterUI", "GetUserLog", { { "Type", "2" }, { "PageNum", 1 } } },
        { "GetUserLog all last", "MyCenterUI", "GetUserLog", { { "Type", "0" }, { "PageNum", kLastPage } } },
        { "GetUserLog income last", "MyCenterUI", "GetUserLog", { { "Type", "1" }, { "PageNum", kLastPage } } },
        { "GetAwardRecord 1", "AwardUI", "GetAwardRecord", { { "PageNum", 1 } } },
        { "GetAwardRecord last", "AwardUI", "GetAwardRecord", { { "PageNum", kLastPage } } },
        { "GetShowOrderList square 1", "ActivityUI", "GetShowOrderList", { { "Uid", 0 }, { "PageNum", 1 } } },
        { "GetShowOrderList square 100", "ActivityUI", "GetShowOrderList", { { "Uid", 0 }, { "PageNum", kDeepBoardPage } },
            Post::None, Reached::AfterPageBefore, 1 },
        { "GetShowOrderList square 1000", "ActivityUI", "GetShowOrderList", { { "Uid", 0 }, { "PageNum", kFarBoardPage } },
            Post::None, Reached::Directly, 1 },
        { "GetShowOrderDetail busy 1", "ActivityUI", "GetShowOrderDetail", { { "PageNum", 1 } }, Post::Busy },
        { "GetShowOrderDetail busy last", "ActivityUI", "GetShowOrderDetail", { { "PageNum", kLastPage } }, Post::Busy },
        { "GetShowOrderDetail quiet 1", "ActivityUI", "GetShowOrderDetail", { { "PageNum", 1 } }, Post::Quiet },
        { "GetApps1 1", "QuenmoorUI", "GetApps1", { { "PageNum", 1 } } },
        { "GetAwardList 1", "AwardUI", "GetAwardList", { { "PageNum", 1 } } },
        { "GetActList 1", "ActivityUI", "GetActList", { { "PageNum", 1 } } },
        { "GetShareReward 1", "ActivityUI", "GetShareReward", { { "PageNum", 1 } } },
    };
}

// The case's parameters for one user: the post, the last or middle page, the message to continue after.
json paramsFor(Site& site, const ReadCase& read, const ScaleUser& user, std::int64_t busyPost, std::int64_t quietPost)
{
    auto params = read.params;
    if (read.post != Post::None)
        params["Shid"] = read.post == Post::Busy ? busyPost : quietPost;
    const bool pageOfCount = params["PageNum"] == kLastPage || params["PageNum"] == kMiddlePage;
    if (pageOfCount || params.value("LastMid", 0) == kAfterFirstPage) {
        auto first = params;
        first["PageNum"] = 1;
        first.erase("LastMid");
        const auto body = site.call(read, user, first)["body"];
        const auto pages = body["MaxPage"].get<std::int64_t>();
        if (params["PageNum"] == kLastPage)
            params["PageNum"] = std::max<std::int64_t>(1, pages);
        else if (params["PageNum"] == kMiddlePage)
            params["PageNum"] = std::max<std::int64_t>(2, (pages + 1) / 2);
        if (params.contains("LastMid"))
            params["LastMid"] = body["Msg"].back()["Id"];
    }
    return params;
}

std::int64_t postWithMostReplies(service::Database& database, const char* order)
{
    return database.read([&](SQLite::Database& connection) {
        return connection
            .execAndGet(std::string("SELECT id FROM posts WHERE kind = 'show' AND hidden = 0 ORDER BY reply_count ") + order
                + ", id LIMIT 1")
            .getInt64();
    });
}

// The table a statement reads from at its top level, outside its subqueries.
std::string mainTable(const std::string& sql)
{
    int depth = 0;
    for (std::size_t at = 0; at < sql.size(); ++at) {
        depth += sql[at] == '(' ? 1 : sql[at] == ')' ? -1 : 0;
        if (depth == 0 && sql.compare(at, 6, " FROM ") == 0) {
            const auto start = at + 6;
            return sql.substr(start, sql.find_first_of(" ,", start) - start);
        }
    }
    return {};
}

// The plan lines of the statements that scan or sort a growing table.
std::vector<std::string> planFaults(const std::filesystem::path& path, const std::set<std::string>& statements)
{
    SQLite::Database connection(path.string(), SQLite::OPEN_READONLY);
    std::vector<std::string> faults;
    for (const auto& sql : statements) {
        if (sql.rfind("SELECT", 0) != 0)
            continue;
        SQLite::Statement plan(connection, "EXPLAIN QUERY PLAN " + sql);
        while (plan.executeStep()) {
            const std::string detail = plan.getColumn(3).getString();
            const bool scans = detail.rfind("SCAN ", 0) == 0;
            const bool sorts = detail.find("TEMP B-TREE") != std::string::npos;
            for (const char* table : kGrowingTables) {
                const auto named = detail.find(std::string(" ") + table);
                const bool namesTable = named != std::string::npos
                    && (named + 1 + std::string(table).size() == detail.size()
                        || detail[named + 1 + std::string(table).size()] == ' ');
                if ((scans && namesTable) || (sorts && mainTable(sql) == table)) {
                    faults.push_back(detail + "  <-  " + sql);
                    break;
                }
            }
        }
    }
    return faults;
}

void BM_ServiceScale(benchmark::State& state)
{
    for (auto _ : state) {
        ScratchFolder folder;
        Site demo(seeded(folder / "demo.db"));
        auto largeDatabase = seeded(folder / "large.db");
        const auto generationStart = Clock::now();
        const auto users = ScaleDatabase::generate(*largeDatabase, kNow);
        const auto generationSeconds = std::chrono::duration<double>(Clock::now() - generationStart).count();
        Site large(largeDatabase);
        const auto demoUser = ScaleDatabase::sessionFor(demo.database(), kDemoUser, kNow);
        const auto demoBusy = postWithMostReplies(demo.database(), "DESC");
        const auto demoQuiet = postWithMostReplies(demo.database(), "ASC");

        std::printf("generated in %.1f s\n", generationSeconds);
        std::printf("%-30s %9s %9s %7s %9s %7s %8s\n", "read", "demo ms", "heavy ms", "heavy×", "light ms", "light×",
            "comp.steps");
        double worstHeavy = 0;
        double worstLight = 0;
        std::size_t compilingReads = 0;
        for (const auto& read : readCases()) {
            const auto demoRead = onDemo(read);
            const auto demoTime = demo.time(demoRead, demoUser, paramsFor(demo, demoRead, demoUser, demoBusy, demoQuiet));
            const auto heavyTime
                = large.time(read, users.heavy, paramsFor(large, read, users.heavy, users.busyPost, users.quietPost));
            const auto lightTime
                = large.time(read, users.light, paramsFor(large, read, users.light, users.busyPost, users.quietPost));
            const auto heavyRatio = heavyTime.milliseconds / demoTime.milliseconds;
            const auto lightRatio = lightTime.milliseconds / demoTime.milliseconds;
            const auto warmCompileSteps = demoTime.warmCompileSteps + heavyTime.warmCompileSteps + lightTime.warmCompileSteps;
            worstHeavy = std::max(worstHeavy, heavyRatio);
            worstLight = std::max(worstLight, lightRatio);
            compilingReads += warmCompileSteps > 0 ? 1 : 0;
            std::printf("%-30s %9.3f %9.3f %7.2f %9.3f %7.2f %8zu\n", read.label, demoTime.milliseconds,
                heavyTime.milliseconds, heavyRatio, lightTime.milliseconds, lightRatio, warmCompileSteps);
        }
        const auto faults = planFaults(folder / "large.db", large.statements());
        for (const auto& fault : faults)
            std::printf("plan fault: %s\n", fault.c_str());
        std::printf("worst heavy %.2f× (target %.1f×), worst light %.2f× (target %.1f×), %zu plan faults in %zu statements, "
                    "%zu reads compiling when warm (target 0)\n",
            worstHeavy, kHeavyTarget, worstLight, kLightTarget, faults.size(), large.statements().size(), compilingReads);
        state.counters["generate_s"] = generationSeconds;
        state.counters["worst_heavy_ratio"] = worstHeavy;
        state.counters["worst_light_ratio"] = worstLight;
        state.counters["plan_faults"] = static_cast<double>(faults.size());
        state.counters["reads_compiling_when_warm"] = static_cast<double>(compilingReads);
    }
}

}

BENCHMARK(BM_ServiceScale)->Iterations(1)->Unit(benchmark::kSecond);
