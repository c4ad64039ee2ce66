/*
 * Checks the daily-activity calls of ActivityUI: how getActList and getActDetail build their
 * posted form, and how readGetActList and readGetActDetail turn replies into pages. Each reader
 * returns nothing unless the envelope is flag 1. Within a flag-1 reply, fields are read leniently:
 * numbers come from numbers or numeric strings, missing or wrongly typed fields read as 0 or
 * empty, and list entries that are not dictionaries are skipped. The fixed cases use replies built
 * by ActivityCentreReplies, and the tables then push edge cases through the same readers.
 */
#include "SessionStoreFixture.h"
#include "Wire/ActivityUI.h"
#include "support/Wire/ActivityCentreReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using ActivityUIDailyTest = SessionStoreFixture;

TEST_F(ActivityUIDailyTest, DailyActivityRequestsAsTheyGoOnTheWire)
{
    // Each row pairs a built request with its method name and the exact body it posts: PARAM=
    // followed by JSON whose keys, in every row, appear in byte order.
    struct Row {
        ServiceRequest request;
        const char* method;
        const char* body;
    };
    const std::vector<Row> rows = {
        {ActivityUI::getActList(1), "GetActList", R"(PARAM={"PageNum":"1","sid":"sid-7f3a"})"},
        {ActivityUI::getActList(12), "GetActList", R"(PARAM={"PageNum":"12","sid":"sid-7f3a"})"},
        {ActivityUI::getActDetail(kit::Value("7"), 1), "GetActDetail",
         R"(PARAM={"AtyId":"7","PageNum":"1","sid":"sid-7f3a"})"},
        // A push hands over its payload's value as it came: here a number.
        {ActivityUI::getActDetail(kit::Value(12), 3), "GetActDetail",
         R"(PARAM={"AtyId":12,"PageNum":"3","sid":"sid-7f3a"})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        EXPECT_EQ(row.request.module(), "ActivityUI");
        EXPECT_EQ(row.request.method(), row.method);
        EXPECT_FALSE(row.request.isUpload());
        EXPECT_EQ(postedBody(row.request.dictionary()), row.body);
    }
}

TEST_F(ActivityUIDailyTest, ActivityListReplies)
{
    const auto page = ActivityUI::readGetActList(ServiceReply::parse(ActivityCentreReplies::activityList(
        {.maxPage = 3, .activities = ActivityCentreReplies::activities(2, 5)})));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->maxPage, 3);
    ASSERT_EQ(page->activities.size(), 2u);
    EXPECT_EQ(page->activities[0].id, 5) << "entries come in reply order";
    EXPECT_EQ(page->activities[0].title, "活动 5");
    EXPECT_EQ(page->activities[0].picture, "http://127.0.0.1/pic/aty5.png");
    EXPECT_EQ(page->activities[1].commentCount, 6);

    struct Row {
        std::string reply;
        bool read;
        int maxPage;
        std::size_t activities;
        int firstId;
        int firstComments;
        std::string firstTitle;
    };
    // Row 2: null ids and names read as 0 and empty, and the non-numeric reply count "many" reads
    // as 0. Row 3: the number and string in Atys are skipped, leaving only the dictionary with
    // AtyId 2. A dictionary in place of the Atys list, or a reply with no body, still reads as a
    // page without entries. A numeric AtyName is read as its text "123".
    const std::vector<Row> rows = {
        {R"({"flag":1,"body":{"MaxPage":"2","Atys":[{"AtyId":"9","AtyName":"签到","AtyPic":"p","AtyReply":"4"}]}})",
         true, 2, 1, 9, 4, "签到"},
        {R"({"flag":"1","body":{"MaxPage":1,"Atys":[{"AtyId":null,"AtyName":null,"AtyReply":"many"}]}})", true, 1, 1, 0,
         0, ""},
        {R"({"flag":1,"body":{"MaxPage":1,"Atys":[3,"x",{"AtyId":2}]}})", true, 1, 1, 2, 0, ""},
        {R"({"flag":1,"body":{"MaxPage":4}})", true, 4, 0, 0, 0, ""},
        {R"({"flag":1,"body":{"MaxPage":4,"Atys":{"AtyId":1}}})", true, 4, 0, 0, 0, ""},
        {R"({"flag":1})", true, 0, 0, 0, 0, ""},
        {R"({"flag":1,"body":{"Atys":[{"AtyName":123}]}})", true, 0, 1, 0, 0, "123"},
        {ServiceReplies::failure(-1003), false, 0, 0, 0, 0, ""},
        {R"({"flag":0,"body":{"MaxPage":1}})", false, 0, 0, 0, 0, ""},
        {"<html>busy</html>", false, 0, 0, 0, 0, ""},
        {"", false, 0, 0, 0, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto read = ActivityUI::readGetActList(ServiceReply::parse(row.reply));
        // A page comes back for any flag-1 reply; a refusal, flag 0, HTML and empty text give
        // nothing.
        ASSERT_EQ(read.has_value(), row.read);
        if (!read)
            continue;
        EXPECT_EQ(read->maxPage, row.maxPage);
        ASSERT_EQ(read->activities.size(), row.activities);
        // With no entries there is no first entry to check.
        if (row.activities == 0)
            continue;
        EXPECT_EQ(read->activities[0].id, row.firstId);
        EXPECT_EQ(read->activities[0].commentCount, row.firstComments);
        EXPECT_EQ(read->activities[0].title, row.firstTitle);
    }
}

TEST_F(ActivityUIDailyTest, ActivityDetailReplies)
{
    const auto page = ActivityUI::readGetActDetail(ServiceReply::parse(ActivityCentreReplies::activityDetail(
        {.maxPage = 2,
         .activityId = kit::Value("12"),
         .content = "晒金豆",
         .pictures = {{.url = "http://127.0.0.1/a.png", .width = kit::Value(600), .height = kit::Value("400")}},
         .comments = ActivityCentreReplies::comments(3)})));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->maxPage, 2);
    EXPECT_EQ(page->activityId, kit::Value("12")) << "the id is kept as it came";
    EXPECT_EQ(page->content, "晒金豆");
    ASSERT_EQ(page->pictures.size(), 1u);
    EXPECT_EQ(page->pictures[0]["Url"], kit::Value("http://127.0.0.1/a.png"));
    EXPECT_EQ(page->pictures[0]["Height"], kit::Value("400"));
    ASSERT_EQ(page->comments.size(), 3u);
    EXPECT_EQ(page->comments[0]["Content"], kit::Value("评论 1")) << "comments come in reply order";
    EXPECT_EQ(page->comments[2]["Id"], kit::Value(3));

    struct Row {
        std::string reply;
        bool read;
        int maxPage;
        std::string content;
        std::size_t pictures;
        std::size_t comments;
    };
    // Pic and Comment keep only their dictionary entries: in row 3 the string, number and empty
    // list are dropped, leaving one of each. A string Aty or a dictionary Comment reads as
    // nothing, null Content reads as the empty string, and MaxPage "3" reads as 3.
    const std::vector<Row> rows = {
        {R"({"flag":1,"body":{"MaxPage":"3","Aty":{"Aid":5,"Content":"a","Pic":[{"Url":"u"}]},"Comment":[{"Id":1}]}})",
         true, 3, "a", 1, 1},
        {R"({"flag":1,"body":{"MaxPage":1,"Aty":{"Content":null,"Pic":null},"Comment":null}})", true, 1, "", 0, 0},
        {R"({"flag":1,"body":{"Aty":{"Pic":["u",{"Url":"v"},7]},"Comment":[1,{"Id":2},[]]}})", true, 0, "", 1, 1},
        {R"({"flag":1,"body":{"Aty":"none","Comment":{"Id":1}}})", true, 0, "", 0, 0},
        {R"({"flag":1})", true, 0, "", 0, 0},
        {ServiceReplies::failure(-1), false, 0, "", 0, 0},
        {"not json", false, 0, "", 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto read = ActivityUI::readGetActDetail(ServiceReply::parse(row.reply));
        ASSERT_EQ(read.has_value(), row.read);
        if (!read)
            continue;
        EXPECT_EQ(read->maxPage, row.maxPage);
        EXPECT_EQ(read->content, row.content);
        EXPECT_EQ(read->pictures.size(), row.pictures);
        EXPECT_EQ(read->comments.size(), row.comments);
    }
}

}
