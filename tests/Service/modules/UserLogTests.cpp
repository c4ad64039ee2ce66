// The income and expense log (MyCenterUI "GetUserLog"): the user's own bean
// log in pages, newest first, all of it or only its income or its spending,
// with signed amounts; and, with many clients paying and reading at once,
// the log's amounts always add up to the balance.

#include "LoggedInTest.h"

#include "domain/BeanLedger.h"
#include "domain/BeanLog.h"
#include "domain/InviteProgram.h"
#include "domain/ProfileChanges.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using service::ErrorCode;
using service_test::Device;
using service_test::LoggedInTest;
using service_test::ServiceHarness;

// The price of prize 1, which SetUp inserts. The parallel test credits four of these plus 7 (1207
// beans), so exactly four purchases can be paid for and 7 beans remain.
constexpr std::int64_t kPrizePrice = 300;
// The list kinds sent as `Type`: the whole log, income only, or spending only. They are sent as
// strings, and an unknown kind such as "9" is refused with MissingParameter.
constexpr const char* kAll = "0";
constexpr const char* kIncome = "1";
constexpr const char* kSpending = "2";

class UserLogTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        startLoggedIn();
        // Prize 1 is the one `buyPrize` pays for. Its stock of 1000 is well above the 20 parallel
        // buyers, so only the balance can limit their purchases.
        harness.database()->write([&](SQLite::Database& connection) {
            SQLite::Statement insert(connection,
                "INSERT INTO prizes (id, kind, name, price, stock, per_user_limit) VALUES (1, 1, '兑换码', ?, 1000, -1)");
            insert.bind(1, kPrizePrice);
            insert.exec();
        });
    }

    // Type and page are json so that BadInputGetsItsCode can pass null or a non-number where a
    // kind or page belongs.
    json logPage(const json& type, const json& page, const std::string& session) const
    {
        return harness.postParams("MyCenterUI", "GetUserLog", { { "sid", session }, { "PageNum", page }, { "Type", type } })
            .json();
    }

    json logPage(const char* type, int page = 1) const { return logPage(type, page, sid); }

    json buyPrize() const
    {
        return harness.postParams("AwardUI", "PayOrder", { { "sid", sid }, { "Type", 3 }, { "AwardId", 1 } }).json();
    }

    // The amounts of one list, all pages, newest first.
    std::vector<std::string> amounts(const char* type) const
    {
        std::vector<std::string> values;
        // Walks pages from 1 until the page reaches MaxPage. For an empty log MaxPage is 0, so the
        // first page ends the loop and the result is empty.
        for (int page = 1;; ++page) {
            auto body = logPage(type, page)["body"];
            for (const auto& entry : body["UserLog"])
                values.push_back(entry["Value"].get<std::string>());
            if (page >= body["MaxPage"].get<int>())
                return values;
        }
    }
};

TEST_F(UserLogTest, BeansEarnedAndSpentOnAPrizeShowInTheirListsWithTheirSigns)
{
    // The credits and purchase are one minute apart: 500 at the start time, 30 at +60 and the
    // prize at +120. The 530 beans cover the 300 price, and the timestamps fix the newest-first
    // order checked below.
    harness.admin().creditBeans(userId, 500);
    harness.advanceClock(60);
    harness.admin().creditBeans(userId, 30);
    harness.advanceClock(60);
    ASSERT_EQ(buyPrize()["flag"], 1);

    auto all = logPage(kAll);
    ASSERT_EQ(all["flag"], 1);
    EXPECT_EQ(all["body"]["CurPage"], 1);
    EXPECT_EQ(all["body"]["MaxPage"], 1);
    EXPECT_EQ(all["body"]["MaxNum"], 3);
    const auto& entries = all["body"]["UserLog"];
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]["Message"], "兑换奖品");
    EXPECT_EQ(entries[0]["Value"], "-300");
    EXPECT_EQ(entries[0]["Time"], ServiceHarness::kStartTime + 120);
    EXPECT_TRUE(entries[0]["Id"].is_number_integer());
    EXPECT_EQ(entries[1]["Value"], "+30");
    EXPECT_EQ(entries[1]["Message"], "客服补发金豆");
    EXPECT_EQ(entries[2]["Value"], "+500");
    EXPECT_EQ(entries[2]["Time"], ServiceHarness::kStartTime);

    // The income list keeps the all-list order with the purchase dropped, so +30 comes before
    // +500.
    EXPECT_EQ(amounts(kIncome), (std::vector<std::string> { "+30", "+500" }));
    EXPECT_EQ(amounts(kSpending), (std::vector<std::string> { "-300" }));
    EXPECT_EQ(logPage(kIncome)["body"]["MaxNum"], 2);
    EXPECT_EQ(logPage(kSpending)["body"]["MaxNum"], 1);
}

TEST(UserLogWords, EveryReasonTheServicePaysForHasWordsOfItsOwn)
{
    using service::BeanLog;
    using service::InviteProgram;
    using service::ProfileChanges;
    // A reason with no words of its own gets a fallback message. Each reason the service pays for
    // must get a different one.
    const std::string other = BeanLog::messageFor("no such reason");
    for (const char* reason : { "welcome", "operator", "seed", "sign_in", "screenshot", "task_step", "shake",
             "scratch", "guess_bet", "guess_win", "order", "show_post", "show_reply",
             ProfileChanges::kNicknameGiftReason, ProfileChanges::kAvatarGiftReason, "share", "share_praise",
             InviteProgram::kInstallReason, InviteProgram::kTaskReason })
        EXPECT_NE(BeanLog::messageFor(reason), other) << reason;
}

