// Every write that pays, charges or stores a user's text, against the real
// service: the same request sent again with its request token, one after
// the other and twenty at once, is done once and answered with the first
// outcome each time; the same token with other content is refused; the
// balance stays the sum of the bean log. The uploads of older clients,
// which carry only "Token_time", keep their own rule: a different text with
// the same number is a new upload with its own id.

#include "BoardClient.h"
#include "ServiceHarness.h"
#include "TestPictures.h"
#include "domain/BeanLedger.h"
#include "domain/Crypto.h"
#include "domain/ShareRewards.h"
#include "http/ErrorCode.h"
#include "modules/RequestTokens.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;
using service::AdminCommands;
using service_test::Device;
using service_test::ServiceHarness;

// The service runs with this offset. SetSign's signature is built over kStartDay, which the
// SetSign case expects to be the service's current day.
constexpr std::int64_t kChinaUtcOffsetSeconds = 8 * 60 * 60;
constexpr const char* kStartDay = "20231115";
constexpr const char* kSignInKey = "test#key";
// One first send plus two repeats in the sequential phase.
constexpr int kSequentialSends = 3;
// The number of threads that send the same request at once in the crowd phase.
constexpr int kParallelSends = 20;
// Ids from the demo seed. A case uses one for the action and, where the case has one, another for
// Content::Other.
constexpr std::int64_t kSignInTask = 6;
constexpr std::int64_t kOtherSignInTask = 12;
constexpr std::int64_t kScreenshotTask = 3;
constexpr const char* kScreenshotStep = "11";
constexpr std::int64_t kDemoPost = 1;
constexpr std::int64_t kGiftCodePrize = 1;

int code(service::ErrorCode error)
{
    return static_cast<int>(error);
}

// A reply without "flag" counts as 0, so it is not treated as busy. "message" is read only once
// the flag is 2.
bool refusedAsBusy(const json& reply)
{
    return reply.value("flag", 0) == 2 && reply.at("message") == code(service::ErrorCode::ServiceBusy);
}

// One user of the table, logged in with a device of their own.
struct User {
    std::string sid;
    std::int64_t id = 0;
};

// Which of two contents a case sends: the action, or another one under the same token.
enum class Content { Action, Other };

// One paying or storing write under test. prepare may be empty, and params builds the request for
// either content. When pictures is set, even to a function that returns no pictures, the request
// goes as a client upload instead of a plain form post.
struct Case {
    std::string module;
    std::string method;
    // The rows of this table that belong to the user count what was done.
    std::string effectTable;
    std::function<void(const User&)> prepare;
    std::function<json(const User&, Content)> params;
    // The pictures of an upload; a case without them is a plain request.
    std::function<std::vector<std::pair<int, std::string>>(Content)> pictures;
};

class RequestTokenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock offset and sign-in key are set before the service starts. signInSign uses the
        // same key.
        harness.config().utcOffsetSeconds = kChinaUtcOffsetSeconds;
        harness.config().signInKey = kSignInKey;
        harness.start(service::SeedKind::Demo);
    }

    User newUser()
    {
        // A counter makes every sharedId distinct, so each call logs in a new user with no
        // history.
        Device device;
        device.sharedId = "token-user-" + std::to_string(++m_users);
        auto body = harness.login(device);
        return { body["sid"].get<std::string>(), std::stoll(body["UserId"].get<std::string>()) };
    }

    json send(const Case& sent, const User& user, Content content, const std::string& token)
    {
        auto params = sent.params(user, content);
        params["sid"] = user.sid;
        // The token goes under the key the service reads. The caller picks the token, so a repeat
        // can reuse it.
        params[service::RequestTokens::kTokenKey] = token;
        if (!sent.pictures)
            return harness.postParams(sent.module, sent.method, params).json();
        // For uploads, the parameter JSON travels inside the client's upload body together with
        // that content's pictures.
        const auto body = service_test::clientUploadBody(params.dump(), params.dump(), sent.pictures(content));
        return harness.post(sent.module, sent.method, body, service_test::kClientUploadType).json();
    }

    std::int64_t effects(const Case& sent, const User& user)
    {
        return harness.database()->read([&](SQLite::Database& connection) {
            // The table name comes from the case. Counting only this user's rows keeps other
            // users' writes out of the count.
            SQLite::Statement count(connection, "SELECT COUNT(*) FROM " + sent.effectTable + " WHERE user_id = ?");
            count.bind(1, user.id);
            count.executeStep();
            return count.getColumn(0).getInt64();
        });
    }

    std::int64_t balance(const User& user)
    {
        return harness.database()->read(
            [&](SQLite::Database& connection) { return service::BeanLedger::balance(connection, user.id); });
    }

    void expectLedgerAgrees(const User& user, const std::string& where)
    {
        harness.database()->read([&](SQLite::Database& connection) {
            // The bean log's total must equal the balance, so a pay-out or charge without its log
            // row, or logged twice, shows up here.
            EXPECT_EQ(service::BeanLedger::loggedTotal(connection, user.id), service::BeanLedger::balance(connection, user.id))
                << where;
        });
    }

    std::int64_t firstOf(const std::string& sql)
    {
        // Reads the first column of the first row. A MIN or MAX over no rows is NULL, which reads
        // as 0.
        return harness.database()->read([&](SQLite::Database& connection) { return connection.execAndGet(sql).getInt64(); });
    }

    std::vector<Case> cases();

    ServiceHarness harness;

private:
    int m_users = 0;
};

std::string signInSign(std::int64_t taskId)
{
    // The MD5 of task id, day and key as text, concatenated in that order.
    return service::Crypto::md5Hex(std::to_string(taskId) + kStartDay + kSignInKey);
}

