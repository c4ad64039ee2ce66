// What the writes anyone may send without a session cost beside many rows
// stored before them: 5,000,000 offer-wall clicks are stored under one name,
// then an anonymous click of that name is timed alone, and then a signed-in
// user's PayOrder while kLoops threads send anonymous clicks as fast as they
// are answered, all through the service's dispatcher (session check,
// handler, reply text) with the quota per address lifted, so that every
// click writes. Medians and worst of kRuns; the table goes to the standard
// output. Targets: a click within 10 ms, PayOrder's median within 20 ms.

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
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>
#include <stdlib.h>

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr std::int64_t kStoredClicks = 5000000;
constexpr int kLoops = 8;
constexpr int kRuns = 41;
constexpr std::int64_t kNow = 1800000000;
constexpr std::int64_t kDemoUser = 1;
constexpr const char* kSid = "anonymous-write-bench";
constexpr const char* kWallName = "youmi_1";
// The demo's prize of goods with neither a stock nor a limit per user.
constexpr int kPrizeId = 4;
constexpr int kPrizeOrderType = 3;

struct Times {
    double median = 0;
    double worst = 0;
};

Times timesOf(std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    return { milliseconds[milliseconds.size() / 2], milliseconds.back() };
}

class Service {
public:
    explicit Service(std::shared_ptr<service::Database> database)
        : m_context { std::move(database), service::ServiceConfig {}, service::SiteAddress::listeningOn("127.0.0.1", 8080) }
    {
        m_context.config.clock = [] { return kNow; };
        m_context.config.anonymousWritesPerMinute = std::numeric_limits<std::size_t>::max();
        service::Modules::registerAll(m_handlers);
    }

    // The request's body is made with its parameters, not filled in
    // afterwards: GCC's optimiser takes the JSON an assignment would replace
    // for one read uninitialised, inside nlohmann/json
    // (-Wmaybe-uninitialized, a false alarm that warnings as errors turn into
    // a failed build).
    json call(const char* module, const char* method, json params, const std::string& address)
    {
        service::ApiRequest request { module, method,
            service::RequestBody { service::Params(std::move(params)), {} }, address };
        return json::parse(m_dispatcher.dispatch(request).text());
    }

    double click(const std::string& address)
    {
        const auto start = Clock::now();
        auto reply = call("QuenmoorUI", "jfqClick", { { "name", kWallName } }, address);
        benchmark::DoNotOptimize(reply);
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    double payOrder()
    {
        const auto start = Clock::now();
        auto reply = call("AwardUI", "PayOrder", { { "sid", kSid }, { "Type", kPrizeOrderType }, { "AwardId", kPrizeId } },
            "127.0.0.1");
        const auto took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (reply.value("flag", 0) != 1)
            throw std::runtime_error("PayOrder failed: " + reply.dump());
        return took;
    }

private:
    service::ServiceContext m_context;
    service::Dispatcher m_dispatcher;
    service::Handlers m_handlers { m_dispatcher, m_context };
};

std::shared_ptr<service::Database> prepared(const std::string& path)
{
    auto database = service::Database::open(path);
    service::Seeder::seedOnce(*database, service::SeedKind::Demo, service::Seeder::defaultDirectory(), kNow);
    database->write([](SQLite::Database& connection) {
        connection.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
            + std::to_string(kStoredClicks) + ") INSERT INTO wall_clicks (name, created_at) SELECT '" + kWallName
            + "', " + std::to_string(kNow) + " FROM n");
        SQLite::Statement session(connection,
            "INSERT INTO sessions (sid, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)");
        session.bind(1, kSid);
        session.bind(2, kDemoUser);
        session.bind(3, kNow);
        session.bind(4, kNow + 24 * 60 * 60);
        session.exec();
        // Beans for every order the runs place.
        connection.exec("UPDATE balances SET beans = 100000000 WHERE user_id = " + std::to_string(kDemoUser));
    });
    return database;
}

void BM_AnonymousWritesBesideStoredRows(benchmark::State& state)
{
    for (auto _ : state) {
        bench_scale::ScratchFolder folder;
        const auto seedStart = Clock::now();
        Service site(prepared((folder / "service.db").string()));
        const auto seedSeconds = std::chrono::duration<double>(Clock::now() - seedStart).count();

        std::vector<double> alone;
        for (int run = 0; run < kRuns; ++run)
            alone.push_back(site.click("10.0.0.1"));
        std::vector<double> ordersAlone;
        for (int run = 0; run < kRuns; ++run)
            ordersAlone.push_back(site.payOrder());

        std::atomic<bool> stop { false };
        std::atomic<std::int64_t> loopClicks { 0 };
        std::vector<std::thread> loops;
        for (int loop = 0; loop < kLoops; ++loop) {
            loops.emplace_back([&, loop] {
                const auto address = "10.0.1." + std::to_string(loop + 1);
                while (!stop.load()) {
                    site.click(address);
                    ++loopClicks;
                }
            });
        }
        const auto loadStart = Clock::now();
        std::vector<double> ordersUnderLoad;
        std::vector<double> clicksUnderLoad;
        for (int run = 0; run < kRuns; ++run) {
            ordersUnderLoad.push_back(site.payOrder());
            clicksUnderLoad.push_back(site.click("10.0.0.2"));
        }
        const auto loadSeconds = std::chrono::duration<double>(Clock::now() - loadStart).count();
        stop = true;
        for (auto& loop : loops)
            loop.join();

        const auto click = timesOf(alone);
        const auto order = timesOf(ordersAlone);
        const auto loadedOrder = timesOf(ordersUnderLoad);
        const auto loadedClick = timesOf(clicksUnderLoad);
        std::printf("\n%lld stored clicks (seeded in %.0f s); ms, median / worst of %d\n",
            static_cast<long long>(kStoredClicks), seedSeconds, kRuns);
        std::printf("| anonymous click alone | %.3f / %.3f |\n", click.median, click.worst);
        std::printf("| PayOrder alone | %.3f / %.3f |\n", order.median, order.worst);
        std::printf("| PayOrder, %d anonymous loops | %.3f / %.3f |\n", kLoops, loadedOrder.median, loadedOrder.worst);
        std::printf("| anonymous click, %d anonymous loops | %.3f / %.3f |\n", kLoops, loadedClick.median, loadedClick.worst);
        std::printf("| the loops' clicks a second | %.0f |\n", static_cast<double>(loopClicks.load()) / loadSeconds);
        state.counters["click_ms"] = click.median;
        state.counters["pay_order_loaded_ms"] = loadedOrder.median;
        state.counters["pay_order_loaded_worst_ms"] = loadedOrder.worst;
    }
}

}

BENCHMARK(BM_AnonymousWritesBesideStoredRows)->Iterations(1)->Unit(benchmark::kSecond);
