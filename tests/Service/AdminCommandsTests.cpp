// The operator's commands on a seeded database, and the command line that reaches them.

#include "CommandLine.h"
#include "ServiceHarness.h"
#include "domain/BeanLedger.h"
#include "domain/CommunityPosts.h"
#include "domain/Crypto.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using service_test::ServiceHarness;

class AdminTest : public ::testing::Test {
protected:
    // Runs before each test, so every test starts on a freshly seeded Demo database.
    void SetUp() override { harness.start(service::SeedKind::Demo); }

    // Adds one screenshot row for user userId against a task step of kind 'screenshot', with
    // created_at 0, and returns its row id. Two calls give two screenshots for the same step.
    std::int64_t addPendingScreenshot(std::int64_t userId)
    {
        return harness.database()->write([&](SQLite::Database& connection) {
            SQLite::Statement insert(connection,
                "INSERT INTO screenshots (user_id, step_id, created_at) "
                "SELECT ?, id, 0 FROM task_steps WHERE kind = 'screenshot' LIMIT 1");
            insert.bind(1, userId);
            insert.exec();
            return connection.getLastInsertRowid();
        });
    }

    ServiceHarness harness;
};

// Trace: crediting 40 gives 40. Taking 41 is refused with exit code 1 and leaves 40. Taking 40
// reaches 0. Only the two accepted changes are logged, and an unknown user also exits with 1.
TEST_F(AdminTest, CreditBeansNeverTakesABalanceBelowZero)
{
    auto admin = harness.admin();
    EXPECT_EQ(admin.run({ "credit-beans", "3", "40" }).output, "user 3 balance 40\n");
    auto refused = admin.run({ "credit-beans", "3", "-41" });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(admin.showUser(3)["beans"], 40);
    EXPECT_EQ(admin.run({ "credit-beans", "3", "-40" }).exitCode, 0);
    EXPECT_EQ(admin.showUser(3)["beans"], 0);
    EXPECT_EQ(admin.showUser(3)["beanLogEntries"], 2);
    EXPECT_EQ(admin.run({ "credit-beans", "999", "5" }).exitCode, 1);
}

// The first approval pays 80 beans and a second approval of it throws. The other screenshot for
// the same step is approved but pays 0, so it is no longer pending and rejecting it throws.
TEST_F(AdminTest, ApprovingAScreenshotPaysItsStepOnce)
{
    auto admin = harness.admin();
    auto first = addPendingScreenshot(3);
    auto second = addPendingScreenshot(3);

    EXPECT_EQ(admin.approveScreenshot(first), 80);
    EXPECT_THROW(admin.approveScreenshot(first), service::AdminError);
    EXPECT_EQ(admin.approveScreenshot(second), 0) << "the step was already paid";
    EXPECT_EQ(admin.showUser(3)["beans"], 80);
    EXPECT_THROW(admin.rejectScreenshot(second), service::AdminError);
}

// Completing a step also records the user as joined to the task, once. An unknown step is refused
// with exit 1, while a missing argument is a usage error with exit 2.
TEST_F(AdminTest, CompletingAStepJoinsTheTaskAndPaysOnce)
{
    auto admin = harness.admin();
    EXPECT_EQ(admin.run({ "complete-step", "3", "1", "1" }).output, "step 1 of task 1 done, 200 beans credited\n");
    EXPECT_EQ(admin.completeStep(3, 1, 1), 0) << "the step was already paid";
    EXPECT_EQ(admin.showUser(3)["beans"], 200);
    EXPECT_EQ(harness.countRows("task_joins"), 1);
    EXPECT_EQ(admin.run({ "complete-step", "3", "1", "9" }).exitCode, 1);
    EXPECT_EQ(admin.run({ "complete-step", "3", "1" }).exitCode, 2);
}

TEST_F(AdminTest, NextDayOpensTheNextSignInAtOnceAndItIsPaidOnce)
{
    auto login = harness.login(service_test::Device());
    auto sid = login["sid"].get<std::string>();
    auto userId = login["UserId"].get<std::string>();
    // The Sign parameter is an MD5 hex of the app id, today's date text from the harness config
    // and a fixed suffix, so each call signs for the current configured day.
    auto signIn = [&] {
        auto day = harness.config().today().text();
        return harness.postParams("QuenmoorUI", "SetSign",
            { { "sid", sid }, { "AppId", "1" }, { "Sign", service::Crypto::md5Hex("1" + day + "zmk#sign") } }).json();
    };
    auto admin = harness.admin();
    const auto welcomeBeans = admin.showUser(std::stoll(userId))["beans"].get<std::int64_t>();
    ASSERT_EQ(admin.run({ "complete-step", userId, "1", "1" }).exitCode, 0);
    // Flag 2 means refused: the first sign-in opens only on the next day.
    EXPECT_EQ(signIn()["flag"], 2) << "the first sign-in is the next day's";

    EXPECT_EQ(admin.run({ "next-day", userId }).exitCode, 0);
    auto accepted = signIn();
    ASSERT_EQ(accepted["flag"], 1) << accepted.dump();
    EXPECT_EQ(accepted["body"]["SignIn"], 50);
    EXPECT_EQ(signIn()["message"], -1013) << "one sign-in a day";

    EXPECT_EQ(admin.run({ "next-day", userId }).output, "user " + userId + "'s tasks are a day older: today's sign-ins are open again\n");
    EXPECT_EQ(signIn()["flag"], 1) << "the third day's sign-in";
    // Welcome beans plus 300: 200 for the completed step and 50 for each of the two accepted
    // sign-ins.
    EXPECT_EQ(admin.showUser(std::stoll(userId))["beans"], welcomeBeans + 300);
    EXPECT_EQ(admin.run({ "next-day", "999" }).exitCode, 1);
    EXPECT_EQ(admin.run({ "next-day" }).exitCode, 2);
}