std::vector<Case> RequestTokenTest::cases()
{
    // Ids are read from the seeded demo database, so the cases follow whatever rows it holds.
    const auto activity = firstOf("SELECT MIN(id) FROM activities");
    const auto entry = firstOf("SELECT MIN(entry_id) FROM share_tasks");
    // The lowest and highest task of the same entry, so the other content is another task of that
    // one entry.
    const auto shareTask = firstOf("SELECT MIN(id) FROM share_tasks WHERE entry_id = " + std::to_string(entry));
    const auto otherShareTask = firstOf("SELECT MAX(id) FROM share_tasks WHERE entry_id = " + std::to_string(entry));
    const auto otherEntry = firstOf("SELECT MAX(id) FROM share_entries");
    // The highest active prize of kind 1 that is still in stock, used as the other order's target.
    const auto otherPrize = firstOf("SELECT MAX(id) FROM prizes WHERE kind = 1 AND active = 1 AND stock <> 0");
    // Returns the action's value or the other value for the given content.
    auto pick = [](Content content, auto action, auto other) { return content == Content::Action ? action : other; };
    auto photo = [](Content content) {
        // Widths 40 and 48 make the two contents' pictures differ.
        return std::vector<std::pair<int, std::string>> { { 1, service_test::TestPictures::jpeg(content == Content::Action ? 40 : 48, 30) } };
    };
    // A screenshot is the size of a phone's screen.
    auto screenshot = [](Content content) {
        return std::vector<std::pair<int, std::string>> { { 0, service_test::TestPictures::jpeg(640, content == Content::Action ? 1136 : 960) } };
    };
    auto appdown = [this](const User& user, std::int64_t taskId) {
        harness.postParams("QuenmoorUI", "Appdown", { { "sid", user.sid }, { "Tid", taskId } });
    };
    return {
        { "AwardUI", "PayOrder", "orders", {},
            [=](const User&, Content content) { return json { { "Type", 3 }, { "AwardId", pick(content, kGiftCodePrize, otherPrize) } }; }, {} },
        { "QuenmoorUI", "SetSign", "task_sign_ins",
            [=, this](const User& user) {
                // Both tasks are readied, so the other content would be accepted on its own, and a
                // refusal can only come from the reused token.
                for (auto task : { kSignInTask, kOtherSignInTask }) {
                    appdown(user, task);
                    harness.admin().completeStep(user.id, task, 1);
                }
            },
            [=](const User&, Content content) {
                auto task = pick(content, kSignInTask, kOtherSignInTask);
                return json { { "AppId", std::to_string(task) }, { "Sign", signInSign(task) } };
            }, {} },
        { "ActivityUI", "JoinScratch", "scratch_claims",
            [=, this](const User& user) {
                // Two chances: one for the action and one left, so that a second play could not be
                // stopped merely for lack of chances.
                harness.admin().setChances(user.id, AdminCommands::Game::Scratch, 2);
                harness.postParams("ActivityUI", "GetScratchInfo", { { "sid", user.sid } });
            },
            [=](const User&, Content content) { return json { { "random", pick(content, "4711", "4712") } }; }, {} },
        { "ActivityUI", "JoinYaoyao", "shake_draws",
            [this](const User& user) { harness.admin().setChances(user.id, AdminCommands::Game::Shake, 2); },
            [=](const User&, Content content) { return json { { "time", pick(content, "1700000001", "1700000002") } }; }, {} },
        { "ActivityUI", "JoinGuessGold", "guess_bets", {},
            [=](const User&, Content content) { return json { { "Bets", pick(content, 3, 4) } }; }, {} },
        { "ActivityUI", "GetShareRewardGold", "share_rewards", {},
            [=](const User& user, Content content) {
                auto task = std::to_string(pick(content, shareTask, otherShareTask));
                // The signature is computed with the service's own helper from sid, entry and
                // task.
                return json { { "Shid", std::to_string(entry) }, { "ShareId", task },
                    { "Sign", service::ShareRewards::shareSignature(user.sid, std::to_string(entry), task) } };
            }, {} },
        { "ActivityUI", "PutShareRewardUp", "share_praises", {},
            [=](const User& user, Content content) {
                auto praised = std::to_string(pick(content, entry, otherEntry));
                return json { { "Shid", praised }, { "Sign", service::ShareRewards::praiseSignature(user.sid, praised) } };
            }, {} },
        { "ActivityUI", "PostOrderReplay", "replies", {},
            [=](const User&, Content content) {
                return json { { "At", std::to_string(kDemoPost) }, { "Content", pick(content, "恭喜恭喜", "我也想要") } };
            }, {} },
        { "ActivityUI", "PostCommit", "posts", {},
            [=](const User&, Content content) {
                // Also carries the older "Token_time". The test expects the request token's rule
                // to hold with both present.
                return json { { "AId", std::to_string(activity) }, { "Content", pick(content, "好活动", "赞一个") }, { "Token_time", 42 } };
            },
            [](Content) { return std::vector<std::pair<int, std::string>> {}; } },
        { "ActivityUI", "PostShowOrder", "posts",
            [this](const User& user) { service_test::giveShowChance(harness, user.id); },
            [=](const User&, Content content) { return json { { "Content", pick(content, "收到啦", "质量很好") }, { "Token_time", 7 } }; },
            photo },
        { "MyCenterUI", "SubmitQuestion", "messages", {},
            [=](const User&, Content content) {
                return json { { "Opinion", pick(content, "话费多久到账", "金豆怎么换") }, { "Token_time", 4242 } };
            },
            [](Content) { return std::vector<std::pair<int, std::string>> {}; } },
        { "MyCenterUI", "SetNick", "bean_log",
            [this](const User& user) {
                harness.database()->write([&](SQLite::Database& connection) {
                    // An avatar is set first, since SetNick refuses a nickname before one. The
                    // effect counted is the gift row in bean_log.
                    connection.exec("UPDATE users SET icon_url = '/demo/avatars/1.png' WHERE id = " + std::to_string(user.id));
                });
            },
            [=](const User& user, Content content) {
                // The user id suffix keeps the nicknames of a case's two users apart, so the
                // crowd's user is not refused as NicknameTaken.
                return json { { "Nick", pick(content, "小明", "小红") + std::to_string(user.id) } };
            }, {} },
        { "MyCenterUI", "ChangePic", "images", {}, [](const User&, Content) { return json::object(); }, photo },
        { "QuenmoorUI", "JoinScreenShotMission", "screenshots", {},
            [](const User&, Content) { return json { { "Tid", std::to_string(kScreenshotTask) }, { "Listorder", kScreenshotStep } }; },
            screenshot },
    };
}