TEST_F(UserLogTest, AnEmptyLogHasNoEntriesAndNoPages)
{
    auto reply = logPage(kAll);
    ASSERT_EQ(reply["flag"], 1);
    EXPECT_EQ(reply["body"], json({ { "CurPage", 1 }, { "MaxPage", 0 }, { "MaxNum", 0 }, { "UserLog", json::array() } }));
}

TEST_F(UserLogTest, PagesHoldTenEntriesAndAPagePastTheLastIsEmpty)
{
    // Credits of 1 to 25 give 25 entries, which is 3 pages of ten. Newest first, page 1 starts at
    // +25, and page 3 holds the last 5, ending with +1.
    for (int credit = 1; credit <= 25; ++credit)
        harness.admin().creditBeans(userId, credit);
    auto first = logPage(kAll, 1)["body"];
    EXPECT_EQ(first["MaxPage"], 3);
    EXPECT_EQ(first["MaxNum"], 25);
    ASSERT_EQ(first["UserLog"].size(), 10u);
    EXPECT_EQ(first["UserLog"][0]["Value"], "+25");
    auto last = logPage(kAll, 3)["body"];
    ASSERT_EQ(last["UserLog"].size(), 5u);
    EXPECT_EQ(last["UserLog"][4]["Value"], "+1");
    EXPECT_EQ(logPage(kAll, 4)["body"]["UserLog"], json::array());
    EXPECT_EQ(logPage(kSpending, 1)["body"]["MaxNum"], 0);
}

TEST_F(UserLogTest, OnlyTheSessionsOwnLogIsListed)
{
    // A copy of the test's device with a different shared id logs in as a second user. Its 900
    // beans must not appear in this session's log.
    Device other = device;
    other.sharedId = "someone-else";
    auto otherBody = harness.login(other);
    harness.admin().creditBeans(std::stoll(otherBody["UserId"].get<std::string>()), 900);
    harness.admin().creditBeans(userId, 10);
    EXPECT_EQ(amounts(kAll), (std::vector<std::string> { "+10" }));
}

TEST_F(UserLogTest, BadInputGetsItsCode)
{
    struct Row {
        std::string name;
        json type;
        json page;
        std::string session;
        ErrorCode code;
    };
    const std::vector<Row> rows = {
        { "no page", kAll, nullptr, sid, ErrorCode::MissingParameter },
        { "a page that is not a number", kAll, "first", sid, ErrorCode::MissingParameter },
        { "page 0", kAll, 0, sid, ErrorCode::PageOutOfRange },
        { "an unknown kind", "9", 1, sid, ErrorCode::MissingParameter },
        { "no kind", nullptr, 1, sid, ErrorCode::MissingParameter },
        { "no session", kAll, 1, "no-such-session", ErrorCode::SessionInvalid },
    };
    for (const auto& row : rows) {
        auto reply = logPage(row.type, row.page, row.session);
        EXPECT_EQ(reply["flag"], 2) << row.name;
        EXPECT_EQ(reply["message"], static_cast<int>(row.code)) << row.name;
    }
}

TEST_F(UserLogTest, ParallelBuyersAndReadersSeeALogThatAddsUpToTheBalance)
{
    constexpr int kBuyers = 20;
    constexpr int kAffordable = 4;
    // 1207 beans among twenty buyers: after four purchases of 300 each, 7 beans are left and a
    // fifth cannot be paid for.
    harness.admin().creditBeans(userId, kAffordable * kPrizePrice + 7);
    std::vector<std::thread> clients;
    std::vector<int> flags(kBuyers, 0);
    for (int buyer = 0; buyer < kBuyers; ++buyer) {
        clients.emplace_back([&, buyer] {
            flags[static_cast<std::size_t>(buyer)] = buyPrize()["flag"].get<int>();
            // Each buyer reads a page straight after paying, so reads run alongside other buyers'
            // purchases. Half read the whole log and half the spending list; these replies are not
            // checked.
            logPage(buyer % 2 == 0 ? kAll : kSpending);
        });
    }
    for (auto& client : clients)
        client.join();

    EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), kAffordable);
    std::int64_t total = 0;
    // The log's signed amounts add up to +1207 − 4 × 300 = 7. That sum must equal the ledger's
    // balance.
    for (const auto& value : amounts(kAll))
        total += std::stoll(value);
    EXPECT_EQ(amounts(kSpending).size(), static_cast<std::size_t>(kAffordable));
    // Every entry is either income or spending, so the two filtered lists together hold exactly as
    // many entries as the whole log.
    EXPECT_EQ(amounts(kIncome).size() + amounts(kSpending).size(), amounts(kAll).size());
    harness.database()->read([&](SQLite::Database& connection) {
        EXPECT_EQ(total, service::BeanLedger::balance(connection, userId));
        EXPECT_EQ(total, 7);
    });
}

}
