/*
 * Checks the QuenmoorUI task-hall requests and reply readers: each builder's module, method and
 * PARAM string, and the screenshot multipart body. It also checks the sign-in digest and how the
 * SpecalMission, GetApps1, SetSign and JoinScreenShotMission replies are read. The digest depends
 * on the app id, the local date and the configured sign-in key. Every test runs under the
 * fixture's time zone and key override. A test that needs another key layers its own override on
 * top.
 */
#include "Wire/QuenmoorUI.h"

#include "Base/AppConfig.h"
#include "SessionStoreFixture.h"
#include "Testing/ScopedTimeZone.h"
#include "support/Wire/QuenmoorReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// 2023-11-15 00:00:00 in Beijing.
constexpr kit::Clock::TimePoint kBeijingMidnight = 1699977600.0;
// 2023-11-15 06:13:20 in Beijing.
constexpr kit::Clock::TimePoint kBeijingMorning = 1700000000.0;
// The expected digest for app id 4711 at either time point; the tests compare it whole and never
// take it apart.
constexpr const char* kSignOfTheFifteenth = "508eac38fc9613ed66fd6b1130f67dc7";

// The task hall's requests are dated in Beijing, and the sign-in constant is
// the compiled one unless a test sets another.
class QuenmoorUITest : public SessionStoreFixture {
protected:
    // Held as members so the zone and the key setting last for the whole test body.
    kit::ScopedTimeZone timeZone{kit::ScopedTimeZone::kBeijing};
    AppConfig::Override compiledSignInKey{AppConfig::kSignInKeyVariable, ""};
};