// Each case runs twice, with a new user each time: first repeats in sequence, then twenty copies
// at once.
TEST_F(RequestTokenTest, EveryPayingOrStoringWriteIsDoneOnceWhateverTheRepeats)
{
    for (const auto& sent : cases()) {
        const std::string where = sent.module + "/" + sent.method;

        // Sent again one after the other, as a resend after a lost reply.
        auto user = newUser();
        if (sent.prepare)
            sent.prepare(user);
        // Counted after prepare, which may itself add rows to the table.
        const auto effectsBefore = effects(sent, user);
        const auto first = send(sent, user, Content::Action, "action-1");
        ASSERT_EQ(first["flag"], 1) << where << ": " << first.dump();
        // The balance after the first send is the one every repeat must leave unchanged.
        const auto balanceAfter = balance(user);
        for (int repeat = 1; repeat < kSequentialSends; ++repeat)
            EXPECT_EQ(send(sent, user, Content::Action, "action-1"), first) << where;
        EXPECT_EQ(effects(sent, user), effectsBefore + 1) << where;
        EXPECT_EQ(balance(user), balanceAfter) << where;

        // Same token with other content: refused with RequestTokenReused, and nothing is done or
        // paid.
        const auto other = send(sent, user, Content::Other, "action-1");
        EXPECT_EQ(other["flag"], 2) << where << ": " << other.dump();
        EXPECT_EQ(other["message"], code(service::ErrorCode::RequestTokenReused)) << where;
        EXPECT_EQ(effects(sent, user), effectsBefore + 1) << where << ": other content under a used token does nothing";
        EXPECT_EQ(balance(user), balanceAfter) << where;
        expectLedgerAgrees(user, where);

        // Twenty copies at once, as a client that sent and resent over
        // several connections; a copy the service is too busy to take now
        // (an upload beyond its user's places for a picture thread) is sent
        // again, as the client would.
        auto crowd = newUser();
        if (sent.prepare)
            sent.prepare(crowd);
        const auto crowdBefore = effects(sent, crowd);
        std::vector<json> replies(kParallelSends);
        std::vector<std::thread> clients;
        for (int client = 0; client < kParallelSends; ++client) {
            // Each thread writes only its own slot of replies, which was sized in advance, so no
            // two threads touch the same element.
            clients.emplace_back([&, client] {
                do {
                    // A ServiceBusy refusal is sent again until the service gives any other
                    // answer.
                    replies[client] = send(sent, crowd, Content::Action, "action-2");
                } while (refusedAsBusy(replies[client]));
            });
        }
        for (auto& client : clients)
            client.join();
        // The first reply must be a success and every other reply must equal it, so all twenty got
        // the one outcome.
        ASSERT_EQ(replies.front()["flag"], 1) << where << ": " << replies.front().dump();
        for (const auto& reply : replies)
            EXPECT_EQ(reply, replies.front()) << where;
        EXPECT_EQ(effects(sent, crowd), crowdBefore + 1) << where;
        expectLedgerAgrees(crowd, where);
    }
}

