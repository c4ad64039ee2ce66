// The account tab's requests (module "MyCenterUI"): the signed-in user's
// profile, whose balance the prize tab also reads.

#include "LoggedInTest.h"
#include "RawClient.h"
#include "TestPictures.h"
#include "store/JpegCodec.h"
#include "store/PictureIntake.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace {

using nlohmann::json;
using service::ErrorCode;
using service_test::LoggedInTest;
using service_test::ServiceHarness;

// Each test here starts from a freshly logged-in user whose sid and userId come from LoggedInTest.
// The helpers below only wrap requests and add more users.
class MyCenterTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        startLoggedIn();
    }

    json userInfo(json params)
    {
        // Posts the given parameters as they are and adds no sid. A caller can therefore leave it
        // out to test an anonymous request, as the last check of ProfileIsAlwaysTheSessionsUser
        // does.
        return harness.postParams("MyCenterUI", "GetUserInfo", params).json();
    }

    std::int64_t otherUser(const std::string& sharedId)
    {
        // The login body carries "UserId" as a string, so it is parsed here. Each distinct
        // sharedId gives a distinct user.
        return std::stoll(logInAnother(sharedId)["UserId"].get<std::string>());
    }
};

TEST_F(MyCenterTest, ProfileTellsBalanceIncomeInvitationsAndUnreadMessages)
{
    // Three more users: one who invited this user and two whom this user invited, as the UPDATEs
    // below set.
    auto inviter = otherUser("inviter");
    auto firstFriend = otherUser("friend-1");
    auto secondFriend = otherUser("friend-2");
    auto id = std::to_string(userId);
    // Written straight to the database. Setting invited_by is what makes "isInvite" 1 in the
    // reply.
    harness.exec("UPDATE users SET nickname = '小明', icon_url = 'http://127.0.0.1/demo/icons/user.png', invited_by = "
        + std::to_string(inviter) + " WHERE id = " + id);
    harness.exec("UPDATE users SET invited_by = " + id + " WHERE id IN (" + std::to_string(firstFriend) + ", "
        + std::to_string(secondFriend) + ")");
    auto admin = harness.admin();
    // Balance traced: 500 + 300 - 100 = 700, the expected "Bean".
    admin.creditBeans(userId, 500);
    admin.creditBeans(userId, 300);
    admin.creditBeans(userId, -100);
    admin.sendMessage(userId, "第一条");
    admin.sendMessage(userId, "第二条");
    admin.sendMessage(userId, "已读的一条");
    // Of the three operator messages, this one is marked read, which leaves two unread.
    harness.exec("UPDATE messages SET is_read = 1 WHERE content = '已读的一条'");
    // A question the user sent, with sender 'user'. The expected "MsgNum" of 2 shows that such
    // rows are not counted as unread.
    harness.exec("INSERT INTO messages (user_id, sender, content, created_at) VALUES (" + id + ", 'user', '我的提问', 0)");
    admin.setSetting("help_text", "做任务赚金豆，金豆换奖品");
    admin.setSetting("appstore_review_url", "http://itunes.apple.com/cn/app/id600000000?mt=8");

    auto reply = userInfo({ { "sid", sid }, { "Id", "0" } });

    EXPECT_EQ(reply["flag"], 1);
    // The body is compared whole, so an added, missing or retyped field fails the test.
    EXPECT_EQ(reply["body"], json({
                                 { "Id", userId },
                                 { "NickName", "小明" },
                                 { "Icon", "http://127.0.0.1/demo/icons/user.png" },
                                 { "Bean", 700 },
                                 { "Log", 2 },
                                 { "Invite", 2 },
                                 { "isInvite", 1 },
                                 { "InviteGold", 200 },
                                 { "GiftGold", 100 },
                                 { "MsgNum", 2 },
                                 { "MesNum", 2 },
                                 { "Help", "做任务赚金豆，金豆换奖品" },
                                 { "GetStarsForAppstore", "http://itunes.apple.com/cn/app/id600000000?mt=8" },
                             }));
}

