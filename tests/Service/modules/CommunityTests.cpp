// The community's requests against the real service: questions, the message
// list and its deletes, the common questions, activity comments and show-off
// posts, with their photos and their tokens against double sending.

#include "LoggedInTest.h"
#include "RawClient.h"
#include "TestPictures.h"
#include "domain/CommunityPhotos.h"
#include "domain/UploadNames.h"
#include "domain/WindowQuota.h"
#include "http/ErrorCode.h"
#include "modules/ServiceConfig.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;
using service::ErrorCode;
using service_test::Device;
using service_test::LoggedInTest;
using service_test::ServiceHarness;

// The number of threads that send the same question with the same token at once.
constexpr int kParallelClients = 6;

// A JPEG picture of the given size; `padding` bytes follow its end, as a
// sender may append them.
std::string jpeg(int width, int height, std::size_t padding = 0)
{
    // Padding with zero bytes after the picture's end lets a test grow the upload past a byte
    // bound while the picture itself stays small.
    return service_test::TestPictures::jpeg(width, height) + std::string(padding, '\0');
}

// Each test starts from the demo seed with a user already logged in. Tests read the fixture's
// `harness`, `sid`, `userId` and `device`.
class CommunityTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        startLoggedIn(service::SeedKind::Demo);
    }

    json call(const std::string& module, const std::string& method, json params, const std::string& asSid = {})
    {
        return callModule(module, method, std::move(params), asSid);
    }

    // Sends a question as an upload under the fixture's session. `token` goes in as Token_time,
    // and each photo is a pair of slot index and bytes.
    json ask(const std::string& text, int token, const std::vector<std::pair<int, std::string>>& photos = {})
    {
        return upload("MyCenterUI", "SubmitQuestion", { { "Opinion", text }, { "Token_time", token } }, photos, sid);
    }

    // Lists "all" messages; an empty `asSid` means the fixture's own session.
    json messages(int page = 1, const std::string& asSid = {})
    {
        return call("MyCenterUI", "GetMyMsg", { { "PageNum", page }, { "Type", "all" } }, asSid.empty() ? sid : asSid);
    }

    // Gives the first column of the first row as a number. Tests also use it to read a single id,
    // not only counts.
    std::int64_t count(const std::string& sql)
    {
        return harness.database()->read([&](SQLite::Database& connection) {
            SQLite::Statement query(connection, sql);
            query.executeStep();
            return query.getColumn(0).getInt64();
        });
    }
};

