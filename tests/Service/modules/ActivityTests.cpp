// The mini-games' requests (module "ActivityUI") against the real service:
// the scratch card's chances, live level and claims paid once per card; the
// shake draw's free and task draws paid once per draw; the number guess's
// periods on the service's clock, its bets and the close that draws and
// pays the winners. Every pay-out shows in the bean log.

#include "LoggedInTest.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <set>

namespace {

using nlohmann::json;
using service::AdminCommands;
using service_test::Device;
using service_test::LoggedInTest;
using service_test::ServiceHarness;

// The service's day boundaries are computed at UTC+8, which fixes when a guess period closes.
constexpr std::int64_t kChinaUtcOffsetSeconds = 8 * 60 * 60;
// ServiceHarness::kStartTime is 06:13:20 in China; a period closes at 20:00.
constexpr std::int64_t kSecondsUntilClose = 13 * 60 * 60 + 46 * 60 + 40;
// 86400 seconds: the time a new period has left at its start, and the clock step that brings a new
// free shake draw.
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// The error codes as they appear in the replies' "message" field.
constexpr int kMissingParameter = -1005;
constexpr int kMalformedRequest = -1001;

// Each test starts the service logged in as one user (userId, sid), with the clock offset set
// beforehand.
class ActivityTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        // This must be set before startLoggedIn, because the service reads its configuration when
        // it starts.
        harness.config().utcOffsetSeconds = kChinaUtcOffsetSeconds;
        startLoggedIn();
    }

    // An empty asSid leaves callModule to use its default session; passing another player's sid
    // makes the call as that player.
    json call(const std::string& method, json params = json::object(), const std::string& asSid = {})
    {
        return callModule("ActivityUI", method, std::move(params), asSid);
    }

    // Reads a level's prize from the stored table, so the expected pay-outs follow the seeded
    // prizes instead of being hard-coded.
    std::int64_t prizeOf(int level)
    {
        return harness.database()->read([&](SQLite::Database& connection) {
            SQLite::Statement query(connection, "SELECT beans FROM scratch_prizes WHERE level = ?");
            query.bind(1, level);
            query.executeStep();
            return query.getColumn(0).getInt64();
        });
    }
};

TEST_F(ActivityTest, ScratchInfoListsSevenLevelsAndNoCardWithoutChances)
{
    auto reply = call("GetScratchInfo");
    ASSERT_EQ(reply["flag"], 1) << reply.dump();
    const auto& body = reply["body"];
    // A new user has no chances, so both the chance count and the live card's level are 0.
    EXPECT_EQ(body["SNum"], 0);
    EXPECT_EQ(body["SWin"], 0);
    ASSERT_EQ(body["SPrizes"].size(), 7u);
    // Entry level-1 must carry Num == level, so the list is ordered by level, from 1 to 7.
    for (int level = 1; level <= 7; ++level) {
        EXPECT_EQ(body["SPrizes"][level - 1]["Num"], level);
        EXPECT_EQ(body["SPrizes"][level - 1]["Gold"], prizeOf(level));
    }
}

TEST_F(ActivityTest, AClaimPaysTheLiveCardOnceAndDrawsTheNext)
{
    // With two chances the service draws a live card at once, and its level lies between 1 and 7.
    harness.admin().setChances(userId, AdminCommands::Game::Scratch, 2);
    auto info = call("GetScratchInfo")["body"];
    EXPECT_EQ(info["SNum"], 2);
    int level = info["SWin"];
    ASSERT_GE(level, 1);
    ASSERT_LE(level, 7);
    EXPECT_EQ(call("GetScratchInfo")["body"]["SWin"], level) << "the live card keeps its level";

    // The "random" value identifies the claim: sending it again must neither pay again nor move to
    // another card.
    auto claim = call("JoinScratch", { { "random", "4711" } });
    ASSERT_EQ(claim["flag"], 1) << claim.dump();
    EXPECT_EQ(claim["body"]["SNum"], 1);
    int next = claim["body"]["SWin"];
    EXPECT_GE(next, 1);
    // The first claim pays the level drawn before it, not the next card's level.
    EXPECT_EQ(balance(), prizeOf(level));

    auto again = call("JoinScratch", { { "random", "4711" } });
    EXPECT_EQ(again["body"], claim["body"]) << "the same card sent again reports the state";
    EXPECT_EQ(balance(), prizeOf(level));

    // A new value claims the second card; with no chances left, both counts drop to 0.
    auto last = call("JoinScratch", { { "random", "93" } })["body"];
    EXPECT_EQ(last["SNum"], 0);
    EXPECT_EQ(last["SWin"], 0);
    EXPECT_EQ(balance(), prizeOf(level) + prizeOf(next));

    EXPECT_EQ(call("JoinScratch", { { "random", "5" } })["body"], last) << "no card, nothing paid";
    EXPECT_EQ(balance(), prizeOf(level) + prizeOf(next));
    // Exactly two claim rows, one per paid card, however many times claims were sent.
    EXPECT_EQ(harness.countRows("scratch_claims"), 2);
    // Checks that the user's balance agrees with the bean log after all the pay-outs.
    expectLedgerAgrees(userId);
}