TEST_F(MyCenterTest, OperatorMessagesListedToTheUserAreNoLongerUnreadAfterARestart)
{
    auto admin = harness.admin();
    // Twelve messages are more than the ten that one page of GetMyMsg returns, so two stay on page
    // 2.
    constexpr int kSent = 12;
    for (int message = 1; message <= kSent; ++message)
        admin.sendMessage(userId, "第" + std::to_string(message) + "条");
    // Asks afresh on each call, so every check sees the count as stored at that moment.
    const auto unread = [&] { return userInfo({ { "sid", sid }, { "Id", "0" } })["body"]["MsgNum"]; };
    ASSERT_EQ(unread(), kSent);

    const auto page = harness.postParams("MyCenterUI", "GetMyMsg", { { "sid", sid }, { "PageNum", 1 }, { "Type", "all" } })
                          .json();
    ASSERT_EQ(page["body"]["Msg"].size(), 10u);
    EXPECT_EQ(unread(), kSent - 10) << "the two on page 2 were not listed yet";

    // After the restart, the count can only come from what the service stored when page 1 was
    // listed.
    harness.stop();
    harness.start();
    // The device logs in again for a new sid. The later sendMessage to userId and the unread count
    // of 1 expect it to be the same user.
    sid = harness.login(device)["sid"].get<std::string>();
    EXPECT_EQ(unread(), kSent - 10);
    // Listing page 2 marks its two messages read, so nothing stays unread until a new one arrives.
    harness.postParams("MyCenterUI", "GetMyMsg", { { "sid", sid }, { "PageNum", 2 }, { "Type", "all" } });
    EXPECT_EQ(unread(), 0);
    harness.admin().sendMessage(userId, "新的一条");
    EXPECT_EQ(unread(), 1);
}

TEST_F(MyCenterTest, ProfileIsAlwaysTheSessionsUser)
{
    auto other = otherUser("someone-else");
    harness.admin().creditBeans(other, 999);

    // Asks for another user's Id with this session. The reply still describes the session's user:
    // the other user's 999 beans don't show, and this user has no inviter.
    auto body = userInfo({ { "sid", sid }, { "Id", std::to_string(other) } })["body"];

    EXPECT_EQ(body["Id"], userId);
    EXPECT_EQ(body["Bean"], 0);
    EXPECT_EQ(body["isInvite"], 0);
    // Without "sid" the request is refused, with SessionInvalid in "message".
    EXPECT_EQ(userInfo({ { "Id", "0" } })["message"], static_cast<int>(ErrorCode::SessionInvalid));
}

// --- The profile: nickname and avatar -----------------------------------

constexpr std::int64_t kGift = 100;

// A JPEG picture of the given size; `padding` bytes follow its end, as a
// sender may append them.
std::string jpeg(int width, int height, std::size_t padding = 0)
{
    // Zero bytes are appended after the JPEG's end, so the upload is still one picture followed by
    // trailing data.
    return service_test::TestPictures::jpeg(width, height) + std::string(padding, '\0');
}

class ProfileChangesTest : public MyCenterTest {
protected:
    json setNick(const std::string& nickname)
    {
        return harness.postParams("MyCenterUI", "SetNick", { { "sid", sid }, { "Nick", nickname } }).json();
    }

    // The avatar upload exactly as the client lays it out.
    json changePic(const std::vector<std::pair<int, std::string>>& pictures)
    {
        // Sends no extra parameters. Each pair is a part index and that picture's bytes.
        return upload("MyCenterUI", "ChangePic", json::object(), pictures);
    }

    // The body of a GET of `path` on the service.
    std::string fetch(const std::string& path)
    {
        // A plain HTTP GET that closes the connection, so receiveAll reads to the end. Only the
        // last reply counts; an error status or no reply yields an empty body, which then fails to
        // decode.
        service_test::RawClient client(harness.port());
        client.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        const auto replies = service_test::repliesIn(client.receiveAll());
        return replies.empty() || replies.back().status != 200 ? std::string() : replies.back().body;
    }
};