TEST_F(AdminTest, DeliveringAnOrderTellsTheUser)
{
    auto admin = harness.admin();
    // Uses the Demo seed's pending order for user 2.
    auto pending = harness.database()->read([](SQLite::Database& connection) {
        return connection.execAndGet("SELECT id FROM orders WHERE status = 'pending' AND user_id = 2").getInt64();
    });
    auto messagesBefore = admin.showUser(2)["messages"].get<int>();

    EXPECT_EQ(admin.run({ "deliver-order", std::to_string(pending), "CODE-1" }).exitCode, 0);
    EXPECT_EQ(admin.run({ "deliver-order", std::to_string(pending) }).exitCode, 1);
    // Delivery adds one message, and send-message adds another.
    EXPECT_EQ(admin.showUser(2)["messages"], messagesBefore + 1);
    EXPECT_EQ(admin.run({ "send-message", "2", "话费已到账 & 100%" }).exitCode, 0);
    EXPECT_EQ(admin.showUser(2)["messages"], messagesBefore + 2);
    EXPECT_EQ(admin.run({ "set-setting", "no_such_setting", "1" }).exitCode, 1);
}

TEST_F(AdminTest, PendingPostsListsThePostsWaitingForReviewOldestFirstOneLineEach)
{
    // 259200 seconds, so this post is older than every seeded pending post.
    constexpr std::int64_t kThreeDaysSeconds = 3 * 24 * 60 * 60;
    const auto oldest = harness.database()->write([](SQLite::Database& connection) {
        return service::CommunityPosts::addShowOff(connection, 2, "第一行\n第二行\t奖品是一个很大很大很大很大的保温杯，晒一下", {},
            ServiceHarness::kStartTime - kThreeDaysSeconds);
    });
    // Looks up a show post by its exact content and returns its id as text. A missing row records
    // a failure.
    const auto idOf = [this](const std::string& content) {
        return harness.database()->read([&](SQLite::Database& connection) {
            SQLite::Statement query(connection, "SELECT id FROM posts WHERE kind = 'show' AND content = ?");
            query.bind(1, content);
            EXPECT_TRUE(query.executeStep()) << content;
            return std::to_string(query.getColumn(0).getInt64());
        });
    };
    // The demo's posts under review, sent 90, 45 and 30 minutes before the harness's start.
    const auto bag = idOf("刚收到帆布包，晒一下，等审核通过让大家看看实物。");
    const auto cup = idOf("又换了一个保温杯送给妈妈，先晒为敬，等待审核中。");
    const auto both = idOf("帆布包第二次晒单，和保温杯一起合个影，等待审核。");

    auto admin = harness.admin();
    const auto listed = admin.run({ "pending-posts" });
    EXPECT_EQ(listed.exitCode, 0);
    // Rows run oldest first and are tab-separated, starting with post id, user id and time. The
    // first post's newline and tab become spaces and its long content is cut short and ends with
    // an ellipsis.
    EXPECT_EQ(listed.output,
        std::to_string(oldest) + "\t2\t2023-11-11T22:13:20Z\t第一行 第二行 奖品是一个很大很大很大很大的保温…\t0\n"
        + bag + "\t23\t2023-11-14T20:43:20Z\t刚收到帆布包，晒一下，等审核通过让大家看看实物。\t1\n"
        + cup + "\t21\t2023-11-14T21:28:20Z\t又换了一个保温杯送给妈妈，先晒为敬，等待审核中。\t1\n"
        + both + "\t1\t2023-11-14T21:43:20Z\t帆布包第二次晒单，和保温杯一起合个影，等待审核。\t2\n");

    EXPECT_EQ(admin.run({ "approve-post", bag, "together" }).exitCode, 0);
    EXPECT_EQ(admin.run({ "reject-post", std::to_string(oldest) }).exitCode, 0);
    EXPECT_EQ(admin.run({ "pending-posts" }).output.find(bag + "\t"), std::string::npos) << "a reviewed post leaves the list";
    // After one approval and one rejection, two of the four listed posts remain pending.
    EXPECT_EQ(admin.pendingPosts().size(), 2u);
    EXPECT_EQ(admin.run({ "pending-posts", "all" }).exitCode, 2);
}