TEST_F(QuenmoorUITest, EveryRequestDictionaryAsItGoesOnTheWire)
{
    struct Row {
        ServiceRequest request;
        const char* method;
        const char* body;
    };
    // getApps1 sends PageNum as text and Join "0". appdown sends Tid as a number with Status "0".
    // setSign embeds the digest for the time it is given. jfqClick with no name yields
    // "PARAM=(null)", a PARAM with no dictionary.
    const std::vector<Row> rows = {
        {QuenmoorUI::specalMission(), "SpecalMission", R"(PARAM={"sid":"sid-7f3a"})"},
        {QuenmoorUI::getApps1(1), "GetApps1", R"(PARAM={"Join":"0","PageNum":"1","sid":"sid-7f3a"})"},
        {QuenmoorUI::getApps1(12), "GetApps1", R"(PARAM={"Join":"0","PageNum":"12","sid":"sid-7f3a"})"},
        {QuenmoorUI::appdown(4711), "Appdown", R"(PARAM={"Status":"0","Tid":4711,"sid":"sid-7f3a"})"},
        {QuenmoorUI::setSign("4711", kBeijingMorning), "SetSign",
         R"(PARAM={"AppId":"4711","Sign":"508eac38fc9613ed66fd6b1130f67dc7","sid":"sid-7f3a"})"},
        {QuenmoorUI::jfqClick("aide_1"), "jfqClick", R"(PARAM={"name":"aide_1","sid":"sid-7f3a"})"},
        {QuenmoorUI::jfqClick(std::nullopt), "jfqClick", "PARAM=(null)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        EXPECT_EQ(row.request.module(), "QuenmoorUI");
        EXPECT_EQ(row.request.method(), row.method);
        EXPECT_FALSE(row.request.isUpload());
        EXPECT_EQ(postedBody(row.request.dictionary()), row.body);
    }
}

TEST_F(QuenmoorUITest, TheSignInDigestMixesAppIdLocalDateAndTheSharedConstant)
{
    // Both time points fall on the same local day and give the same digest. One second before the
    // first gives another, so the date is taken in the local zone, and changing the app id also
    // changes the digest.
    EXPECT_EQ(QuenmoorUI::signFor("4711", kBeijingMidnight), kSignOfTheFifteenth);
    EXPECT_EQ(QuenmoorUI::signFor("4711", kBeijingMorning), kSignOfTheFifteenth);
    EXPECT_NE(QuenmoorUI::signFor("4711", kBeijingMidnight - 1), kSignOfTheFifteenth) << "still the fourteenth";
    EXPECT_NE(QuenmoorUI::signFor("4712", kBeijingMorning), kSignOfTheFifteenth);

    // Overriding the key for this scope gives a different digest for the same app and time.
    const AppConfig::Override otherKey(AppConfig::kSignInKeyVariable, "abc12345");
    EXPECT_EQ(QuenmoorUI::signFor("4711", kBeijingMorning), "045a3874f288c45e88cf7b3fa8e971ce");
}

TEST_F(QuenmoorUITest, TheScreenshotUploadIsOneMultipartBodyWithTheParametersTwice)
{
    // Three slots with the middle one empty.
    const std::vector<std::optional<kit::Bytes>> images = {bytesOf("first"), std::nullopt, bytesOf("third")};

    // 77 becomes Tid and 3 becomes Listorder, and both are sent as text.
    const ServiceRequest request = QuenmoorUI::joinScreenShotMission(77, 3, images);

    EXPECT_EQ(request.module(), "QuenmoorUI");
    EXPECT_EQ(request.method(), "JoinScreenShotMission");
    EXPECT_TRUE(request.isUpload());
    EXPECT_EQ(postedBody(request.dictionary()), R"(PARAM={"Listorder":"3","Tid":"77","sid":"sid-7f3a"})");
    // The empty slot 1 is skipped and the part names keep their slot index. Each image part closes
    // with the dashed boundary. The second JSON copy orders sid, Tid, Listorder.
    EXPECT_EQ(textOf(request.uploadBody()),
              "\n--0xKhTmLbOuNdArY\n"
              "Content-Disposition:form-data;name='PARAM';"
              "value='{\"Listorder\":\"3\",\"Tid\":\"77\",\"sid\":\"sid-7f3a\"}'\n\n"
              "{\"sid\":\"sid-7f3a\",\"Tid\":\"77\",\"Listorder\":\"3\"}"
              "\n--0xKhTmLbOuNdArY\n"
              "\n--0xKhTmLbOuNdArY\n"
              "Content-Disposition:form-data;name='userfile_0';filename='userfile.jpg'\n"
              "Content-Type:image/jpg\n\n"
              "first"
              "\n--0xKhTmLbOuNdArY--\n"
              "\n--0xKhTmLbOuNdArY\n"
              "Content-Disposition:form-data;name='userfile_2';filename='userfile.jpg'\n"
              "Content-Type:image/jpg\n\n"
              "third"
              "\n--0xKhTmLbOuNdArY--\n");
}

TEST_F(QuenmoorUITest, TheFeaturedFlagsAndTheWallsOfASpecialMissionReply)
{
    // The flags helper's dictionary plus an extra Ad key; the reader is expected to hand back the
    // body equal to it.
    kit::Value flags = QuenmoorReplies::featuredFlags(1, 0);
    flags.set("Ad", "1");
    // One wall with a name and an add_gold figure of 300.
    const std::string withWalls =
        QuenmoorReplies::specialMission({.flags = flags, .walls = QuenmoorReplies::wallsNamed({"有米"}, 300)});

    const auto full = QuenmoorUI::readSpecalMission(ServiceReply::parse(withWalls));
    EXPECT_EQ(full.body, flags);
    ASSERT_TRUE(full.walls);
    ASSERT_EQ(full.walls->size(), 1u);
    EXPECT_EQ((*full.walls)[0]["name"], kit::Value("有米"));
    EXPECT_EQ((*full.walls)[0]["add_gold"], kit::Value(300));

    struct Row {
        std::string reply;
        bool hasBody;
    };
    // No walls are read when jf is missing, null, a dictionary instead of a list, or part of a
    // failure reply. The body is a dictionary only on the flag-1 replies.
    const std::vector<Row> withoutWalls = {
        {QuenmoorReplies::specialMission({.flags = flags}), true},
        {R"({"flag":1,"body":{"Mz":1},"jf":null})", true},
        {R"({"flag":1,"body":{"Mz":1},"jf":{"name":"有米"}})", true},
        {R"({"flag":2,"message":-1,"jf":"有米"})", false},
        {"<html>busy</html>", false},
    };
    for (const Row& row : withoutWalls) {
        SCOPED_TRACE(row.reply);
        const auto mission = QuenmoorUI::readSpecalMission(ServiceReply::parse(row.reply));
        EXPECT_EQ(mission.body.isDictionary(), row.hasBody);
        EXPECT_FALSE(mission.walls) << "the walls shown stay as they were";
    }
}

TEST_F(QuenmoorUITest, APageOfAppTasksReadsItsFiguresByTheIntegerRules)
{
    struct Row {
        std::string reply;
        std::size_t apps;
        int appOpen;
        int maxNumber;
        int currentPage;
        int maxPage;
    };
    // One task with two steps, reused twice in the first page.
    const kit::Value task = QuenmoorReplies::appTask({.appId = 7, .steps = QuenmoorReplies::stepsInStates({1, 0})});
    // The figures follow the integer rules: strings such as "1" or "3" read as numbers, and null
    // or missing figures read as 0. The helper's defaults give appOpen 0, maxNumber 1 and both
    // pages 1. A flag-2 reply still reads as an empty page of zeros.
    const std::vector<Row> rows = {
        {QuenmoorReplies::appsPage({.apps = {task, task}, .currentPage = 2, .maxPage = 5, .maxNumber = 40,
                                    .appOpen = 1}),
         2, 1, 40, 2, 5},
        {QuenmoorReplies::appsPage({.apps = {task}}), 1, 0, 1, 1, 1},
        {R"({"flag":1,"body":{"Apps":[],"AppOpen":"1","MaxNum":"0","CurPage":"3","MaxPage":"4"}})", 0, 1, 0, 3, 4},
        {R"({"flag":1,"body":{"Apps":[],"AppOpen":null,"MaxNum":null,"CurPage":null,"MaxPage":null}})", 0, 0, 0, 0,
         0},
        {R"({"flag":1,"body":{"CurPage":2}})", 0, 0, 0, 2, 0},
        {R"({"flag":2,"message":-1})", 0, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto page = QuenmoorUI::readGetApps1(ServiceReply::parse(row.reply));
        ASSERT_TRUE(page) << "any JSON reply is a page";
        EXPECT_EQ(page->apps.size(), row.apps);
        EXPECT_EQ(page->appOpen, row.appOpen);
        EXPECT_EQ(page->maxNumber, row.maxNumber);
        EXPECT_EQ(page->currentPage, row.currentPage);
        EXPECT_EQ(page->maxPage, row.maxPage);
    }

    const auto twoSteps = QuenmoorUI::readGetApps1(ServiceReply::parse(QuenmoorReplies::appsPage({.apps = {task}})));
    // Tasks are kept as the received values and compared whole.
    EXPECT_EQ(twoSteps->apps[0], task) << "the tasks come as the service sent them";
    // Only a reply that is not JSON gives no page.
    EXPECT_FALSE(QuenmoorUI::readGetApps1(ServiceReply::parse("<html>busy</html>")));
}

TEST_F(QuenmoorUITest, OnlyFlagOneAcceptsASignInOrAnUploadAndOnlyFlagTwoRefusesIt)
{
    struct Row {
        std::string reply;
        std::optional<bool> accepted;
    };
    // Flag 1, as a number or the string "1", accepts; flag 2 refuses. A null or missing flag, or a
    // reply that is not JSON, gives no answer at all.
    const std::vector<Row> rows = {
        {ServiceReplies::success(kit::Value::dictionary()), true},
        {ServiceReplies::success(), true},
        {R"({"flag":"1"})", true},
        {ServiceReplies::failure(QuenmoorReplies::kRefusedCode), false},
        {R"({"flag":null,"body":{}})", std::nullopt},
        {R"({"body":{}})", std::nullopt},
        {"<html>busy</html>", std::nullopt},
    };
    for (const Row& row : rows) {
        const ServiceReply reply = ServiceReply::parse(row.reply);
        // Both readers are held to the same answer for every row.
        EXPECT_EQ(QuenmoorUI::readSetSignAccepted(reply), row.accepted) << row.reply;
        EXPECT_EQ(QuenmoorUI::readJoinScreenShotMissionAccepted(reply), row.accepted) << row.reply;
    }
}

}