TEST_F(ProfileChangesTest, TheFirstAvatarPaysItsGiftOnceAndIsServedBack)
{
    const std::string picture = jpeg(240, 240, 300);
    const auto first = changePic({ { 0, picture } });
    ASSERT_EQ(first["flag"], 1) << first.dump();
    // The gift paid is reported in "message": 100 beans on the first avatar.
    EXPECT_EQ(first["message"], kGift);
    EXPECT_EQ(balance(), kGift);

    const std::string icon = first["body"]["Icon"];
    EXPECT_EQ(userInfo({ { "sid", sid }, { "Id", "0" } })["body"]["Icon"], icon);
    const std::string base = "http://127.0.0.1:" + std::to_string(harness.port());
    ASSERT_TRUE(icon.starts_with(base)) << icon;
    // What is served is the picture encoded again, of the same size.
    const auto served = service::JpegCodec::decode(fetch(icon.substr(base.size())), service::PictureIntake::kBounds);
    ASSERT_TRUE(std::holds_alternative<service::DecodedPicture>(served));
    EXPECT_EQ(std::get<service::DecodedPicture>(served).size.width, 240);
    EXPECT_EQ(std::get<service::DecodedPicture>(served).size.height, 240);

    // A second avatar is accepted but pays 0, and the balance stays at 100.
    const auto second = changePic({ { 0, jpeg(100, 100) } });
    ASSERT_EQ(second["flag"], 1);
    EXPECT_EQ(second["message"], 0);
    EXPECT_EQ(balance(), kGift);
}

TEST_F(ProfileChangesTest, AnAvatarThatIsNotOneFittingJpegIsRefused)
{
    struct Row {
        std::string name;
        std::vector<std::pair<int, std::string>> pictures;
        ErrorCode code;
    };
    // Zero or two pictures make a malformed upload, and 3000 by 200 is refused for its pixel
    // count. None of them pays, as the final balance of 0 shows.
    const std::vector<Row> rows = {
        { "no picture", {}, ErrorCode::BadUpload },
        { "two pictures", { { 0, jpeg(10, 10) }, { 1, jpeg(10, 10) } }, ErrorCode::BadUpload },
        { "too many pixels", { { 0, jpeg(3000, 200) } }, ErrorCode::PictureTooLarge },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto reply = changePic(row.pictures);
        EXPECT_EQ(reply["flag"], 2);
        EXPECT_EQ(reply["message"], static_cast<int>(row.code));
    }
    EXPECT_EQ(balance(), 0);
}

TEST_F(ProfileChangesTest, TheNicknameMeetsTheClientsRulesAndIsSetOnce)
{
    // A nickname set before any avatar is refused. The avatar is set next, so that the rules below
    // are what decide.
    EXPECT_EQ(setNick("小明明明")["message"], static_cast<int>(ErrorCode::AvatarFirst));
    ASSERT_EQ(changePic({ { 0, jpeg(50, 50) } })["flag"], 1);
    // Another user takes this nickname, for the NicknameTaken row.
    harness.exec("UPDATE users SET nickname = '已有的名字' WHERE id = " + std::to_string(otherUser("taken")));

    struct Row {
        std::string nickname;
        ErrorCode code;
    };
    // Length is not a plain count of characters: five letters are too short, yet "一二三" below,
    // three characters, is accepted, and thirteen letters are too long. A leading minus still
    // counts as digits only.
    const std::vector<Row> rows = {
        { "abcde", ErrorCode::NicknameTooShort },
        { "abcdefghijklm", ErrorCode::NicknameTooLong },
        { "-123456", ErrorCode::NicknameDigitsOnly },
        { "abc_def", ErrorCode::NicknameBadCharacter },
        { "小明。明", ErrorCode::NicknameBadCharacter },
        { "已有的名字", ErrorCode::NicknameTaken },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nickname);
        const auto reply = setNick(row.nickname);
        EXPECT_EQ(reply["flag"], 2);
        EXPECT_EQ(reply["message"], static_cast<int>(row.code));
    }

    // The nickname pays 100 once. With the avatar's gift, the balance becomes 2 × 100 = 200.
    const auto set = setNick("一二三");
    ASSERT_EQ(set["flag"], 1) << set.dump();
    EXPECT_EQ(set["message"], kGift);
    EXPECT_EQ(userInfo({ { "sid", sid }, { "Id", "0" } })["body"]["NickName"], "一二三");
    // Once a nickname is set, a second one is refused whatever its form.
    EXPECT_EQ(setNick("abc-def")["message"], static_cast<int>(ErrorCode::NicknameSetBefore));
    EXPECT_EQ(balance(), 2 * kGift);
    // Without "Nick" the request is refused as missing a parameter.
    EXPECT_EQ(harness.postParams("MyCenterUI", "SetNick", { { "sid", sid } }).json()["message"],
        static_cast<int>(ErrorCode::MissingParameter));
}

}

