/*
 * Checks the show-off posts of ActivityUI: listing posts, opening one, and replying to it. The
 * request table fixes each posted body. The two page readers return a page only for flag-1 replies
 * and read their fields leniently. readOrderReplay turns a reply into an ActionAnswer whose
 * receipt exists only when it is Done. A reply here counts as Done only when it has both flag 1
 * and the message "ok".
 */
#include "SessionStoreFixture.h"
#include "Wire/ActivityUI.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using ActivityUIShowOffTest = SessionStoreFixture;

TEST_F(ActivityUIShowOffTest, EveryShowOffRequestAsItGoesOnTheWire)
{
    struct Row {
        ServiceRequest request;
        const char* method;
        const char* body;
    };
    // Page, Uid and Shid are all posted as strings; the reply text goes into Content unchanged,
    // newline included, and the post's id goes under At.
    const std::vector<Row> rows = {
        {ActivityUI::getShowOrderList(1, 0), "GetShowOrderList", R"(PARAM={"PageNum":"1","Uid":"0","sid":"sid-7f3a"})"},
        {ActivityUI::getShowOrderList(3, 1042), "GetShowOrderList",
         R"(PARAM={"PageNum":"3","Uid":"1042","sid":"sid-7f3a"})"},
        {ActivityUI::getShowOrderDetail(2, 88), "GetShowOrderDetail",
         R"(PARAM={"PageNum":"2","Shid":"88","sid":"sid-7f3a"})"},
        {ActivityUI::postOrderReplay("好看\n真的", 88), "PostOrderReplay",
         R"(PARAM={"At":"88","Content":"好看\n真的","sid":"sid-7f3a"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        EXPECT_EQ(row.request.module(), "ActivityUI");
        EXPECT_EQ(row.request.method(), row.method);
        EXPECT_FALSE(row.request.isUpload());
        EXPECT_EQ(postedBody(row.request.dictionary()), row.body);
    }
}

TEST_F(ActivityUIShowOffTest, APageOfPostsIsReadDefensively)
{
    struct Row {
        const char* reply;
        bool read;
        std::string uid;
        int maxPage;
        int curNum;
        int showNum;
        int gold1;
        int gold2;
        std::size_t shines;
    };
    // Uid keeps its text whether it came as a string or a number, so 1042 reads as "1042". In
    // every row that is read, shines is a list, empty when Shines is null, missing or a
    // dictionary, and a non-numeric Gold1 reads as 0.
    const std::vector<Row> rows = {
        {R"({"flag":1,"body":{"Uid":"7","MaxPage":"3","CurNum":2,"ShowNum":"1","Gold1":50,"Gold2":"20",)"
         R"("Shines":[{"ShId":1},{"ShId":2}]}})",
         true, "7", 3, 2, 1, 50, 20, 2},
        {R"({"flag":1,"body":{"Uid":1042,"MaxPage":null,"Shines":null}})", true, "1042", 0, 0, 0, 0, 0, 0},
        {R"({"flag":1,"body":{"Shines":{"ShId":1},"Gold1":"x"}})", true, "", 0, 0, 0, 0, 0, 0},
        {R"({"flag":1})", true, "", 0, 0, 0, 0, 0, 0},
        {R"({"flag":2,"message":-3})", false, "", 0, 0, 0, 0, 0, 0},
        {R"(<html>)", false, "", 0, 0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto page = ActivityUI::readShowOrderList(ServiceReply::parse(std::string(row.reply)));
        ASSERT_EQ(page.has_value(), row.read);
        if (!page)
            continue;
        EXPECT_EQ(page->uid, row.uid);
        EXPECT_EQ(page->maxPage, row.maxPage);
        EXPECT_EQ(page->curNum, row.curNum);
        EXPECT_EQ(page->showNum, row.showNum);
        EXPECT_EQ(page->gold1, row.gold1);
        EXPECT_EQ(page->gold2, row.gold2);
        ASSERT_TRUE(page->shines.isList());
        EXPECT_EQ(page->shines.size(), row.shines);
    }
}

TEST_F(ActivityUIShowOffTest, APageOfAPostGivesItsPageCountAndItsBody)
{
    struct Row {
        const char* reply;
        bool read;
        int maxPage;
        bool hasShines;
    };
    // body is the reply body kept whole; a null or list body still reads as a dictionary without
    // Shines, and MaxPage "2" reads as 2.
    const std::vector<Row> rows = {
        {R"({"flag":1,"body":{"MaxPage":"2","Shines":{"ShineId":5},"Comment":[]}})", true, 2, true},
        {R"({"flag":1,"body":null})", true, 0, false},
        {R"({"flag":1,"body":[1,2]})", true, 0, false},
        {R"({"flag":2,"message":-1})", false, 0, false},
        {R"(not json)", false, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto page = ActivityUI::readShowOrderDetail(ServiceReply::parse(std::string(row.reply)));
        ASSERT_EQ(page.has_value(), row.read);
        if (!page)
            continue;
        EXPECT_EQ(page->maxPage, row.maxPage);
        EXPECT_TRUE(page->body.isDictionary());
        EXPECT_EQ(page->body.contains("Shines"), row.hasShines);
    }
}

TEST_F(ActivityUIShowOffTest, AReplyIsStoredOnlyWithFlagOneAndOkAndRefusedOnlyWithFlagTwo)
{
    struct Row {
        const char* reply;
        ActionOutcome outcome;
        std::optional<ActivityUI::OrderReplayReceipt> receipt;
    };
    // time and beans come from body.time and body.message.message, as numbers or numeric strings,
    // and read as 0 when missing or null. Flag 2 is Refused whatever its message says, and flag 1
    // without "ok", including no message at all, is Unknown rather than Done.
    const std::vector<Row> rows = {
        {R"({"flag":1,"message":"ok","body":{"time":1700000000,"message":{"message":5}}})", ActionOutcome::Done,
         ActivityUI::OrderReplayReceipt{.time = 1700000000, .beans = 5}},
        {R"({"flag":1,"message":"ok","body":{"time":"1700000001","message":{"message":"0"}}})", ActionOutcome::Done,
         ActivityUI::OrderReplayReceipt{.time = 1700000001, .beans = 0}},
        {R"({"flag":1,"message":"ok","body":{"time":1,"message":null}})", ActionOutcome::Done,
         ActivityUI::OrderReplayReceipt{.time = 1, .beans = 0}},
        {R"({"flag":1,"message":"ok","body":{"message":7}})", ActionOutcome::Done,
         ActivityUI::OrderReplayReceipt{.time = 0, .beans = 0}},
        {R"({"flag":2,"message":"ok"})", ActionOutcome::Refused, std::nullopt},
        {R"({"flag":2,"message":-20002})", ActionOutcome::Refused, std::nullopt},
        {R"({"flag":1,"message":"no","body":{"time":1}})", ActionOutcome::Unknown, std::nullopt},
        {R"({"flag":1,"body":{"time":1}})", ActionOutcome::Unknown, std::nullopt},
        {R"({"message":"ok","body":{"time":1}})", ActionOutcome::Unknown, std::nullopt},
        {R"(garbage)", ActionOutcome::Unknown, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto answer = ActivityUI::readOrderReplay(ServiceReply::parse(std::string(row.reply)));
        EXPECT_EQ(answer.outcome, row.outcome);
        ASSERT_EQ(answer.result.has_value(), row.receipt.has_value());
        if (!answer.result)
            continue;
        EXPECT_EQ(answer.result->time, row.receipt->time);
        EXPECT_EQ(answer.result->beans, row.receipt->beans);
    }
}

}