TEST_F(ActivityTest, AnInviteeWhoDidATaskStepEarnsAChance)
{
    Device invitee;
    // A distinct sharedId makes the login create a second user instead of reusing the fixture's.
    invitee.sharedId = "shared-invitee";
    auto inviteeId = std::stoll(harness.login(invitee)["UserId"].get<std::string>());
    harness.database()->write([&](SQLite::Database& connection) {
        // Sets the invitation link directly in the database; a link alone earns no chance.
        connection.exec("UPDATE users SET invited_by = " + std::to_string(userId) + " WHERE id = " + std::to_string(inviteeId));
    });
    EXPECT_EQ(call("GetScratchInfo")["body"]["SNum"], 0) << "an invitee counts once they did a task step";
    harness.database()->write([&](SQLite::Database& connection) {
        // One task with one step, completed by the invitee, is enough to earn the inviter one
        // chance.
        connection.exec("INSERT INTO tasks (id, kind, title) VALUES (1, 'app', 'A')");
        connection.exec("INSERT INTO task_steps (task_id, step_order, kind, beans) VALUES (1, 1, 'install', 10)");
        connection.exec("INSERT INTO task_progress (user_id, step_id, completed_at) VALUES (" + std::to_string(inviteeId) + ", 1, 0)");
    });
    EXPECT_EQ(call("GetScratchInfo")["body"]["SNum"], 1);
}

TEST_F(ActivityTest, ShakeDrawsSpendTheFreeDrawThenTaskDrawsAndPayOncePerDraw)
{
    auto info = call("GetYaoInfo");
    ASSERT_EQ(info["flag"], 1) << info.dump();
    // A fresh user has one free draw, no task draws, and winnings in the range 1 to 50.
    EXPECT_EQ(info["body"]["FNum"], 1);
    EXPECT_EQ(info["body"]["MNum"], 0);
    EXPECT_EQ(info["body"]["GoldRange"], "1-50");

    // The "time" value identifies the draw, so resending it returns the same result and pays
    // nothing more.
    auto draw = call("JoinYaoyao", { { "time", 81234 } });
    ASSERT_EQ(draw["flag"], 1) << draw.dump();
    std::int64_t won = draw["body"]["Gold"];
    EXPECT_GE(won, 1);
    EXPECT_LE(won, 50);
    EXPECT_EQ(draw["body"]["FNum"], 0);
    EXPECT_EQ(balance(), won);
    EXPECT_EQ(call("JoinYaoyao", { { "time", 81234 } })["body"], draw["body"]) << "the same draw sent again";
    EXPECT_EQ(balance(), won);

    // A new draw with no chances left reports all zeros and pays nothing.
    auto none = call("JoinYaoyao", { { "time", 5 } })["body"];
    EXPECT_EQ(none, json({ { "FNum", 0 }, { "MNum", 0 }, { "Gold", 0 } }));

    // A task chance is spent after the free draw is gone, leaving MNum at 0.
    harness.admin().setChances(userId, AdminCommands::Game::Shake, 1);
    auto task = call("JoinYaoyao", { { "time", 6 } })["body"];
    EXPECT_GE(task["Gold"], 1);
    EXPECT_EQ(task["MNum"], 0);

    harness.advanceClock(kSecondsPerDay);
    // Takes a new session after the day has passed and stores it in sid, so the following calls
    // use it.
    sid = harness.login(device)["sid"].get<std::string>();
    EXPECT_EQ(call("GetYaoInfo")["body"]["FNum"], 1) << "a new day brings its free draw";
    expectLedgerAgrees(userId);
}

