// The show-off board's money under parallel clients: an approval sent by
// ten operators at once pays the author once, and a reply sent by ten
// clients of the same user at once is stored and paid once; the balance
// always equals the sum of its logged moves.

#include "BoardClient.h"
#include "ServiceHarness.h"


#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using service_test::BoardClient;
using service_test::Device;
using service_test::ServiceHarness;

// Both tests start this many threads at once, and each expects exactly one effect from all of
// them.
constexpr int kParallel = 10;
// The rise in the author's balance expected from a single "approve-post ... together" command. The
// first test checks the balance against before + 200 after ten such commands.
constexpr std::int64_t kGoldTogether = 200;
// The rise in the replier's balance from one stored reply. It is also the value every reply answer
// must carry at body.message.message.
constexpr std::int64_t kReplyBeans = 5;

// Builds a Device with only sharedId set; every other field keeps its default. Each test passes
// its own id, so its client's balance starts apart from the other test's.
Device deviceOf(const std::string& sharedId)
{
    Device device;
    device.sharedId = sharedId;
    return device;
}

// Runs `sql` on the harness's read connection and returns column 0 of the first row as an int64.
// It is meant for single-row COUNT(*) queries: the result of executeStep is not checked, so the
// query must yield a row.
std::int64_t countOf(const ServiceHarness& harness, const std::string& sql)
{
    return harness.database()->read([&](SQLite::Database& connection) {
        SQLite::Statement query(connection, sql);
        query.executeStep();
        return query.getColumn(0).getInt64();
    });
}

// Of ten concurrent approvals, exactly one may exit with 0 and the rest only with 1. The author is
// paid once, one log row names the post, and the post ends up first on the square.
TEST(ShowOffConcurrency, AnApprovalSentTenTimesAtOncePaysOnce)
{
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);
    const BoardClient author(harness, deviceOf("parallel-author"));
    service_test::giveShowChance(harness, author.userId());
    const auto sent = author.upload("PostShowOrder", { { "Content", "收到充电宝了，晒一下实物" }, { "Token_time", 1 } },
        { { 0, service_test::jpegOfSize(300, 300) } });
    ASSERT_EQ(sent["flag"], 1) << sent.dump();
    // The id comes back as a string. It serves as the command argument, inside the 'post:<id>' log
    // reference, and, through stoll, as the integer compared with ShId.
    const auto postId = sent["body"]["id"].get<std::string>();
    // Read after the upload, so any change made by the upload itself stays out of the comparisons
    // below.
    const auto before = author.balance();

    // Each operator works as another process would: on a connection of its own.
    const auto file = harness.database()->read([](SQLite::Database& connection) { return connection.getFilename(); });
    // Counts threads whose command exited with 0. Exit code 1 is the accepted answer for every
    // losing approval.
    std::atomic<int> approvals { 0 };
    // Counts any exit code other than 0 or 1. Together with approvals == 1, this shows the nine
    // losers were refused rather than failed.
    std::atomic<int> failures { 0 };
    std::vector<std::thread> operators;
    for (int index = 0; index < kParallel; ++index) {
        // Captures file, postId and the counters by reference. This holds because every thread is
        // joined before the test body leaves scope.
        operators.emplace_back([&] {
            // Each thread opens its own Database on the same file, so paying once must hold across
            // separate connections, not only through one shared handle.
            service::AdminCommands commands(service::Database::open(file));
            const auto outcome = commands.run({ "approve-post", postId, "together" });
            if (outcome.exitCode == 0)
                ++approvals;
            else if (outcome.exitCode != 1)
                ++failures;
        });
    }
    // All threads are joined before any counter or balance is read.
    for (auto& thread : operators)
        thread.join();

    EXPECT_EQ(approvals, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(author.balance(), before + kGoldTogether);
    // Every change to the balance, including the approval's, must appear in the logged moves.
    EXPECT_EQ(author.balance(), author.loggedTotal());
    EXPECT_EQ(countOf(harness, "SELECT COUNT(*) FROM bean_log WHERE reason = 'show_post' AND reference = 'post:" + postId + "'"), 1);
    EXPECT_EQ(author.square()["body"]["Shines"][0]["ShId"], std::stoll(postId));
}

TEST(ShowOffConcurrency, AReplySentTenTimesAtOnceIsStoredAndPaidOnce)
{
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);
    const BoardClient replier(harness, deviceOf("parallel-replier"));
    // Replies to the first post on the seeded square, which relies on the Demo seed having at
    // least one post.
    const auto postId = replier.square()["body"]["Shines"][0]["ShId"].get<std::int64_t>();
    const auto before = replier.balance();

    // Sized up front so each thread writes only its own slot. No lock is needed, and the slots are
    // read only after every join.
    std::vector<nlohmann::json> replies(kParallel);
    std::vector<std::thread> clients;
    for (int index = 0; index < kParallel; ++index)
        clients.emplace_back([&, index] { replies[index] = replier.reply(postId, "同一条回复，发了十次"); });
    for (auto& thread : clients)
        thread.join();

    for (const auto& reply : replies) {
        EXPECT_EQ(reply["flag"], 1) << reply.dump();
        // A duplicate must get the very answer of the stored reply, not an error and not a second
        // reply.
        EXPECT_EQ(reply, replies.front()) << "every copy is answered as the stored reply";
    }
    EXPECT_EQ(replies.front()["body"]["message"]["message"], kReplyBeans);
    // One row in replies for this user and post, however many of the ten requests reached the
    // service.
    EXPECT_EQ(countOf(harness,
                  "SELECT COUNT(*) FROM replies WHERE user_id = " + std::to_string(replier.userId())
                      + " AND post_id = " + std::to_string(postId)),
        1);
    EXPECT_EQ(replier.balance(), before + kReplyBeans);
    EXPECT_EQ(replier.balance(), replier.loggedTotal());
}

}
