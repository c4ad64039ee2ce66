// The daily activities against the real service with its demo data: the
// paged list, an activity's detail with its pictures and paged comments,
// and a comment written with the composer's upload showing on its page.

#include "BoardClient.h"
#include "ServiceHarness.h"

#include "domain/DailyActivities.h"
#include "http/ErrorCode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using nlohmann::json;
using service::DailyActivities;
using service::ErrorCode;
using service_test::BoardClient;
using service_test::Device;
using service_test::ServiceHarness;

// Drives the daily-activity requests through a BoardClient against a service started with the demo
// seed, covering the list's paging, the detail reply's pictures and comment pages, a photo comment
// posted through the upload path, and the error codes for malformed requests. gtest builds a new
// fixture for each test, so the comment posted in one test is not seen by the others. Expected
// sizes are derived from the demo totals below and the page sizes in DailyActivities, never
// written as bare numbers. The demo holds twelve activities in all, and the list test expects them
// over two pages.
constexpr std::int64_t kDemoActivities = 12;
// The demo's first activity: two pictures and comments over three pages.
constexpr std::int64_t kBusyActivity = 1;
// The detail test expects three pages, so page three must hold the remainder 24 - 2 *
// kCommentsPerPage.
constexpr std::int64_t kBusyActivityComments = 24;

// Each test starts its own demo-seeded service and a client built on that harness.
class DailyActivityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The harness is started before the client is constructed from it.
        harness.start(service::SeedKind::Demo);
        client = std::make_unique<BoardClient>(harness, Device {});
    }

    // Page numbers are sent as decimal strings.
    json list(int page) const { return client->call("GetActList", { { "PageNum", std::to_string(page) } }); }
    json detail(std::int64_t activityId, int page) const
    {
        return client->call("GetActDetail", { { "PageNum", std::to_string(page) }, { "AtyId", std::to_string(activityId) } });
    }
    // Expected picture URLs are built from the harness's port so they match the addresses the
    // service puts in its replies.
    std::string site() const { return "http://127.0.0.1:" + std::to_string(harness.port()); }

    ServiceHarness harness;
    // Held by pointer because it can only be built in SetUp, after the harness has started.
    std::unique_ptr<BoardClient> client;
};

TEST_F(DailyActivityTest, TheListPagesTheActivitiesWithTheirCoversAndCommentCounts)
{
    const auto first = list(1);
    ASSERT_EQ(first["flag"], 1) << first.dump();
    // Twelve demo activities come out as two list pages.
    EXPECT_EQ(first["body"]["MaxPage"], 2);
    const auto& activities = first["body"]["Atys"];
    // The first page is full, and the busy activity comes first on it.
    ASSERT_EQ(activities.size(), static_cast<std::size_t>(DailyActivities::kActivitiesPerPage));
    EXPECT_EQ(activities[0]["AtyId"], kBusyActivity);
    EXPECT_EQ(activities[0]["AtyName"], "每日签到打卡，晒出你的坚持");
    EXPECT_EQ(activities[0]["AtyPic"], site() + "/demo/activities/cover-1.png");
    // AtyReply is the activity's comment count, 24 for the busy one.
    EXPECT_EQ(activities[0]["AtyReply"], kBusyActivityComments);
    // The second page holds the rest: 12 minus one full page.
    EXPECT_EQ(list(2)["body"]["Atys"].size(),
        static_cast<std::size_t>(kDemoActivities - DailyActivities::kActivitiesPerPage));
    // A page past MaxPage gives an empty Atys array.
    EXPECT_TRUE(list(3)["body"]["Atys"].empty());
}