TEST_F(CommunityTest, AQuestionWithTwoPhotosIsStoredWithBothAndListedFirst)
{
    // The photos go in slots 0 and 2, with slot 1 left empty. The doubled backslash puts the two
    // characters backslash and n into the text, not a line break.
    const auto reply = ask("话费多久到账？\\n急", 4242, { { 0, jpeg(612, 400) }, { 2, jpeg(300, 300) } });
    ASSERT_EQ(reply["flag"], 1) << reply.dump();
    EXPECT_EQ(reply["message"], "ok");
    const auto id = reply["body"]["Msg"]["Id"].get<std::int64_t>();
    EXPECT_EQ(count("SELECT COUNT(*) FROM message_images WHERE message_id = " + std::to_string(id)), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM images WHERE format = 'jpeg'"), 2);

    const auto list = messages();
    ASSERT_EQ(list["flag"], 1);
    const auto& first = list["body"]["Msg"][0];
    EXPECT_EQ(first["Id"], id);
    // The listing puts one "[图片]" before the text for each stored photo: two photos, two marks.
    EXPECT_EQ(first["Msg"], "[图片][图片]话费多久到账？\\n急");
    // Across these tests a user's question lists as Type 2, an admin's reply as 1 and a demo
    // system message as 3.
    EXPECT_EQ(first["Type"], 2);
    // The clock has not moved, so the question carries the harness's start time.
    EXPECT_EQ(first["Time"], ServiceHarness::kStartTime);
}

TEST_F(CommunityTest, AQuestionsPhotoIsServedToNoOneButItsOwner)
{
    ASSERT_EQ(ask("截图看不清", 4343, { { 0, jpeg(320, 240) } })["flag"], 1);
    // Only one message image exists, so the count helper reads its image id.
    const auto imageId = count("SELECT image_id FROM message_images");
    // Asks the service's own naming for the image address that a given kind of reader would be
    // sent to.
    auto addressFor = [&](service::UploadReader reader) {
        return harness.database()->read([&](SQLite::Database& connection) {
            return service::UploadNames::address(connection, imageId, service::ImageFormat::Jpeg, reader);
        });
    };
    auto statusOf = [&](const std::string& target) {
        service_test::RawClient client(harness.port());
        client.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        return service_test::repliesIn(client.receiveAll()).at(0).status;
    };

    EXPECT_EQ(statusOf(addressFor(service::UploadReader::Owner)), 200);
    // Neither the address meant for anyone nor a plain guess made from the image id serves the
    // question's photo.
    for (const auto& guess : { addressFor(service::UploadReader::Anyone), "/uploads/" + std::to_string(imageId) + ".jpg" })
        EXPECT_EQ(statusOf(guess), 404) << guess;
}

TEST_F(CommunityTest, AResendWithTheSameTokenIsStoredOnceAndGetsTheFirstReply)
{
    // The same text, token and photo sent twice must give an equal reply and a single stored
    // message.
    const auto first = ask("同一个问题", 77, { { 1, jpeg(100, 100) } });
    const auto again = ask("同一个问题", 77, { { 1, jpeg(100, 100) } });
    ASSERT_EQ(first["flag"], 1);
    EXPECT_EQ(again, first);
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages WHERE user_id = " + std::to_string(userId)), 1);

    // Six threads race with one token. Only one question may be stored, whichever thread wins.
    std::vector<std::thread> clients;
    for (int client = 0; client < kParallelClients; ++client)
        clients.emplace_back([&] { ask("并发的问题", 78); });
    for (auto& client : clients)
        client.join();
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages WHERE content = '并发的问题'"), 1);

    // Eleven minutes on, the service has forgotten token 77, so the same text is stored as a new
    // message with a new id.
    harness.advanceClock(11 * 60);
    const auto later = ask("同一个问题", 77);
    EXPECT_NE(later["body"]["Msg"]["Id"], first["body"]["Msg"]["Id"]) << "a token is remembered for a while only";
}

TEST_F(CommunityTest, DeleteRemovesTheRightMessageForThisUserOnly)
{
    // The two questions are a minute apart, and the admin message comes last, so the list runs
    // admin reply, b, a and then the demo's system messages.
    const auto a = ask("第一个问题", 1)["body"]["Msg"]["Id"].get<std::int64_t>();
    harness.advanceClock(60);
    const auto b = ask("第二个问题", 2)["body"]["Msg"]["Id"].get<std::int64_t>();
    harness.admin().sendMessage(userId, "您好，已经为您处理。");

    const auto list = messages()["body"]["Msg"];
    ASSERT_EQ(list[0]["Msg"], "您好，已经为您处理。");
    EXPECT_EQ(list[0]["Type"], 1);
    // The oldest entry is a demo system message, which is shared with every user.
    const auto systemId = list.back()["Id"].get<std::int64_t>();
    EXPECT_EQ(list.back()["Type"], 3);

    const auto removed = call("MyCenterUI", "GetMyMsg", { { "Mid", a }, { "Type", "del" } });
    ASSERT_EQ(removed["flag"], 1);
    EXPECT_EQ(removed["body"]["Type"], "del");
    // Deleting the same id a second time is refused as an unknown message.
    EXPECT_EQ(call("MyCenterUI", "GetMyMsg", { { "Mid", a }, { "Type", "del" } })["message"],
        static_cast<int>(ErrorCode::UnknownMessage));
    // A user may delete a system message from their own list.
    EXPECT_EQ(call("MyCenterUI", "GetMyMsg", { { "Mid", systemId }, { "Type", "del" } })["flag"], 1);

    std::vector<std::int64_t> left;
    const auto remaining = messages()["body"]["Msg"];
    for (const auto& message : remaining)
        left.push_back(message["Id"].get<std::int64_t>());
    EXPECT_EQ(std::count(left.begin(), left.end(), a), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), b), 1);
    EXPECT_EQ(std::count(left.begin(), left.end(), systemId), 0);

    // A second user made from the same device with only the shared id changed.
    Device other = device;
    other.sharedId = "shared-other";
    const auto otherSid = harness.login(other)["sid"].get<std::string>();
    EXPECT_EQ(call("MyCenterUI", "GetMyMsg", { { "Mid", b }, { "Type", "del" } }, otherSid)["message"],
        static_cast<int>(ErrorCode::UnknownMessage))
        << "another user cannot delete this user's question";
    // A system message this user deleted must still be listed for the other user.
    bool systemShown = false;
    const auto othersList = messages(1, otherSid)["body"]["Msg"];
    for (const auto& message : othersList)
        systemShown |= message["Id"] == systemId;
    EXPECT_TRUE(systemShown) << "a system message deleted by one user stays for the others";
}