// Two logins from the same device give two sessions for one user. A copy with a different sharedId
// gives a session for the other device.
TEST_F(AdminTest, EndingAUsersSessionsRefusesEachAsExpiredAndTheNextLoginWorks)
{
    const service_test::Device device;
    service_test::Device other = device;
    other.sharedId = "shared-other";
    const auto first = harness.login(device);
    const auto second = harness.login(device);
    const auto othersSid = harness.login(other)["sid"].get<std::string>();
    const auto user = first["UserId"].get<std::string>();
    const auto answers = [this](const std::string& sid) {
        return harness.call("LoginUI", "Scene", { { "timelong", 0 }, { "network", "1" }, { "logintime", 0 } }, sid);
    };
    ASSERT_EQ(answers(first["sid"])["flag"], 1);

    auto admin = harness.admin();
    // Each ended session then answers Scene with flag 2 and message -1003.
    EXPECT_EQ(admin.run({ "end-sessions", user }).output, "user " + user + ": 2 sessions ended\n");
    for (const auto& sid : { first["sid"].get<std::string>(), second["sid"].get<std::string>() })
        EXPECT_EQ(answers(sid), nlohmann::json({ { "flag", 2 }, { "message", -1003 } }));
    EXPECT_EQ(answers(othersSid)["flag"], 1) << "another user's session ended too";

    // The other device's session and a fresh login of the same device both answer with flag 1.
    EXPECT_EQ(answers(harness.login(device)["sid"])["flag"], 1) << "the next login brings no working session";
    EXPECT_EQ(admin.run({ "end-sessions", "999" }).exitCode, 1);
    EXPECT_EQ(admin.run({ "end-sessions" }).exitCode, 2);
}

TEST_F(AdminTest, BadUsageIsExplained)
{
    auto admin = harness.admin();
    // No command, an unknown command, a missing user, a user id that is not a number and an extra
    // argument each exit with 2 and print the usage text.
    for (const auto& words : std::vector<std::vector<std::string>> {
             {}, { "fly"s }, { "lock-user"s }, { "lock-user"s, "x"s }, { "credit-beans"s, "1"s, "1"s, "1"s } }) {
        auto outcome = admin.run(words);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_NE(outcome.output.find("admin commands"), std::string::npos);
    }
}

TEST(CommandLine, ServeAndAdminLines)
{
    using service::CommandLine;
    // Port 0 is accepted and the seed name maps to SeedKind::Empty.
    auto serve = CommandLine::parse({ "--port", "0", "--db", "a.db", "--seed", "empty", "--host", "0.0.0.0" });
    ASSERT_TRUE(std::holds_alternative<service::ServeOptions>(serve));
    EXPECT_EQ(std::get<service::ServeOptions>(serve).port, 0);
    EXPECT_EQ(std::get<service::ServeOptions>(serve).seed, service::SeedKind::Empty);
    EXPECT_EQ(std::get<service::ServeOptions>(serve).host, "0.0.0.0");

    // Words after the admin options are passed through unchanged as the command and its arguments.
    auto admin = CommandLine::parse({ "admin", "--db", "a.db", "send-message", "1", "你好" });
    ASSERT_TRUE(std::holds_alternative<service::AdminOptions>(admin));
    EXPECT_EQ(std::get<service::AdminOptions>(admin).words, (std::vector<std::string> { "send-message", "1", "你好" }));

    // Rejected: an empty line, a missing --db or --port, port 70000 above 65535, port "1x", an
    // unknown seed, --port with no value, an admin line without --db, and an admin line with --db
    // but no command.
    for (const auto& bad : std::vector<std::vector<std::string>> {
             {}, { "--port"s, "80"s }, { "--db"s, "a.db"s }, { "--port"s, "70000"s, "--db"s, "a"s }, { "--port"s, "1x"s, "--db"s, "a"s },
             { "--port"s, "1"s, "--db"s, "a"s, "--seed"s, "lots"s }, { "--port"s }, { "admin"s, "lock-user"s, "1"s }, { "admin"s, "--db"s, "a"s } })
        EXPECT_TRUE(std::holds_alternative<service::CommandLineError>(CommandLine::parse(bad)));
}

TEST(CommandLine, HelpAsksForTheUsageWhereverItStands)
{
    using service::CommandLine;
    // --help or -h gives a HelpRequest wherever it stands, even before other options and on lines
    // otherwise incomplete.
    for (const auto& line : std::vector<std::vector<std::string>> {
             { "--help"s }, { "-h"s }, { "--port"s, "0"s, "--help"s },
             { "--db"s, "a.db"s, "--help"s, "--port"s, "0"s } })
        EXPECT_TRUE(std::holds_alternative<service::HelpRequest>(CommandLine::parse(line))) << line.back();
    EXPECT_NE(CommandLine::usage().find("marvik-service --help"), std::string::npos);
}

}