TEST_F(DailyActivityTest, TheDetailGivesTheActivityOnItsFirstPageAndItsCommentsOnEveryPage)
{
    const auto first = detail(kBusyActivity, 1);
    ASSERT_EQ(first["flag"], 1) << first.dump();
    const auto& body = first["body"];
    // 24 comments make three detail pages.
    EXPECT_EQ(body["MaxPage"], 3);
    EXPECT_EQ(body["Aty"]["Aid"], kBusyActivity);
    // Only a substring of the content is checked, so the text around it may change.
    EXPECT_NE(body["Aty"]["Content"].get<std::string>().find("连续签到满七天"), std::string::npos);
    // The demo pictures are drawn 600 x 400 and 600 x 300.
    ASSERT_EQ(body["Aty"]["Pic"].size(), 2u);
    // Each picture is an object holding an absolute Url and its pixel Width and Height.
    EXPECT_EQ(body["Aty"]["Pic"][0], json({ { "Url", site() + "/demo/activities/detail-1a.png" }, { "Width", 600 }, { "Height", 400 } }));
    EXPECT_EQ(body["Aty"]["Pic"][1]["Height"], 300);
    // The first page carries a full page of comments.
    ASSERT_EQ(body["Comment"].size(), static_cast<std::size_t>(DailyActivities::kCommentsPerPage));
    for (const auto& comment : body["Comment"]) {
        EXPECT_TRUE(comment["UserId"].is_string());
        EXPECT_TRUE(comment["Pic"].is_array());
        EXPECT_TRUE(comment.contains("UserPic"));
    }

    // Pages after the first leave out the Aty object and carry only comments.
    const auto second = detail(kBusyActivity, 2)["body"];
    EXPECT_FALSE(second.contains("Aty"));
    std::size_t withPictures = 0;
    for (const auto& comment : second["Comment"])
        withPictures += comment["Pic"].empty() ? 0 : 1;
    EXPECT_GE(withPictures, 1u) << "the demo's comments carry photos";
    EXPECT_EQ(detail(kBusyActivity, 3)["body"]["Comment"].size(),
        static_cast<std::size_t>(kBusyActivityComments - 2 * DailyActivities::kCommentsPerPage));

    // The last demo id doubles as an activity with no comments and no pictures. It still reports
    // one page.
    const auto quiet = detail(kDemoActivities, 1)["body"];
    EXPECT_EQ(quiet["MaxPage"], 1);
    EXPECT_TRUE(quiet["Comment"].empty());
    EXPECT_TRUE(quiet["Aty"]["Pic"].empty());
}

TEST_F(DailyActivityTest, ACommentWrittenWithThePhotoUploadShowsFirstOnTheActivitysPage)
{
    // The backslash is escaped, so the content holds a literal backslash-n. The detail reply is
    // expected to return it unchanged.
    const json params = { { "AId", std::to_string(kDemoActivities) }, { "Content", "今天摇到了 50 金豆\\n开心" }, { "Token_time", 7 } };
    // One JPEG of 262 x 180 is attached at index 0. The detail reply must report those dimensions
    // for the comment's picture.
    const auto sent = client->upload("PostCommit", params, { { 0, service_test::jpegOfSize(262, 180) } });
    ASSERT_EQ(sent["flag"], 1) << sent.dump();

    // Activity 12 had no comments, so the new one is the only entry on its first page.
    const auto shown = detail(kDemoActivities, 1)["body"]["Comment"];
    ASSERT_EQ(shown.size(), 1u);
    // The post reply gives the new id as a string, while the detail reply gives it as a number.
    EXPECT_EQ(shown[0]["Id"], std::stoll(sent["body"]["id"].get<std::string>()));
    EXPECT_EQ(shown[0]["Content"], "今天摇到了 50 金豆\\n开心");
    EXPECT_EQ(shown[0]["UserId"], std::to_string(client->userId()));
    ASSERT_EQ(shown[0]["Pic"].size(), 1u);
    EXPECT_EQ(shown[0]["Pic"][0]["Width"], 262);
    EXPECT_EQ(shown[0]["Pic"][0]["Height"], 180);
    // Activity 12 is the last entry on list page two, and its comment count rises from 0 to 1.
    EXPECT_EQ(list(2)["body"]["Atys"].back()["AtyReply"], 1);

    const json elsewhere = { { "AId", "999" }, { "Content", "没有这个活动的评论" }, { "Token_time", 8 } };
    // An unknown activity id is refused, with the code carried in message.
    EXPECT_EQ(client->upload("PostCommit", elsewhere, {})["message"], static_cast<int>(ErrorCode::UnknownActivity));
}

TEST_F(DailyActivityTest, BadRequestsAreRefusedWithTheirCodes)
{
    // Each row is a request that must fail, paired with its expected ErrorCode.
    struct Row {
        std::string method;
        json params;
        ErrorCode code;
    };
    const std::vector<Row> rows = {
        { "GetActList", json::object(), ErrorCode::MissingParameter },
        { "GetActList", { { "PageNum", "0" } }, ErrorCode::PageOutOfRange },
        { "GetActDetail", { { "PageNum", "1" } }, ErrorCode::MissingParameter },
        { "GetActDetail", { { "AtyId", "1" } }, ErrorCode::MissingParameter },
        { "GetActDetail", { { "PageNum", "1" }, { "AtyId", "999" } }, ErrorCode::UnknownActivity },
        { "GetActDetail", { { "PageNum", "0" }, { "AtyId", "1" } }, ErrorCode::PageOutOfRange },
        { "GetActDetail", { { "PageNum", "1" }, { "AtyId", nullptr } }, ErrorCode::MissingParameter },
    };
    // Every row must come back with flag 2 and its code. A null AtyId counts as missing.
    for (const auto& row : rows) {
        const auto reply = client->call(row.method, row.params);
        EXPECT_EQ(reply["flag"], 2) << row.method << " " << row.params.dump();
        EXPECT_EQ(reply["message"], static_cast<int>(row.code)) << row.method << " " << row.params.dump();
    }
}

}