TEST_F(CommunityTest, EmptyTextsAndOversizedPhotosAreRefusedWithTheirCodes)
{
    struct Row {
        std::string name;
        std::string text;
        std::vector<std::pair<int, std::string>> photos;
        int code;
    };
    const std::vector<Row> rows = {
        { "empty", "", {}, static_cast<int>(ErrorCode::EmptyContent) },
        { "blanks and line breaks", "  \\n \\n\t", {}, static_cast<int>(ErrorCode::EmptyContent) },
        { "too many bytes", "问题", { { 0, jpeg(100, 100, service::CommunityPhotos::kMostBytes) } },
            static_cast<int>(ErrorCode::PictureTooLarge) },
        { "too many pixels", "问题", { { 0, jpeg(3000, 200) } }, static_cast<int>(ErrorCode::PictureTooLarge) },
        { "not a JPEG", "问题", { { 0, std::string("\x89PNG\r\n\x1a\n", 8) + std::string(32, '\0') } },
            static_cast<int>(ErrorCode::BadUpload) },
        { "four photos", "问题",
            { { 0, jpeg(10, 10) }, { 1, jpeg(10, 10) }, { 2, jpeg(10, 10) }, { 3, jpeg(10, 10) } },
            static_cast<int>(ErrorCode::BadUpload) },
    };
    // Each row has its own token, so no row is answered with an earlier row's stored reply.
    int token = 100;
    for (const auto& row : rows) {
        const auto reply = ask(row.text, token++, row.photos);
        EXPECT_EQ(reply["flag"], 2) << row.name;
        EXPECT_EQ(reply["message"], row.code) << row.name;
    }
    // None of the refused questions left a message behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM messages WHERE user_id = " + std::to_string(userId)), 0);
    // Pins the two codes to their exact numbers, so renumbering them fails here.
    EXPECT_EQ(std::to_string(static_cast<int>(ErrorCode::PictureTooLarge)), "-30003004");
    EXPECT_EQ(std::to_string(static_cast<int>(ErrorCode::EmptyContent)), "-30003003");
}

