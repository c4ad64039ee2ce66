// The invitations (module "MyCenterUI"): the ways to invite with the user's
// own link, the statistics, the reported shares, and the guide page the
// service's web site serves.

#include "LoggedInTest.h"

#include "domain/BeanLedger.h"
#include "domain/InviteProgram.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using service::ErrorCode;
using service_test::Device;
using service_test::LoggedInTest;
using service_test::ServiceHarness;

// Checks the MyCenterUI invitation requests through a logged-in fixture: GetInviteInfo assembled
// from admin settings, invite_methods rows, invited users and bean ledger entries; its demo-seeded
// content; and how SetInviteShare records and validates reports, including concurrent ones. Each
// test first calls start, or starts the harness and logs in itself, because sid only exists after
// that login. Expected values are rebuilt from the user id and port. For example, the invite code
// is M followed by 100000 plus the user id, so user 1 gets M100001.
class InviteTest : public LoggedInTest {
protected:
    // Defaults to the empty seed, so each test sets up the data it needs.
    void start(service::SeedKind seed = service::SeedKind::Empty) { startLoggedIn(seed); }

    // Logs a second device in and turns its UserId, which the reply gives as a string, into a
    // number.
    std::int64_t otherUser(const std::string& sharedId)
    {
        return std::stoll(logInAnother(sharedId)["UserId"].get<std::string>());
    }

    json inviteInfo() { return harness.postParams("MyCenterUI", "GetInviteInfo", { { "sid", sid } }).json(); }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(harness.port()); }
};

TEST_F(InviteTest, TheMethodsCarryTheUsersLinkAndTheStatisticsCountFriendsAndPaidRewards)
{
    start();
    auto admin = harness.admin();
    admin.setSetting("invite_info", "邀请<red>1<red>位好友");
    admin.setSetting("invite_task_gold", "100");
    admin.setSetting("invite_site_url", "http://site.example/get");
    // The first method holds two {url} placeholders and a relative picture. The second has an
    // empty picture.
    harness.exec("INSERT INTO invite_methods (output, pic, sort_order) VALUES "
         "('下载：{url} 再说一次 {url}', '/demo/invite/share.png', 0), ('没有图片', '', 1)");
    const auto friendId = otherUser("friend-1");
    // This user is never linked to the inviter, so it must not count as a friend.
    otherUser("stranger");
    harness.exec("UPDATE users SET invited_by = " + std::to_string(userId) + " WHERE id = " + std::to_string(friendId));
    harness.database()->write([&](SQLite::Database& connection) {
        // 200 beans are moved under the install reason and 100 under the task reason. Both count
        // towards FriendGold. The 50 under the plain reason "task" must not count.
        service::BeanLedger::move(connection, userId, 200, service::InviteProgram::kInstallReason, "", 0);
        service::BeanLedger::move(connection, userId, 100, service::InviteProgram::kTaskReason, "", 0);
        service::BeanLedger::move(connection, userId, 50, "task", "", 0);
    });

    const auto reply = inviteInfo();

    ASSERT_EQ(reply["flag"], 1);
    const auto& body = reply["body"];
    // The link is the invite_site_url setting with the code appended as a query.
    const std::string link = "http://site.example/get?code=M" + std::to_string(100000 + userId);
    EXPECT_EQ(body["Info"], "邀请<red>1<red>位好友");
    // Every {url} is replaced with the link, the relative picture gets the service's base
    // prepended, and an empty picture leaves out the Pic key.
    EXPECT_EQ(body["Method"], json::array({
                                  { { "Output", "下载：" + link + " 再说一次 " + link },
                                    { "Pic", base() + "/demo/invite/share.png" },
                                    { "Url", link } },
                                  { { "Output", "没有图片" }, { "Url", link } },
                              }));
    EXPECT_EQ(body["FriendNum"], 1);
    // FriendGold is 200 + 100 = 300. YGold takes only the install rewards and TGold only the task
    // rewards.
    EXPECT_EQ(body["FriendGold"], 300);
    EXPECT_EQ(body["YGold"], 200);
    EXPECT_EQ(body["TGold"], 100);
}

TEST_F(InviteTest, TheDemoHasMethodsAndFriendsForItsFirstUser)
{
    // Logs in the demo's device instead of calling start, so the seeded user owns the session.
    harness.start(service::SeedKind::Demo);
    Device demo;
    demo.sharedId = "demo-device-0001";
    auto login = harness.login(demo);
    sid = login["sid"].get<std::string>();

    const auto body = inviteInfo()["body"];

    ASSERT_GE(body["Method"].size(), 1u);
    EXPECT_EQ(body["FriendNum"], 3);
    EXPECT_NE(body["Info"].get<std::string>().find("<red>"), std::string::npos);
    // Every demo method's Output must embed its own Url.
    for (const auto& method : body["Method"])
        EXPECT_NE(method["Output"].get<std::string>().find(method["Url"].get<std::string>()), std::string::npos);
}

TEST_F(InviteTest, ASharedInvitationIsRecordedAndPaysNothing)
{
    start();
    struct Case {
        json params;
        bool accepted;
    };
    // ShareState is accepted as 0 or 1, given as a number or a string. Type may be left out. A
    // ShareState of 2, or none at all, is refused.
    const std::vector<Case> cases{
        { { { "Type", "weixinfriend" }, { "ShareState", 0 }, { "arcNum", 17 } }, true },
        { { { "Type", "weixinfriend" }, { "ShareState", "1" }, { "arcNum", 4294 } }, true },
        { { { "ShareState", 1 }, { "arcNum", 3 } }, true },
        { { { "Type", "qqfriend" }, { "ShareState", 2 } }, false },
        { { { "Type", "qqfriend" } }, false },
    };
    // Copied so that sid can be added to each case's parameters.
    for (auto test : cases) {
        test.params["sid"] = sid;
        auto reply = harness.postParams("MyCenterUI", "SetInviteShare", test.params).json();
        EXPECT_EQ(reply["flag"], test.accepted ? 1 : 2) << test.params;
        if (!test.accepted) {
            EXPECT_EQ(reply["message"], static_cast<int>(ErrorCode::MissingParameter));
        }
    }
    // Only the three accepted cases leave a row.
    EXPECT_EQ(harness.countRows("invite_shares"), 3);
    // Recording a share adds no beans; the balance stays 0.
    EXPECT_EQ(harness.postParams("MyCenterUI", "GetUserInfo", { { "sid", sid }, { "Id", "0" } }).json()["body"]["Bean"],
              0);
    // A request without a sid fails the session check.
    EXPECT_EQ(harness.postParams("MyCenterUI", "GetInviteInfo", json::object()).json()["message"],
              static_cast<int>(ErrorCode::SessionInvalid));
}

TEST_F(InviteTest, SharesReportedInParallelAreEachRecordedOnce)
{
    start();
    constexpr int kClients = 10;
    std::vector<std::thread> clients;
    // The loop index is captured by value so each thread keeps its own number. The threads
    // alternate ShareState between 0 and 1.
    for (int client = 0; client < kClients; ++client)
        clients.emplace_back([&, client] {
            harness.postParams("MyCenterUI", "SetInviteShare",
                               { { "sid", sid }, { "Type", "qqfriend" }, { "ShareState", client % 2 } });
        });
    for (auto& client : clients)
        client.join();

    // Ten concurrent reports must leave exactly ten rows, none lost and none doubled.
    EXPECT_EQ(harness.countRows("invite_shares"), kClients);
}

}