TEST_F(ActivityTest, MissingOrBadTokensAndDigitsAreRefused)
{
    struct Case {
        const char* method;
        json params;
        int code;
    };
    // "10" and "-1" are not single digits and are refused as malformed; "seven" is not a number
    // and counts as missing.
    const Case cases[] = {
        { "JoinScratch", json::object(), kMissingParameter },
        { "JoinYaoyao", json::object(), kMissingParameter },
        { "JoinGuessGold", json::object(), kMissingParameter },
        { "JoinGuessGold", { { "Bets", "10" } }, kMalformedRequest },
        { "JoinGuessGold", { { "Bets", "-1" } }, kMalformedRequest },
        { "JoinGuessGold", { { "Bets", "seven" } }, kMissingParameter },
    };
    for (const auto& test : cases) {
        auto reply = call(test.method, test.params);
        EXPECT_EQ(reply["flag"], 2) << test.method << " " << test.params.dump();
        EXPECT_EQ(reply["message"], test.code) << test.method << " " << test.params.dump();
    }
    // No refused request charged anything, so the balance stays at 0.
    EXPECT_EQ(balance(), 0);
}

TEST_F(ActivityTest, AGuessPeriodTakesOneBetPerUserAboveTheLimit)
{
    auto info = call("GetGuessGoldInfo");
    ASSERT_EQ(info["flag"], 1) << info.dump();
    const auto& body = info["body"];
    EXPECT_EQ(body["GoldLimit"], 100);
    EXPECT_EQ(body["BetsGold"], 10);
    EXPECT_EQ(body["Gold"], 1000);
    EXPECT_EQ(body["Num"], 0);
    // 49600 seconds remain until today's 20:00 close. A Bets of -1 means no bet has been placed
    // yet.
    EXPECT_EQ(body["Time"], kSecondsUntilClose);
    EXPECT_EQ(body["Bets"], -1);
    EXPECT_EQ(body["LastLty"]["LResult"], "-");

    // A balance of exactly 100 equals the limit and is refused (status 0); one bean more makes
    // 101, and the 10-bean bet leaves 91.
    harness.admin().creditBeans(userId, 100);
    EXPECT_EQ(call("JoinGuessGold", { { "Bets", "3" } })["body"]["status"], 0) << "a balance equal to the limit";
    harness.admin().creditBeans(userId, 1);
    EXPECT_EQ(call("JoinGuessGold", { { "Bets", "3" } })["body"]["status"], 1);
    EXPECT_EQ(balance(), 91);
    // Repeating the same digit reports success but charges nothing; a different digit is refused.
    EXPECT_EQ(call("JoinGuessGold", { { "Bets", "3" } })["body"]["status"], 1) << "the same bet again is taken once";
    EXPECT_EQ(call("JoinGuessGold", { { "Bets", "4" } })["body"]["status"], 0) << "one bet per period";
    EXPECT_EQ(balance(), 91);

    auto after = call("GetGuessGoldInfo")["body"];
    EXPECT_EQ(after["Bets"], 3);
    EXPECT_EQ(after["Num"], 1);
    // The pool grows by one bet: 1000 + 10 = 1010.
    EXPECT_EQ(after["Gold"], 1010);
    expectLedgerAgrees(userId);
}

