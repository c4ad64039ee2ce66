// Many clients at once: fifty clients log the same device in and report
// over HTTP while an operator's process moves the same user's beans through
// its own connection. No request fails, the device stays one user, and the
// balance equals the sum of its logged moves and never went below 0.
// Fifty orders at once for the last item of a prize give one order, and
// fifty orders at once over a balance that pays for three give three; the
// others are refused with their codes and no balance goes below 0. The
// games pay once however many clients ask at the same moment: fifty claims
// of one scratch card, and a guess period seen closed by fifty clients and
// the operator at once.

#include "ServiceHarness.h"

#include "domain/BeanLedger.h"
#include "domain/Prize.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

using service_test::Device;
using service_test::ServiceHarness;

// 50 clients sending 40 requests each, one request of every four kinds in turn, make 50 * 40 / 4 =
// 500 requests of each kind.
constexpr int kClients = 50;
constexpr int kRequestsPerClient = 40;
constexpr std::int64_t kCredit = 5;
// Each debit is larger than each credit, so the balance can run short. A refused debit throws
// AdminError and is counted instead of summed.
constexpr std::int64_t kDebit = -7;
constexpr int kParallelOrders = 50;
constexpr std::int64_t kPrizePrice = 300;

TEST(Concurrency, FiftyParallelClientsKeepTheBalanceConsistent)
{
    ServiceHarness harness;
    harness.start();
    Device device;
    // The login reply gives the user id as decimal text; it is parsed once here for the ledger
    // queries.
    auto userId = std::stoll(harness.login(device)["UserId"].get<std::string>());

    // The operator's commands run as another process would: on a connection of their own.
    auto operatorDatabase = service::Database::open(
        harness.database()->read([](SQLite::Database& connection) { return connection.getFilename(); }));
    service::AdminCommands operatorCommands(operatorDatabase);

    // expectedBalance sums only the moves that went through. At the end it must equal both the
    // stored balance and the logged total.
    std::atomic<int> failures { 0 };
    std::atomic<std::int64_t> expectedBalance { 0 };
    std::atomic<int> refusedDebits { 0 };
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        // Each thread captures its own index, so even and odd clients pass a different second
        // argument to loginParams.
        clients.emplace_back([&, client] {
            std::string sid;
            for (int request = 0; request < kRequestsPerClient; ++request) {
                // request % 4 cycles through login, credit, scene report and debit in that order.
                // Because the login comes first, each scene report uses this client's latest sid,
                // or an empty one if that login failed.
                switch (request % 4) {
                case 0: {
                    // Every login from the one shared device must resolve to the same user id; any
                    // other id counts as a failure.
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
    // One scene_reports row is expected per case-2 request: 50 * 40 / 4 = 500.
    EXPECT_EQ(harness.countRows("scene_reports"), kClients * kRequestsPerClient / 4);
    harness.database()->read([&](SQLite::Database& connection) {
        EXPECT_EQ(service::BeanLedger::balance(connection, userId), expectedBalance.load());
        EXPECT_EQ(service::BeanLedger::loggedTotal(connection, userId), expectedBalance.load());
        EXPECT_EQ(connection.execAndGet("SELECT MIN(balance_after) >= 0 FROM bean_log").getInt(), 1);
        // Each client makes 10 credits and 10 debits, giving 50 * 10 * 2 = 1000 moves, less the
        // refused debits, which leave no row.
        EXPECT_EQ(connection.execAndGet("SELECT COUNT(*) FROM bean_log").getInt(),
            kClients * kRequestsPerClient / 4 * 2 - refusedDebits.load());
    });
}

// Sends one "PayOrder" of prize 1 per session, all at once, and returns each reply's "flag" and "message".
std::vector<std::pair<int, int>> orderAtOnce(const ServiceHarness& harness, const std::vector<std::string>& sids)
{
    // The vector is sized before the threads start, and each thread writes only its own slot, so
    // no lock is needed.
    std::vector<std::pair<int, int>> outcomes(sids.size());
    std::vector<std::thread> buyers;
    for (std::size_t buyer = 0; buyer < sids.size(); ++buyer) {
        buyers.emplace_back([&, buyer] {
            // A missing flag or message reads as 0, so a success compares as {1, 0} and a refusal
            // as {2, code}.
            auto reply = harness.postParams("AwardUI", "PayOrder", { { "sid", sids[buyer] }, { "Type", 3 }, { "AwardId", 1 } }).json();
            outcomes[buyer] = { reply.value("flag", 0), reply.value("message", 0) };
        });
    }
    for (auto& buyer : buyers)
        buyer.join();
    return outcomes;
}

// Every order test buys prize 1 at kPrizePrice; only its stock differs between tests.
void addPrize(ServiceHarness& harness, std::int64_t stock)
{
    harness.database()->write([&](SQLite::Database& connection) {
        SQLite::Statement insert(connection,
            "INSERT INTO prizes (id, kind, name, price, stock, per_user_limit) VALUES (1, 1, '兑换码', ?, ?, -1)");
        insert.bind(1, kPrizePrice);
        insert.bind(2, stock);
        insert.exec();
    });
}

// For every user, the stored balance must equal the sum of the logged moves. No logged
// balance_after and no current balance may be below 0.
void expectEveryLedgerConsistent(ServiceHarness& harness)
{
    harness.database()->read([&](SQLite::Database& connection) {
        SQLite::Statement users(connection, "SELECT id FROM users");
        while (users.executeStep()) {
            auto id = users.getColumn(0).getInt64();
            EXPECT_EQ(service::BeanLedger::balance(connection, id), service::BeanLedger::loggedTotal(connection, id)) << id;
        }
        EXPECT_EQ(connection.execAndGet("SELECT COUNT(*) FROM bean_log WHERE balance_after < 0").getInt(), 0);
        EXPECT_EQ(connection.execAndGet("SELECT COUNT(*) FROM balances WHERE beans < 0").getInt(), 0);
    });
}

int countOf(const std::vector<std::pair<int, int>>& outcomes, std::pair<int, int> outcome)
{
    return static_cast<int>(std::count(outcomes.begin(), outcomes.end(), outcome));
}

TEST(Concurrency, FiftyBuyersOfTheLastItemMakeExactlyOneOrder)
{
    // 1000 beans cover the 300 price, so stock is the only thing that can refuse one of these
    // orders.
    constexpr std::int64_t kBeansEach = 1000;
    ServiceHarness harness;
    harness.start();
    addPrize(harness, 1);
    std::vector<std::string> sids;
    for (int buyer = 0; buyer < kParallelOrders; ++buyer) {
        Device device;
        // A distinct sharedId gives each buyer its own device and so its own balance; only the
        // single stocked item is contended.
        device.sharedId = "buyer-" + std::to_string(buyer);
        auto body = harness.login(device);
        sids.push_back(body["sid"].get<std::string>());
        harness.admin().creditBeans(std::stoll(body["UserId"].get<std::string>()), kBeansEach);
    }

    auto outcomes = orderAtOnce(harness, sids);

    EXPECT_EQ(countOf(outcomes, { 1, 0 }), 1);
    EXPECT_EQ(countOf(outcomes, { 2, static_cast<int>(service::ErrorCode::OutOfStock) }), kParallelOrders - 1);
    EXPECT_EQ(harness.countRows("orders"), 1);
    harness.database()->read([&](SQLite::Database& connection) {
        EXPECT_EQ(connection.execAndGet("SELECT stock FROM prizes WHERE id = 1").getInt(), 0);
        // 50 * 1000 - 300 = 49700 beans must remain across all balances after the one order.
        EXPECT_EQ(connection.execAndGet("SELECT SUM(beans) FROM balances").getInt64(), kParallelOrders * kBeansEach - kPrizePrice);
    });
    expectEveryLedgerConsistent(harness);
}

TEST(Concurrency, FiftyOrdersOverABalanceForThreePayExactlyThree)
{
    constexpr int kAffordable = 3;
    ServiceHarness harness;
    harness.start();
    addPrize(harness, service::Prize::kPlentyStock);
    Device device;
    auto body = harness.login(device);
    auto userId = std::stoll(body["UserId"].get<std::string>());
    // 3 * 300 + 300 - 1 = 1199 beans pay for three orders (900) and leave 299, one short of a
    // fourth.
    harness.admin().creditBeans(userId, kAffordable * kPrizePrice + kPrizePrice - 1);

    // All 50 orders use the same session, so they race on one balance.
    auto outcomes = orderAtOnce(harness, std::vector<std::string>(kParallelOrders, body["sid"].get<std::string>()));

    EXPECT_EQ(countOf(outcomes, { 1, 0 }), kAffordable);
    EXPECT_EQ(countOf(outcomes, { 2, static_cast<int>(service::ErrorCode::NotEnoughBeans) }), kParallelOrders - kAffordable);
    EXPECT_EQ(harness.countRows("orders"), kAffordable);
    harness.database()->read([&](SQLite::Database& connection) {
        // 1199 - 3 * 300 = 299 beans remain.
        EXPECT_EQ(service::BeanLedger::balance(connection, userId), kPrizePrice - 1);
    });
    expectEveryLedgerConsistent(harness);
}

constexpr int kPlayers = 20;
constexpr std::int64_t kPlayerBeans = 200;
constexpr std::int64_t kChinaUtcOffsetSeconds = 8 * 60 * 60;
// ServiceHarness::kStartTime is 06:13:20 in China; a period closes at 20:00.
constexpr std::int64_t kSecondsUntilClose = 13 * 60 * 60 + 46 * 60 + 40;

// Opens a second connection to the same database file, so the operator's commands do not share the
// service's connection.
std::shared_ptr<service::Database> operatorConnection(const ServiceHarness& harness)
{
    return service::Database::open(
        harness.database()->read([](SQLite::Database& connection) { return connection.getFilename(); }));
}

void expectLedgerAgrees(const ServiceHarness& harness, std::int64_t userId)
{
    harness.database()->read([&](SQLite::Database& connection) {
        EXPECT_EQ(service::BeanLedger::loggedTotal(connection, userId), service::BeanLedger::balance(connection, userId));
    });
}

TEST(Concurrency, FiftyParallelClaimsOfOneScratchCardPayOnce)
{
    ServiceHarness harness;
    harness.start();
    auto body = harness.login(Device {});
    auto userId = std::stoll(body["UserId"].get<std::string>());
    std::string sid = body["sid"];
    // With three chances, every one of the 50 replies must report two left (SNum 2) whichever
    // request made the claim.
    harness.admin().setChances(userId, service::AdminCommands::Game::Scratch, 3);
    // The level is read before the claims, so the balance can be checked against the beans of that
    // level's prize.
    int level = harness.postParams("ActivityUI", "GetScratchInfo", { { "sid", sid } }).json()["body"]["SWin"];

    std::atomic<int> failures { 0 };
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back([&] {
            auto reply = harness.postParams("ActivityUI", "JoinScratch", { { "sid", sid }, { "random", "31337" } }).json();
            if (reply["flag"] != 1 || reply["body"]["SNum"] != 2)
                ++failures;
        });
    }
    for (auto& client : clients)
        client.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(harness.countRows("scratch_claims"), 1);
    harness.database()->read([&](SQLite::Database& connection) {
        SQLite::Statement prize(connection, "SELECT beans FROM scratch_prizes WHERE level = ?");
        prize.bind(1, level);
        prize.executeStep();
        EXPECT_EQ(service::BeanLedger::balance(connection, userId), prize.getColumn(0).getInt64());
    });
    expectLedgerAgrees(harness, userId);
}

TEST(Concurrency, AGuessPeriodSeenClosedByManyIsDrawnAndPaidOnce)
{
    ServiceHarness harness;
    // The offset is set before start, so the 20:00 China close falls at kStartTime +
    // kSecondsUntilClose.
    harness.config().utcOffsetSeconds = kChinaUtcOffsetSeconds;
    harness.start();

    // Two players on each digit: exactly two win, whatever is drawn.
    std::vector<std::pair<std::int64_t, std::string>> players;
    for (int player = 0; player < kPlayers; ++player) {
        Device device;
        device.sharedId = "shared-player-" + std::to_string(player);
        auto body = harness.login(device);
        players.emplace_back(std::stoll(body["UserId"].get<std::string>()), body["sid"].get<std::string>());
        harness.admin().creditBeans(players.back().first, kPlayerBeans);
    }
    std::atomic<int> failures { 0 };
    std::vector<std::thread> bettors;
    for (int player = 0; player < kPlayers; ++player) {
        bettors.emplace_back([&, player] {
            // Each player bets the digit player % 10, so each of the digits 0 to 9 gets exactly
            // two bettors.
            auto params = nlohmann::json { { "sid", players[player].second }, { "Bets", std::to_string(player % 10) } };
            if (harness.postParams("ActivityUI", "JoinGuessGold", params).json()["body"]["status"] != 1)
                ++failures;
        });
    }
    for (auto& bettor : bettors)
        bettor.join();
    ASSERT_EQ(failures.load(), 0);

    // Moves the service clock to the close. The operator's clock function returns the same
    // instant, so both see the period as closed.
    harness.advanceClock(kSecondsUntilClose);
    auto operatorDatabase = operatorConnection(harness);
    service::AdminCommands operatorCommands(operatorDatabase, [] { return ServiceHarness::kStartTime + kSecondsUntilClose; });
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back([&, client] {
            // Client 0 is the operator; the other 49 threads are readers, any of which may be the
            // first to see the period closed.
            if (client == 0) {
                operatorCommands.closeGuessPeriod();
                return;
            }
            auto sid = players[client % kPlayers].second;
            if (harness.postParams("ActivityUI", "GetGuessGoldInfo", { { "sid", sid } }).json()["flag"] != 1)
                ++failures;
        });
    }
    for (auto& client : clients)
        client.join();

    EXPECT_EQ(failures.load(), 0);
    // (1000 + 20 * 10) / 2 / 2 = 300 beans, the share each of the two winners is expected to get.
    // The 20 * 10 is the twenty 10-bean bets.
    auto share = (1000 + kPlayers * 10) / 2 / 2;
    harness.database()->read([&](SQLite::Database& connection) {
        // A reader that came first drew the period and opened the next one;
        // the operator's command, coming after it, then closes that next,
        // empty period, as the command closes whatever period is open. So
        // one period with bets is drawn, and any other drawn one paid nobody.
        EXPECT_EQ(connection.execAndGet("SELECT COUNT(*) FROM guess_periods WHERE result IS NOT NULL AND collected > 0")
                      .getInt(),
            1);
        EXPECT_LE(connection.execAndGet("SELECT COUNT(*) FROM guess_periods WHERE result IS NOT NULL").getInt(), 2);
        EXPECT_EQ(connection.execAndGet("SELECT COALESCE(SUM(paid_out), 0) FROM guess_periods WHERE collected = 0").getInt(),
            0);
        EXPECT_EQ(connection.execAndGet("SELECT COUNT(*) FROM bean_log WHERE reason = 'guess_win'").getInt(), 2);
        EXPECT_EQ(connection.execAndGet("SELECT SUM(delta) FROM bean_log WHERE reason = 'guess_win'").getInt(), 2 * share);
        auto result = connection.execAndGet("SELECT result FROM guess_periods WHERE result IS NOT NULL AND collected > 0")
                          .getInt();
        for (int player = 0; player < kPlayers; ++player) {
            auto won = player % 10 == result ? share : 0;
            // A winner ends with 200 - 10 + 300 = 490 beans, any other player with 190.
            EXPECT_EQ(service::BeanLedger::balance(connection, players[player].first), kPlayerBeans - 10 + won) << player;
        }
    });
    for (const auto& player : players)
        expectLedgerAgrees(harness, player.first);
}

// --- The profile: nickname and avatar -----------------------------------

TEST(Concurrency, TenParallelNicknameChangesPayTheGiftOnce)
{
    constexpr int kNicknameClients = 10;
    ServiceHarness harness;
    harness.start();
    auto body = harness.login(Device {});
    auto userId = std::stoll(body["UserId"].get<std::string>());
    std::string sid = body["sid"];
    harness.database()->write([&](SQLite::Database& connection) {
        connection.exec("UPDATE users SET icon_url = '/uploads/1.jpg' WHERE id = " + std::to_string(userId));
    });

    std::atomic<int> set { 0 };
    std::atomic<int> paid { 0 };
    std::vector<std::thread> clients;
    for (int client = 0; client < kNicknameClients; ++client) {
        clients.emplace_back([&] {
            // All ten clients ask for the same nickname at once.
            auto reply = harness.postParams("MyCenterUI", "SetNick", { { "sid", sid }, { "Nick", "小明明明" } }).json();
            if (reply["flag"] == 1) {
                ++set;
                // On success the message carries the beans paid; the ten are summed to check that
                // the gift is paid only once.
                paid += reply["message"].get<int>();
            }
        });
    }
    for (auto& client : clients)
        client.join();

    EXPECT_EQ(set.load(), 1);
    harness.database()->read([&](SQLite::Database& connection) {
        const auto gift = service::BeanLedger::balance(connection, userId);
        EXPECT_EQ(paid.load(), gift);
        EXPECT_GT(gift, 0);
        SQLite::Statement moves(connection, "SELECT COUNT(*) FROM bean_log WHERE user_id = ? AND reason = 'nickname_gift'");
        moves.bind(1, static_cast<std::int64_t>(userId));
        moves.executeStep();
        // Exactly one nickname_gift move is logged for the ten requests.
        EXPECT_EQ(moves.getColumn(0).getInt(), 1);
    });
    expectLedgerAgrees(harness, userId);
}

}

