/*
 * Checks the share-reward calls of ActivityUI. Each of these requests carries a random figure, and
 * GetShareRewardGold and PutShareRewardUp also carry a Sign worked out by shareRewardSign or
 * praiseSign from the session id and the entry's values. The fixture pins the random source so
 * that every body can be compared exactly. A request rebuilt with withSession is signed again
 * under its new session. readShareReward returns a page only for flag 1, and the gold and praise
 * readers return Done, Refused or Unknown answers.
 */
#include "Foundation/Random.h"
#include "SessionStoreFixture.h"
#include "Wire/ActivityUI.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class ActivityUIShareTest : public SessionStoreFixture {
protected:
    // The largest 32-bit value gives the largest random figure, 429496.
    kit::Random::SourceGuard fixedRandom = kit::Random::setSourceForTesting([] { return 4294967295u; });
};

TEST_F(ActivityUIShareTest, EveryShareRequestAsItGoesOnTheWire)
{
    struct Row {
        ServiceRequest request;
        const char* method;
        const char* body;
    };
    // Shid is posted as it came, a number or a string, yet both gold rows carry the same Sign;
    // ShareId is posted as a string, while PageNum stays a number.
    const std::vector<Row> rows = {
        {ActivityUI::getShareReward(3), "GetShareReward", R"(PARAM={"PageNum":3,"randNum":429496,"sid":"sid-7f3a"})"},
        {ActivityUI::getShareRewardGold(kit::Value(15), 3), "GetShareRewardGold",
         R"(PARAM={"ShareId":"3","Shid":15,"Sign":"1f0b1aef7e45bf4a52c69af8b3b500ea","sid":"sid-7f3a","timeRan":429496})"},
        {ActivityUI::getShareRewardGold(kit::Value("15"), 3), "GetShareRewardGold",
         R"(PARAM={"ShareId":"3","Shid":"15","Sign":"1f0b1aef7e45bf4a52c69af8b3b500ea","sid":"sid-7f3a","timeRan":429496})"},
        {ActivityUI::putShareRewardUp(kit::Value(15)), "PutShareRewardUp",
         R"(PARAM={"Shid":15,"Sign":"4e0fcbd0d5a64b29acc01b042a2297e1","randNum":429496,"sid":"sid-7f3a"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        EXPECT_EQ(row.request.module(), "ActivityUI");
        EXPECT_EQ(row.request.method(), row.method);
        EXPECT_EQ(postedBody(row.request.dictionary()), row.body);
    }
}

TEST_F(ActivityUIShareTest, TheSignaturesOverTheSessionAreSignedAgainUnderANewSession)
{
    // A share's action is sent again under the session of the moment, with
    // its token (ActionRequest): the service checks the signature against
    // the session the request names.
    const ServiceRequest reward =
        ActivityUI::getShareRewardGold(kit::Value(15), 3).withParameter("RequestToken", "t-1").withSession("s-9");
    // The Sign is worked out again from the new session s-9 and the values 15 and 3, and the added
    // RequestToken survives the change of session.
    EXPECT_EQ(reward.dictionary()["Sign"], kit::Value(ActivityUI::shareRewardSign("s-9", "15", "3")));
    EXPECT_EQ(reward.dictionary()["RequestToken"], kit::Value("t-1"));
    // withSession replaces sid itself as well as the signature.
    const ServiceRequest praise = ActivityUI::putShareRewardUp(kit::Value(15)).withSession("s-9");
    EXPECT_EQ(praise.dictionary()["Sign"], kit::Value(ActivityUI::praiseSign("s-9", "15")));
    EXPECT_EQ(praise.dictionary()["sid"], kit::Value("s-9"));
}

TEST_F(ActivityUIShareTest, RandomFiguresAreTheWholePartOfATenThousandth)
{
    // randNum is the source's value divided by 10000 with the fraction dropped: 9999 gives 0,
    // 123456789 gives 12345, and the fixture's 4294967295 gives 429496.
    const auto small = kit::Random::setSourceForTesting([] { return 9999u; });
    EXPECT_EQ(ActivityUI::getShareReward(1).dictionary()["randNum"], kit::Value(0));
    const auto larger = kit::Random::setSourceForTesting([] { return 123456789u; });
    EXPECT_EQ(ActivityUI::putShareRewardUp(kit::Value(1)).dictionary()["randNum"], kit::Value(12345));
}

TEST_F(ActivityUIShareTest, TheTwoSignaturesAgainstKnownVectors)
{
    struct Row {
        std::string sid;
        std::string entry;
        std::string task;
        const char* shareSign;
        const char* praiseSign;
    };
    // Each row fixes both signatures for one session, entry and task; the second row signs an
    // entry that is not ASCII text.
    const std::vector<Row> rows = {
        {"sid-7f3a", "15", "3", "1f0b1aef7e45bf4a52c69af8b3b500ea", "4e0fcbd0d5a64b29acc01b042a2297e1"},
        {"abc", "活动", "7", "5773d6e970e67de97acae4cd53a5685f", "acca0792e7d04f03c35d453376752fb0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry);
        EXPECT_EQ(ActivityUI::shareRewardSign(row.sid, row.entry, row.task), row.shareSign);
        EXPECT_EQ(ActivityUI::praiseSign(row.sid, row.entry), row.praiseSign);
    }
}

TEST_F(ActivityUIShareTest, SharePagesReadMaxPageAndTheEntries)
{
    struct Row {
        std::string reply;
        bool read;
        int maxPage;
        std::size_t shares;
    };
    // MaxPage is read from a number or a numeric string, and null reads as 0. Entries that are not
    // dictionaries are dropped from Shares, and a dictionary in place of the list gives no
    // entries.
    const std::vector<Row> rows = {
        {R"({"flag":1,"body":{"MaxPage":"3","Shares":[{"ShareId":1},{"ShareId":2}]}})", true, 3, 2},
        {R"({"flag":1,"body":{"MaxPage":2,"Shares":[]}})", true, 2, 0},
        {R"({"flag":1,"body":{"Shares":[{"ShareId":1},"not an entry",7]}})", true, 0, 1},
        {R"({"flag":1,"body":{"MaxPage":null,"Shares":{"ShareId":1}}})", true, 0, 0},
        {R"({"flag":1})", true, 0, 0},
        {R"({"flag":2,"message":-3})", false, 0, 0},
        {"<html>", false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto page = ActivityUI::readShareReward(ServiceReply::parse(row.reply));
        ASSERT_EQ(page.has_value(), row.read);
        if (!page)
            continue;
        EXPECT_EQ(page->maxPage, row.maxPage);
        EXPECT_EQ(page->shares.size(), row.shares);
    }
}

TEST_F(ActivityUIShareTest, RewardAndPraiseRepliesArePaidRefusedOrUnknown)
{
    struct GoldRow {
        std::string reply;
        ActionOutcome outcome;
        std::optional<int> gold;
    };
    // Gold is the result of a Done reward and reads as 0 when missing; Refused and Unknown answers
    // carry no gold.
    const std::vector<GoldRow> goldRows = {
        {R"({"flag":1,"body":{"Gold":"20"}})", ActionOutcome::Done, 20},
        {R"({"flag":1,"body":{"Gold":0}})", ActionOutcome::Done, 0},
        {R"({"flag":1})", ActionOutcome::Done, 0},
        {R"({"flag":2,"message":-5})", ActionOutcome::Refused, std::nullopt},
        {R"({"flag":"two","body":{"Gold":20}})", ActionOutcome::Unknown, std::nullopt},
        {R"({"body":{"Gold":20}})", ActionOutcome::Unknown, std::nullopt},
        {"not json", ActionOutcome::Unknown, std::nullopt},
    };
    for (const GoldRow& row : goldRows) {
        SCOPED_TRACE(row.reply);
        const auto answer = ActivityUI::readShareRewardGold(ServiceReply::parse(row.reply));
        EXPECT_EQ(answer.outcome, row.outcome);
        EXPECT_EQ(answer.result, row.gold);
    }

    struct PraiseRow {
        std::string reply;
        ActionOutcome outcome;
        bool hasBody;
        int status;
        int gold;
    };
    // hasBody tells a flag-1 reply with a dictionary body apart from one whose body is null or
    // missing; in the latter case Status and Gold read as 0.
    const std::vector<PraiseRow> praiseRows = {
        {R"({"flag":1,"body":{"Status":0,"Gold":5}})", ActionOutcome::Done, true, 0, 5},
        {R"({"flag":1,"body":{"Status":"1","Gold":"5"}})", ActionOutcome::Done, true, 1, 5},
        {R"({"flag":1,"body":null})", ActionOutcome::Done, false, 0, 0},
        {R"({"flag":1})", ActionOutcome::Done, false, 0, 0},
        {R"({"flag":2,"message":-1})", ActionOutcome::Refused, false, 0, 0},
        {R"({"flag":null,"body":{"Status":0,"Gold":5}})", ActionOutcome::Unknown, false, 0, 0},
        {"<html>busy</html>", ActionOutcome::Unknown, false, 0, 0},
    };
    for (const PraiseRow& row : praiseRows) {
        SCOPED_TRACE(row.reply);
        const auto answer = ActivityUI::readPutShareRewardUp(ServiceReply::parse(row.reply));
        EXPECT_EQ(answer.outcome, row.outcome);
        ASSERT_EQ(answer.result.has_value(), row.outcome == ActionOutcome::Done);
        if (!answer.result)
            continue;
        EXPECT_EQ(answer.result->hasBody, row.hasBody);
        EXPECT_EQ(answer.result->status, row.status);
        EXPECT_EQ(answer.result->gold, row.gold);
    }
}

}