TEST_F(ActivityTest, APeriodClosesOnTheServiceClockAndPaysItsWinnerHalfThePool)
{
    // Ten players, one on each digit: exactly one wins, whatever is drawn.
    std::vector<std::pair<std::int64_t, std::string>> players;
    // Each player gets 200 beans and bets 10, leaving 190. The pool becomes 1000 + 10 × 10 = 1100.
    for (int digit = 0; digit < 10; ++digit) {
        Device player;
        player.sharedId = "shared-player-" + std::to_string(digit);
        auto body = harness.login(player);
        auto id = std::stoll(body["UserId"].get<std::string>());
        harness.admin().creditBeans(id, 200);
        players.emplace_back(id, body["sid"].get<std::string>());
        ASSERT_EQ(call("JoinGuessGold", { { "Bets", std::to_string(digit) } }, players.back().second)["body"]["status"], 1);
    }
    // One second before the close the period is still open, with Time at 1. The next second closes
    // it.
    harness.advanceClock(kSecondsUntilClose - 1);
    EXPECT_EQ(call("GetGuessGoldInfo")["body"]["Time"], 1);
    harness.advanceClock(1);

    auto next = call("GetGuessGoldInfo")["body"];
    // The period that opens at the close runs a full day and has no bets yet.
    EXPECT_EQ(next["Time"], kSecondsPerDay) << "the next period closes a day later";
    EXPECT_EQ(next["Num"], 0);
    const auto& last = next["LastLty"];
    // The drawn digit also serves as an index into players, since player i bet on digit i.
    int result = last["LResult"];
    EXPECT_EQ(last["LNum"], 1);
    // The winner's share is half the pool: 1100 / 2 = 550.
    EXPECT_EQ(last["LGold"], (1000 + 10 * 10) / 2);
    // The fixture's own user placed no bet in that period, so they see no bet and no winnings.
    EXPECT_EQ(last["LBets"], -1);
    EXPECT_EQ(last["LWinGold"], 0);

    auto winner = call("GetGuessGoldInfo", json::object(), players[result].second)["body"]["LastLty"];
    EXPECT_EQ(winner["LBets"], result);
    EXPECT_EQ(winner["LWinGold"], 550);
    for (int digit = 0; digit < 10; ++digit) {
        // Only the player on the drawn digit gains the 550; everyone else keeps 190.
        EXPECT_EQ(balance(players[digit].first), digit == result ? 190 + 550 : 190) << digit;
        expectLedgerAgrees(players[digit].first);
    }
}

TEST_F(ActivityTest, TheOperatorClosesAPeriodAtOnce)
{
    Device player;
    player.sharedId = "shared-player";
    auto body = harness.login(player);
    auto playerId = std::stoll(body["UserId"].get<std::string>());
    // 500 beans minus the 10-bean bet leaves 490. A win on 5 would pay (1000 + 10) / 2 = 505.
    harness.admin().creditBeans(playerId, 500);
    ASSERT_EQ(call("JoinGuessGold", { { "Bets", "5" } }, body["sid"].get<std::string>())["body"]["status"], 1);

    auto outcome = harness.admin().run({ "close-guess-period" });
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    // A second close finds no open period and says so.
    EXPECT_EQ(harness.admin().run({ "close-guess-period" }).output, "no guess period was open\n");

    auto last = call("GetGuessGoldInfo")["body"]["LastLty"];
    int result = last["LResult"];
    // The draw is random, so the expectations depend on whether 5 was drawn.
    EXPECT_EQ(last["LNum"], result == 5 ? 1 : 0);
    EXPECT_EQ(balance(playerId), 490 + (result == 5 ? 505 : 0));
    expectLedgerAgrees(playerId);
}

TEST_F(ActivityTest, TheOperatorSetsChancesAndRefusesBadUsage)
{
    EXPECT_EQ(harness.admin().run({ "set-chances", std::to_string(userId), "scratch", "3" }).exitCode, 0);
    EXPECT_EQ(call("GetScratchInfo")["body"]["SNum"], 3);
    EXPECT_EQ(harness.admin().run({ "set-chances", std::to_string(userId), "shake", "4" }).exitCode, 0);
    EXPECT_EQ(call("GetYaoInfo")["body"]["MNum"], 4);
    // An unknown game name gives exit code 2; a negative count or an unknown user gives 1.
    EXPECT_EQ(harness.admin().run({ "set-chances", std::to_string(userId), "dice", "4" }).exitCode, 2);
    EXPECT_EQ(harness.admin().run({ "set-chances", std::to_string(userId), "shake", "-1" }).exitCode, 1);
    EXPECT_EQ(harness.admin().run({ "set-chances", "999", "shake", "1" }).exitCode, 1);
}

}