TEST_F(CommunityTest, ACommentIsStoredOnItsActivityOnce)
{
    const json params = { { "AId", "12" }, { "Content", "好活动\\n赞" }, { "Token_time", 5 } };
    const auto reply = upload("ActivityUI", "PostCommit", params, { { 0, jpeg(262, 200) } }, sid);
    ASSERT_EQ(reply["flag"], 1) << reply.dump();
    EXPECT_EQ(reply["message"], "ok");
    EXPECT_TRUE(reply["body"]["id"].is_string());
    EXPECT_EQ(reply["body"]["Msg"]["message"], 0);
    // The same parameters and photo sent again return the first reply, and the count below stays
    // at one.
    EXPECT_EQ(upload("ActivityUI", "PostCommit", params, { { 0, jpeg(262, 200) } }, sid), reply);
    EXPECT_EQ(count("SELECT COUNT(*) FROM posts WHERE kind = 'comment' AND activity_id = 12"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM post_images WHERE post_id = " + reply["body"]["id"].get<std::string>()), 1);
    // A comment without "AId" is refused for its missing parameter.
    EXPECT_EQ(upload("ActivityUI", "PostCommit", { { "Content", "没有活动" }, { "Token_time", 6 } }, {}, sid)["message"],
        static_cast<int>(ErrorCode::MissingParameter));
}

TEST_F(CommunityTest, AShowOffPostNeedsAShippedPrizeAndAPhotoAndWaitsForReview)
{
    const json params = { { "Content", "收到帆布包啦，质量很好！" }, { "Token_time", 9 } };
    // With no shipped prize on record, the user has no chance to post.
    EXPECT_EQ(upload("ActivityUI", "PostShowOrder", params, { { 0, jpeg(306, 306) } }, sid)["message"],
        static_cast<int>(ErrorCode::NoShowChance));
    // Demo prize 2 is goods sent by post (order type 4).
    harness.exec("INSERT INTO orders (user_id, prize_id, order_type, product_name, amount, beans_spent, status, created_at) VALUES ("
        + std::to_string(userId) + ", 2, 4, '帆布包', 1, 0, 'delivered', 0)");
    // With the delivered order inserted above, a post with no photo is refused as a bad upload.
    EXPECT_EQ(upload("ActivityUI", "PostShowOrder", { { "Content", "没有照片的晒单内容" }, { "Token_time", 10 } }, {}, sid)
                  ["message"],
        static_cast<int>(ErrorCode::BadUpload));

    const auto reply = upload("ActivityUI", "PostShowOrder", params, { { 0, jpeg(306, 306) } }, sid);
    ASSERT_EQ(reply["flag"], 1) << reply.dump();
    // The accepted post is stored hidden, waiting for review.
    EXPECT_EQ(count("SELECT COUNT(*) FROM posts WHERE kind = 'show' AND hidden = 1 AND user_id = " + std::to_string(userId)),
        1);
    EXPECT_EQ(upload("ActivityUI", "PostShowOrder", params, { { 0, jpeg(306, 306) } }, sid), reply)
        << "the same post sent again is the same post";
    // A new token and new text for a second post are refused: the one delivered order gave one
    // chance and it is spent.
    EXPECT_EQ(upload("ActivityUI", "PostShowOrder", { { "Content", "再晒一次我的帆布包呀" }, { "Token_time", 11 } },
                  { { 0, jpeg(306, 306) } }, sid)["message"],
        static_cast<int>(ErrorCode::NoShowChance));
}

// Tokens 1 to 23 with the clock moved after each even token, so questions 1 and 2 share a second,
// 3 and 4 share the next, and so on.
TEST_F(CommunityTest, PagesAfterTheLastShownMessageListEveryMessageOnceWhileTheListChanges)
{
    // Questions two by two in the same second, so that the list's order has ties to break.
    for (int token = 1; token <= 23; ++token) {
        ask("问题" + std::to_string(token), token);
        if (token % 2 == 0)
            harness.advanceClock(60);
    }
    std::vector<std::int64_t> listed;
    std::vector<std::int64_t> expected;
    // The list's order is taken from page numbers before anything changes: 25 messages over pages
    // of 10, 10 and 5.
    for (int page = 1; page <= 3; ++page) {
        const auto shown = messages(page)["body"]["Msg"];
        for (const auto& message : shown)
            expected.push_back(message["Id"].get<std::int64_t>());
    }
    ASSERT_EQ(expected.size(), 25u) << "23 questions and the demo's 2 system messages";

    // Then the list is paged again by LastMid. A new question is added after page 1 and the first
    // listed message is deleted after page 2, yet every message must come once, in the same order.
    auto reply = messages(1)["body"];
    for (int page = 1; !reply["Msg"].empty(); ++page) {
        EXPECT_EQ(reply["CurPage"], page);
        EXPECT_LE(reply["Msg"].size(), 10u);
        for (const auto& message : reply["Msg"])
            listed.push_back(message["Id"].get<std::int64_t>());
        if (page == 1)
            ask("新来的问题", 100);
        if (page == 2) {
            ASSERT_EQ(call("MyCenterUI", "GetMyMsg", { { "Mid", listed.front() }, { "Type", "del" } })["flag"], 1);
        }
        reply = call("MyCenterUI", "GetMyMsg", { { "PageNum", page + 1 }, { "Type", "all" }, { "LastMid", listed.back() } })["body"];
        // MaxPage stays 3, since 25 + 1 added − 1 deleted = 25, which is three pages of at most
        // 10.
        EXPECT_EQ(reply["MaxPage"], 3);
    }
    EXPECT_EQ(listed, expected) << "each message once, in the list's order";

    // LastMid 0 reads as the first page, so the newest question shows first.
    EXPECT_EQ(call("MyCenterUI", "GetMyMsg", { { "PageNum", 1 }, { "Type", "all" }, { "LastMid", 0 } })["body"]["Msg"][0]["Msg"],
        "新来的问题")
        << "no last message reads as the first page";
    // An id after which nothing is listed gives an empty array, not null.
    EXPECT_EQ(call("MyCenterUI", "GetMyMsg", { { "PageNum", 2 }, { "Type", "all" }, { "LastMid", 999999 } })["body"]["Msg"],
        json::array());
}

TEST_F(CommunityTest, PagesByNumberAloneListEveryMessageOnceInTheListsOrderToTheLastPage)
{
    // Questions two by two in the same second, so that the list's order has ties to break.
    for (int token = 1; token <= 23; ++token) {
        ask("问题" + std::to_string(token), token);
        if (token % 2 == 0)
            harness.advanceClock(60);
    }
    const auto first = messages(1)["body"]["Msg"];
    // Deletes one of the user's questions and the older system message, leaving 25 − 2 = 23.
    ASSERT_EQ(call("MyCenterUI", "GetMyMsg", { { "Mid", first[3]["Id"] }, { "Type", "del" } })["flag"], 1);
    const auto systemId = count("SELECT MIN(id) FROM messages WHERE user_id IS NULL");
    ASSERT_EQ(call("MyCenterUI", "GetMyMsg", { { "Mid", systemId }, { "Type", "del" } })["flag"], 1);

    std::vector<std::int64_t> expected;
    // The expected order is built by paging with LastMid.
    auto reply = messages(1)["body"];
    for (int page = 1; !reply["Msg"].empty(); ++page) {
        for (const auto& message : reply["Msg"])
            expected.push_back(message["Id"].get<std::int64_t>());
        reply = call("MyCenterUI", "GetMyMsg", { { "PageNum", page + 1 }, { "Type", "all" }, { "LastMid", expected.back() } })["body"];
    }
    ASSERT_EQ(expected.size(), 23u) << "23 questions and 2 system messages, less one of each deleted";

    std::vector<std::int64_t> listed;
    // The same 23 by page number alone come as 10, 10 and 3, with page 4 empty. MaxPage is 3 since
    // 23 needs three pages of 10.
    for (int page = 1; page <= 4; ++page) {
        const auto body = messages(page)["body"];
        EXPECT_EQ(body["MaxPage"], 3);
        EXPECT_EQ(body["Msg"].size(), std::vector<std::size_t>({ 10, 10, 3, 0 })[std::size_t(page - 1)]) << "page " << page;
        for (const auto& message : body["Msg"])
            listed.push_back(message["Id"].get<std::int64_t>());
    }
    EXPECT_EQ(listed, expected) << "the pages read from the list's far end hold the same messages in the same order";
}

TEST_F(CommunityTest, APageAskedByNumberAfterThePageBeforeContinuesAfterItsLastMessageWhileTheListChanges)
{
    // Questions two by two in the same second, so that the list's order has ties to break.
    for (int token = 1; token <= 23; ++token) {
        ask("问题" + std::to_string(token), token);
        if (token % 2 == 0)
            harness.advanceClock(60);
    }
    const auto idsOf = [](const json& page) {
        std::vector<std::int64_t> ids;
        for (const auto& message : page["body"]["Msg"])
            ids.push_back(message["Id"].get<std::int64_t>());
        return ids;
    };
    // Pages asked for out of order are found by their numbers.
    std::vector<std::vector<std::int64_t>> byNumber(4);
    // Pages are first read from 4 down to 1, then 1 up to 4, and each must match whatever order it
    // is asked in.
    for (int page = 4; page >= 1; --page)
        byNumber[std::size_t(page - 1)] = idsOf(messages(page));
    for (int page = 1; page <= 4; ++page)
        EXPECT_EQ(idsOf(messages(page)), byNumber[std::size_t(page - 1)]) << "page " << page << " after the one before";

    // After page 1 is read, two newer questions arrive and one message on page 1 is deleted. Page
    // 2 asked by number must still start right after page 1's last message, not shift by the net
    // one.
    const auto first = idsOf(messages(1));
    ask("新来的问题", 100);
    ask("又来的问题", 101);
    ASSERT_EQ(call("MyCenterUI", "GetMyMsg", { { "Mid", first[2] }, { "Type", "del" } })["flag"], 1);
    const auto second = messages(2)["body"];
    // MaxPage is 3: 25 + 2 − 1 = 26 messages over pages of 10.
    EXPECT_EQ(second["MaxPage"], 3);
    // Asking page 2 a second time gives the same messages.
    EXPECT_EQ(idsOf(messages(2)), idsOf({ { "body", second } })) << "the page asked again";
    const auto third = idsOf(messages(3));
    EXPECT_TRUE(idsOf(messages(4)).empty());

    // Pages 1 to 3 read across the changes must join into exactly the four pages read before them.
    std::vector<std::int64_t> listed = first;
    for (const auto& page : { idsOf({ { "body", second } }), third })
        listed.insert(listed.end(), page.begin(), page.end());
    std::vector<std::int64_t> expected;
    for (const auto& page : byNumber)
        expected.insert(expected.end(), page.begin(), page.end());
    EXPECT_EQ(listed, expected) << "each message once, in the list's order, none moved onto two pages";
}

TEST_F(CommunityTest, TheDemoHasCommonQuestionsAndMessagesOfSeveralDaysAndYears)
{
    const auto questions = call("MyCenterUI", "CommonQuestion", json::object());
    ASSERT_EQ(questions["flag"], 1);
    // The demo has at least three common questions, with a known first title.
    ASSERT_GE(questions["body"]["Question"].size(), 3u);
    EXPECT_EQ(questions["body"]["Question"][0]["Title"], "如何赚取金豆？");

    const auto list = messages();
    ASSERT_EQ(list["flag"], 1);
    EXPECT_EQ(list["body"]["CurPage"], 1);
    EXPECT_EQ(list["body"]["MaxPage"], 1);
    const auto& shown = list["body"]["Msg"];
    ASSERT_EQ(shown.size(), 2u) << "a new user sees the system messages";
    EXPECT_GT(shown[0]["Time"].get<std::int64_t>(), shown[1]["Time"].get<std::int64_t>());
    // The two system messages are more than 300 days apart: 300 × 24 × 3600 seconds.
    EXPECT_GT(shown[0]["Time"].get<std::int64_t>() - shown[1]["Time"].get<std::int64_t>(), 300 * 24 * 3600);
    // `created_at / 86400` is the day number, so user 1's messages fall on two different days.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT created_at / 86400) FROM messages WHERE user_id = 1"), 2);
}

TEST_F(CommunityTest, AnEmptyListHasANullMessageListAndPagesAreChecked)
{
    // Deletes every message, system messages included, so the list is truly empty.
    harness.database()->write([&](SQLite::Database& connection) { connection.exec("DELETE FROM messages"); });
    const auto empty = messages();
    ASSERT_EQ(empty["flag"], 1);
    // An empty list gives a null Msg, not an empty array, and still reports one page.
    EXPECT_TRUE(empty["body"]["Msg"].is_null());
    EXPECT_EQ(empty["body"]["MaxPage"], 1);
    // Page 0 is refused as out of range.
    EXPECT_EQ(messages(0)["message"], static_cast<int>(ErrorCode::PageOutOfRange));
    // One question every twelve seconds, at the pace the service takes texts.
    constexpr std::int64_t kSecondsBetweenQuestions
        = service::WindowQuota::kMinuteSeconds / service::ServiceConfig::kDefaultCommunityTextsPerMinute;
    // Spacing the questions by a minute over the rate keeps all twelve under it, so none is
    // refused.
    for (int token = 1; token <= 12; ++token) {
        ask("问题" + std::to_string(token), token);
        harness.advanceClock(kSecondsBetweenQuestions);
    }
    const auto second = messages(2);
    // Twelve messages over pages of 10 give two pages, with 2 on the second.
    EXPECT_EQ(second["body"]["MaxPage"], 2);
    EXPECT_EQ(second["body"]["Msg"].size(), 2u);
    // Type "other" with no other parameters is refused as missing a parameter.
    EXPECT_EQ(call("MyCenterUI", "GetMyMsg", { { "Type", "other" } })["message"],
        static_cast<int>(ErrorCode::MissingParameter));
}

}
