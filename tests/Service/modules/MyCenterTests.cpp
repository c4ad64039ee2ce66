// The account tab's requests (module "MyCenterUI"): the signed-in user's
// profile, whose balance the prize tab also reads.

#include "ServiceHarness.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using service::ErrorCode;
using service_test::Device;
using service_test::ServiceHarness;

class MyCenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness.start();
        auto body = harness.login(device);
        sid = body["sid"].get<std::string>();
        userId = std::stoll(body["UserId"].get<std::string>());
    }

    json userInfo(json params)
    {
        return harness.postParams("MyCenterUI", "GetUserInfo", params).json();
    }

    std::int64_t otherUser(const std::string& sharedId)
    {
        Device other = device;
        other.sharedId = sharedId;
        return std::stoll(harness.login(other)["UserId"].get<std::string>());
    }

    void exec(const std::string& sql)
    {
        harness.database()->write([&](SQLite::Database& connection) { connection.exec(sql); });
    }

    ServiceHarness harness;
    Device device;
    std::string sid;
    std::int64_t userId = 0;
};

TEST_F(MyCenterTest, ProfileTellsBalanceIncomeInvitationsAndUnreadMessages)
{
    auto inviter = otherUser("inviter");
    auto firstFriend = otherUser("friend-1");
    auto secondFriend = otherUser("friend-2");
    auto id = std::to_string(userId);
    exec("UPDATE users SET nickname = '小明', icon_url = 'http://127.0.0.1/demo/icons/user.png', invited_by = "
        + std::to_string(inviter) + " WHERE id = " + id);
    exec("UPDATE users SET invited_by = " + id + " WHERE id IN (" + std::to_string(firstFriend) + ", "
        + std::to_string(secondFriend) + ")");
    auto admin = harness.admin();
    admin.creditBeans(userId, 500);
    admin.creditBeans(userId, 300);
    admin.creditBeans(userId, -100);
    admin.sendMessage(userId, "第一条");
    admin.sendMessage(userId, "第二条");
    admin.sendMessage(userId, "已读的一条");
    exec("UPDATE messages SET is_read = 1 WHERE content = '已读的一条'");
    exec("INSERT INTO messages (user_id, sender, content, created_at) VALUES (" + id + ", 'user', '我的提问', 0)");
    admin.setSetting("help_text", "做任务赚金豆，金豆换奖品");
    admin.setSetting("appstore_review_url", "http://itunes.apple.com/cn/app/id600000000?mt=8");

    auto reply = userInfo({ { "sid", sid }, { "Id", "0" } });

    EXPECT_EQ(reply["flag"], 1);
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

TEST_F(MyCenterTest, ProfileIsAlwaysTheSessionsUser)
{
    auto other = otherUser("someone-else");
    harness.admin().creditBeans(other, 999);

    auto body = userInfo({ { "sid", sid }, { "Id", std::to_string(other) } })["body"];

    EXPECT_EQ(body["Id"], userId);
    EXPECT_EQ(body["Bean"], 0);
    EXPECT_EQ(body["isInvite"], 0);
    EXPECT_EQ(userInfo({ { "Id", "0" } })["message"], static_cast<int>(ErrorCode::SessionInvalid));
}

}