TEST_F(RequestTokenTest, ARefusalIsTheOutcomeARepeatGetsEvenAfterTheCauseIsGone)
{
    auto user = newUser();
    // Crediting the negative of the balance brings it to 0, so the order cannot be paid.
    harness.admin().creditBeans(user.id, -balance(user));
    const Case order { "AwardUI", "PayOrder", "orders", {},
        [](const User&, Content) { return json { { "Type", 3 }, { "AwardId", kGiftCodePrize } }; }, {} };
    const auto refused = send(order, user, Content::Action, "poor");
    EXPECT_EQ(refused["message"], code(service::ErrorCode::NotEnoughBeans));
    harness.admin().creditBeans(user.id, 5000);
    // Although the beans are there now, the resend gets the stored refusal and places no order.
    EXPECT_EQ(send(order, user, Content::Action, "poor"), refused) << "the action was refused; a resend is not a new order";
    EXPECT_EQ(effects(order, user), 0);
    // A new token is a new action, now paid from the 5000 beans.
    EXPECT_EQ(send(order, user, Content::Action, "new-tap")["flag"], 1) << "a new tap is a new action";
    EXPECT_EQ(effects(order, user), 1);
    expectLedgerAgrees(user, "orders");
}

TEST_F(RequestTokenTest, ATokenBelongsToItsUserAndMethodAndIsCheckedForForm)
{
    const Case question { "MyCenterUI", "SubmitQuestion", "messages", {},
        [](const User&, Content content) { return json { { "Opinion", content == Content::Action ? "第一问" : "第二问" } }; },
        [](Content) { return std::vector<std::pair<int, std::string>> {}; } };
    auto first = newUser();
    auto second = newUser();
    // Both users send "same". The second succeeds with other content, so a token is held per user.
    EXPECT_EQ(send(question, first, Content::Action, "same")["flag"], 1);
    EXPECT_EQ(send(question, second, Content::Other, "same")["flag"], 1) << "another user's token is their own";
    EXPECT_EQ(effects(question, second), 1);
    // An empty token, and one a byte longer than kMostTokenBytes, are malformed and store nothing.
    // The first user's count stays at 1.
    EXPECT_EQ(send(question, first, Content::Action, "")["message"], code(service::ErrorCode::MalformedRequest));
    EXPECT_EQ(send(question, first, Content::Action, std::string(service::RequestTokens::kMostTokenBytes + 1, 'x'))["message"],
        code(service::ErrorCode::MalformedRequest));
    EXPECT_EQ(effects(question, first), 1);
}

TEST_F(RequestTokenTest, OlderClientsKeepTheTimeTokenButADifferentTextIsANewUpload)
{
    auto user = newUser();
    // Sends only "Token_time" and no request token, as an older client's upload does.
    auto ask = [&](const std::string& text, int tokenTime) {
        json params { { "sid", user.sid }, { "Opinion", text }, { "Token_time", tokenTime } };
        const auto body = service_test::clientUploadBody(params.dump(), params.dump(), {});
        return harness.post("MyCenterUI", "SubmitQuestion", body, service_test::kClientUploadType).json();
    };
    const auto first = ask("话费多久到账", 4242);
    const auto second = ask("金豆怎么换", 4242);
    ASSERT_EQ(first["flag"], 1) << first.dump();
    ASSERT_EQ(second["flag"], 1) << second.dump();
    // Same number with a different text: a new question with its own id.
    EXPECT_NE(second["body"]["Msg"]["Id"], first["body"]["Msg"]["Id"]) << "each question has its own id";
    // Same text and number again: the stored reply comes back and nothing new is stored.
    EXPECT_EQ(ask("金豆怎么换", 4242), second) << "the same question sent again is stored once";
    EXPECT_EQ(ask("话费多久到账", 4242), first) << "the first question sent again after another is stored once";

    // Only the table is needed here, for effects.
    const Case questions { "MyCenterUI", "SubmitQuestion", "messages", {}, {}, {} };
    EXPECT_EQ(effects(questions, user), 2);
    // Once kTimeTokenSeconds have passed, the same number and text make a new question, and the
    // count goes from 2 to 3.
    harness.advanceClock(service::RequestTokens::kTimeTokenSeconds);
    EXPECT_NE(ask("金豆怎么换", 4242), second) << "after the window the number is free again";
    EXPECT_EQ(effects(questions, user), 3);
}

}
