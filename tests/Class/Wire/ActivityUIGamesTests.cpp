/*
 * Checks the three games ActivityUI reaches: scratch cards, the shake draw and the gold-guessing
 * bet. For each game, the info request and the join request are checked as posted bodies. The info
 * readers return a typed snapshot only for flag-1 replies, and the join readers return an
 * ActionAnswer that is Done, Refused or Unknown. Fixed replies come from the ActivityReplies and
 * ServiceReplies builders. The tables then feed hand-written replies with strings for numbers,
 * nulls, wrong types and non-JSON text to show what each reader accepts.
 */
#include "SessionStoreFixture.h"
#include "Wire/ActivityUI.h"
#include "support/Wire/ActivityReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ActivityUIGamesTest = SessionStoreFixture;

TEST_F(ActivityUIGamesTest, EveryGameRequestAsItGoesOnTheWire)
{
    struct Row {
        ServiceRequest request;
        const char* method;
        const char* body;
    };
    // JoinScratch posts its random figure as the string "4711", while JoinYaoyao posts time as the
    // number 99999; each body must match exactly, value types included.
    const std::vector<Row> rows = {
        {ActivityUI::getScratchInfo(), "GetScratchInfo", R"(PARAM={"sid":"sid-7f3a"})"},
        {ActivityUI::joinScratch(4711), "JoinScratch", R"(PARAM={"random":"4711","sid":"sid-7f3a"})"},
        {ActivityUI::getYaoInfo(), "GetYaoInfo", R"(PARAM={"sid":"sid-7f3a"})"},
        {ActivityUI::joinYaoyao(99999), "JoinYaoyao", R"(PARAM={"sid":"sid-7f3a","time":99999})"},
        {ActivityUI::getGuessGoldInfo(), "GetGuessGoldInfo", R"(PARAM={"sid":"sid-7f3a"})"},
        {ActivityUI::joinGuessGold(7), "JoinGuessGold", R"(PARAM={"Bets":"7","sid":"sid-7f3a"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        EXPECT_EQ(row.request.module(), "ActivityUI");
        EXPECT_EQ(row.request.method(), row.method);
        EXPECT_EQ(postedBody(row.request.dictionary()), row.body);
    }
}

TEST_F(ActivityUIGamesTest, ScratchInfoReplies)
{
    const auto info = ActivityUI::readScratchInfo(
        ServiceReply::parse(ActivityReplies::scratchInfo({.chances = 2, .level = 3, .prizes = {{2, 500}, {1, 1000}}})));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->chances, 2);
    EXPECT_EQ(info->level, 3);
    ASSERT_EQ(info->prizes.size(), 2u);
    EXPECT_EQ(info->prizes[0].level, 2) << "entries come in reply order";
    EXPECT_EQ(info->prizes[0].gold, 500);

    struct Row {
        std::string reply;
        bool read;
        std::size_t prizes;
        int chances;
        int level;
    };
    // SNum gives chances and SWin gives the level, from numbers or numeric strings; null reads as
    // 0, and a dictionary in place of the SPrizes list gives no prizes.
    const std::vector<Row> rows = {
        {R"({"flag":1,"body":{"SPrizes":[{"Num":"1","Gold":"30"}],"SNum":"4","SWin":"2"}})", true, 1, 4, 2},
        {R"({"flag":1,"body":{"SPrizes":null,"SNum":null}})", true, 0, 0, 0},
        {R"({"flag":1,"body":{"SPrizes":{"Num":1},"SNum":1,"SWin":9}})", true, 0, 1, 9},
        {R"({"flag":1})", true, 0, 0, 0},
        {ServiceReplies::failure(-1003), false, 0, 0, 0},
        {"<html>busy</html>", false, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto read = ActivityUI::readScratchInfo(ServiceReply::parse(row.reply));
        ASSERT_EQ(read.has_value(), row.read);
        if (!read)
            continue;
        EXPECT_EQ(read->prizes.size(), row.prizes);
        EXPECT_EQ(read->chances, row.chances);
        EXPECT_EQ(read->level, row.level);
    }
}

TEST_F(ActivityUIGamesTest, AClaimIsPaidRefusedOrUnknown)
{
    struct Row {
        std::string reply;
        ActionOutcome outcome;
        int level;
        int chances;
    };
    // A flag-1 claim is Done even when SWin is "0" and SNum is null, and both read as 0. Flag 3 or
    // a missing flag is Unknown even with a full body, because only the envelope decides the
    // outcome.
    const std::vector<Row> rows = {
        {ActivityReplies::scratchClaim(5, 1), ActionOutcome::Done, 5, 1},
        {R"({"flag":"1","body":{"SWin":"0","SNum":null}})", ActionOutcome::Done, 0, 0},
        {ServiceReplies::failure(-1), ActionOutcome::Refused, 0, 0},
        {R"({"flag":3,"body":{"SWin":5,"SNum":1}})", ActionOutcome::Unknown, 0, 0},
        {R"({"body":{"SWin":5,"SNum":1}})", ActionOutcome::Unknown, 0, 0},
        {"<html>busy</html>", ActionOutcome::Unknown, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto answer = ActivityUI::readJoinScratch(ServiceReply::parse(row.reply));
        EXPECT_EQ(answer.outcome, row.outcome);
        ASSERT_EQ(answer.result.has_value(), row.outcome == ActionOutcome::Done);
        if (!answer.result)
            continue;
        EXPECT_EQ(answer.result->level, row.level);
        EXPECT_EQ(answer.result->chances, row.chances);
    }
}

TEST_F(ActivityUIGamesTest, ShakeInfoReplies)
{
    // GoldRange is kept as a raw value and shown through description(), so "5-80" stays a range
    // string and 500 shows as "500".
    const auto info = ActivityUI::readYaoInfo(ServiceReply::parse(ActivityReplies::yaoInfo(1, 3, kit::Value("5-80"))));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->freeDraws, 1);
    EXPECT_EQ(info->taskDraws, 3);
    EXPECT_EQ(info->goldRange.description(), "5-80");
    const auto numericRange = ActivityUI::readYaoInfo(ServiceReply::parse(R"({"flag":1,"body":{"GoldRange":500}})"));
    EXPECT_EQ(numericRange->goldRange.description(), "500") << "the range is shown as it comes";
    EXPECT_FALSE(ActivityUI::readYaoInfo(ServiceReply::parse("not json")));
}

TEST_F(ActivityUIGamesTest, ADrawIsPaidRefusedOrUnknown)
{
    struct Row {
        std::string reply;
        ActionOutcome outcome;
        int freeDraws;
        int taskDraws;
        int gold;
    };
    // FNum, MNum and Gold feed freeDraws, taskDraws and gold, as yaoDraw(0, 2, 80) and the
    // null-flag row show. A non-numeric Gold reads as 0, but the draw is still Done.
    const std::vector<Row> rows = {
        {ActivityReplies::yaoDraw(0, 2, 80), ActionOutcome::Done, 0, 2, 80},
        {R"({"flag":1,"body":{"Gold":"x"}})", ActionOutcome::Done, 0, 0, 0},
        {ServiceReplies::failure(-1), ActionOutcome::Refused, 0, 0, 0},
        {R"({"flag":null,"body":{"FNum":0,"MNum":2,"Gold":80}})", ActionOutcome::Unknown, 0, 0, 0},
        {"not json", ActionOutcome::Unknown, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto answer = ActivityUI::readJoinYaoyao(ServiceReply::parse(row.reply));
        EXPECT_EQ(answer.outcome, row.outcome);
        ASSERT_EQ(answer.result.has_value(), row.outcome == ActionOutcome::Done);
        if (!answer.result)
            continue;
        EXPECT_EQ(answer.result->freeDraws, row.freeDraws);
        EXPECT_EQ(answer.result->taskDraws, row.taskDraws);
        EXPECT_EQ(answer.result->gold, row.gold);
    }
}

TEST_F(ActivityUIGamesTest, GuessInfoReplies)
{
    // lastPeriod stays a raw dictionary and is read by key, as with LWinGold.
    const auto info = ActivityUI::readGuessGoldInfo(ServiceReply::parse(ActivityReplies::guessInfo(
        {.goldLimit = 300, .betsGold = 20, .pool = 800, .players = 4, .secondsLeft = 59, .bet = 7,
         .last = {.result = 2, .bet = 2, .gold = 400, .winners = 2, .winGold = 200}})));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->goldLimit, 300);
    EXPECT_EQ(info->betsGold, 20);
    EXPECT_EQ(info->pool, 800);
    EXPECT_EQ(info->players, 4);
    EXPECT_EQ(info->secondsLeft, 59);
    EXPECT_EQ(info->bet, 7);
    EXPECT_EQ(info->lastPeriod["LWinGold"], kit::Value(200));

    // A period without a bet: "Bets" -1, or missing, which is not a bet on 0.
    for (const char* reply : {R"({"flag":1,"body":{"Bets":-1}})", R"({"flag":1,"body":{}})",
                              R"({"flag":1,"body":{"Bets":null}})"}) {
        // kNoBet is kept apart from 0, so the string "0" below reads as a real bet on 0.
        EXPECT_EQ(ActivityUI::readGuessGoldInfo(ServiceReply::parse(reply))->bet, ActivityUI::kNoBet) << reply;
    }
    EXPECT_EQ(ActivityUI::readGuessGoldInfo(ServiceReply::parse(R"({"flag":1,"body":{"Bets":"0"}})"))->bet, 0);
}

TEST_F(ActivityUIGamesTest, ABetIsTakenRefusedOrUnknown)
{
    // A "status" of 0 is the service's refusal inside a flag-1 reply.
    struct Row {
        std::string reply;
        ActionOutcome outcome;
    };
    // A flag-1 reply without a status is Refused, like status 0, while a status such as "2" is
    // Done. A flag-2 failure is Refused as for every action, and an unreadable flag is Unknown.
    const std::vector<Row> rows = {
        {ActivityReplies::betTaken(), ActionOutcome::Done},
        {R"({"flag":1,"body":{"status":"2"}})", ActionOutcome::Done},
        {ActivityReplies::betRefused(), ActionOutcome::Refused},
        {R"({"flag":1,"body":{}})", ActionOutcome::Refused},
        {ServiceReplies::failure(-1003), ActionOutcome::Refused},
        {R"({"flag":"yes","body":{"status":1}})", ActionOutcome::Unknown},
        {"<html>busy</html>", ActionOutcome::Unknown},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ActivityUI::readJoinGuessGold(ServiceReply::parse(row.reply)).outcome, row.outcome) << row.reply;
}

}
