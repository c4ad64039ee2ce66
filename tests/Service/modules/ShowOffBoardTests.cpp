// The show-off board against the real service with its demo data: the
// square and the own lists, a post's detail with its paged replies, replies
// with their reward, the operator's review and the refusals of bad requests.

#include "BoardClient.h"
#include "RawClient.h"
#include "ServiceHarness.h"
#include "domain/PostReplies.h"
#include "domain/ShowOffBoard.h"
#include "domain/UploadNames.h"
#include "http/ErrorCode.h"
#include "store/PictureSize.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using service::ErrorCode;
using service_test::BoardClient;
using service_test::Device;
using service_test::ServiceHarness;

// Beans an approval run with the "together" mode pays its author, as the admin command's "200
// beans paid" output confirms; the square also reports it as Gold1.
constexpr std::int64_t kGoldTogether = 200;
// Reported by the square as Gold2; every demo post carries either this reward or kGoldTogether.
constexpr std::int64_t kGoldAlone = 100;
// Beans the first reply a user writes to a post earns; later replies to it earn 0.
constexpr std::int64_t kReplyBeans = 5;
// The demo's approved posts: two of the first community posts and twelve of the board's.
constexpr std::int64_t kDemoApprovedPosts = 14;
// The demo post with replies over three pages.
constexpr const char* kPagedPostText = "收到帆布包啦，做工很结实，装电脑一点问题都没有，感谢 Marvik！";
// With kRepliesPerPage replies to a page, these fill two pages and leave 25 - 2 × kRepliesPerPage
// for a third, so the detail's MaxPage is 3.
constexpr std::int64_t kPagedPostReplies = 25;

// The body of a GET of `path`, or nothing unless the service answered 200.
std::optional<std::string> fetched(int port, const std::string& path)
{
    // Speaks HTTP by hand so the status line and the raw bytes of a served upload can be checked;
    // "Connection: close" lets receiveAll read until the service closes the socket.
    service_test::RawClient client(port);
    client.send("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    const auto reply = client.receiveAll();
    // The body begins after the first blank line, and +4 skips its CRLF CRLF. Any status other
    // than 200, or a reply with no end of headers, yields nullopt, which the picture tests read as
    // "not served".
    const auto bodyStart = reply.find("\r\n\r\n");
    if (!reply.starts_with("HTTP/1.1 200") || bodyStart == std::string::npos)
        return std::nullopt;
    return reply.substr(bodyStart + 4);
}

// Only sharedId is set, and the tests choose accounts by it: "demo-board-0024" logs in as a demo
// user who already has posts, while "board-reader" is a new user with none.
Device deviceOf(const std::string& sharedId)
{
    Device device;
    device.sharedId = sharedId;
    return device;
}

// Each test gets its own service seeded with the demo data, so what one test changes (hidden
// posts, approvals, clock steps) never reaches another.
class ShowOffBoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        harness.start(service::SeedKind::Demo);
        // The reader is a new user with no posts and no chance to post, which the ShowNum 0 checks
        // rely on.
        reader = std::make_unique<BoardClient>(harness, deviceOf("board-reader"));
    }

    // The id of the first post on the square whose text is `content`, searching every page.
    std::int64_t squarePostWith(const std::string& content)
    {
        // The page count is asked for again on each pass, so the loop follows the square as it is
        // now. A text found on no page gives 0, which callers use to assert that a post is absent
        // from the square.
        for (int page = 1; page <= reader->square()["body"]["MaxPage"].get<int>(); ++page) {
            const auto shown = reader->square(page)["body"]["Shines"];
            for (const auto& post : shown) {
                if (post["Content"] == content)
                    return post["ShId"].get<std::int64_t>();
            }
        }
        return 0;
    }

    // A show-off post with one photo, written by `author` after a delivered order gave the chance.
    std::int64_t writePost(const BoardClient& author, const std::string& text, int width, int height)
    {
        // Posting spends a chance (ShowNum), which this grants first; the own list shows the
        // chance taken while the post waits and given back if the post is rejected.
        service_test::giveShowChance(harness, author.userId());
        // The pre-increment gives every post a test writes its own Token_time, starting at 1. The
        // single JPEG goes in slot 0 at the size asked for, which later checks read back as Width
        // and Height.
        const auto reply = author.upload("PostShowOrder", { { "Content", text }, { "Token_time", ++token } },
            { { 0, service_test::jpegOfSize(width, height) } });
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The id comes back as a string and is converted here.
        EXPECT_EQ(reply["flag"], 1) << reply.dump();
        return std::stoll(reply["body"]["id"].get<std::string>());
    }

    ServiceHarness harness;
    std::unique_ptr<BoardClient> reader;
    // Counts the uploads of one test and starts again at 0 with each fixture.
    int token = 0;
};

TEST_F(ShowOffBoardTest, TheSquareListsApprovedPostsOfEveryoneWithTheReadersCountersAndPictureSizes)
{
    const auto first = reader->square();
    ASSERT_EQ(first["flag"], 1) << first.dump();
    const auto& body = first["body"];
    // The reply's Uid is "0", and its ShowNum is 0 because the reader was never given a chance.
    EXPECT_EQ(body["Uid"], "0");
    EXPECT_EQ(body["ShowNum"], 0);
    EXPECT_EQ(body["Gold1"], kGoldTogether);
    EXPECT_EQ(body["Gold2"], kGoldAlone);
    EXPECT_EQ(body["CurNum"], kDemoApprovedPosts);
    // 14 approved posts on 2 pages means kPostsPerPage is at least 7 and below 14; page 1 is full
    // and page 2 holds the rest.
    EXPECT_EQ(body["MaxPage"], 2);
    ASSERT_EQ(body["Shines"].size(), static_cast<std::size_t>(service::ShowOffBoard::kPostsPerPage));

    std::set<std::string> authors;
    for (const auto& post : body["Shines"]) {
        // Status 3 is approved; the own lists also show 1 for a post under review and 2 for a
        // rejected one.
        EXPECT_EQ(post["Status"], 3) << "only approved posts are on the square";
        EXPECT_TRUE(post["ShId"].is_number_integer());
        EXPECT_TRUE(post["UserId"].is_string());
        EXPECT_TRUE(post["Time"].is_number_integer());
        EXPECT_TRUE(post["ReplyNum"].is_number_integer());
        EXPECT_TRUE(post["Gold"].is_number_integer());
        authors.insert(post["UserId"].get<std::string>());
    }
    EXPECT_GE(authors.size(), 4u) << "the square holds posts of several users";
    EXPECT_EQ(reader->square(2)["body"]["Shines"].size(),
        static_cast<std::size_t>(kDemoApprovedPosts - service::ShowOffBoard::kPostsPerPage));
    // A page past the last answers with an empty list, whereas page 0 is refused with
    // PageOutOfRange.
    EXPECT_TRUE(reader->square(3)["body"]["Shines"].empty()) << "a page past the last has no posts";

    // The demo's canvas bag photos are drawn 600 x 450 and 450 x 600.
    const auto postId = squarePostWith(kPagedPostText);
    const auto detail = reader->post(postId)["body"]["Shines"];
    ASSERT_EQ(detail["Pic"].size(), 2u);
    EXPECT_EQ(detail["Pic"][0]["Width"], 600);
    EXPECT_EQ(detail["Pic"][0]["Height"], 450);
    EXPECT_EQ(detail["Pic"][1]["Width"], 450);
    EXPECT_EQ(detail["Pic"][1]["Height"], 600);
    // Picture URLs are absolute and point at the harness's own address. rfind at position 0 tests
    // for the prefix, and stripping the site leaves the path that is fetched raw.
    const auto site = "http://127.0.0.1:" + std::to_string(harness.port());
    const auto url = detail["Pic"][0]["Url"].get<std::string>();
    ASSERT_EQ(url.rfind(site + "/uploads/", 0), 0u) << url;
    const auto picture = fetched(harness.port(), url.substr(site.size()));
    ASSERT_TRUE(picture) << "the service serves the pictures it stores";
    // Measuring the served bytes checks that the stored file itself has the size the detail
    // reports, not just a row in the database.
    const auto servedSize = service::PictureSize::of(*picture);
    ASSERT_TRUE(servedSize);
    EXPECT_EQ(servedSize->width, 600);
    EXPECT_EQ(servedSize->height, 450);
    EXPECT_EQ(detail["Gold"], kGoldTogether);
    EXPECT_EQ(detail["UserPic"], "http://127.0.0.1:" + std::to_string(harness.port()) + "/demo/avatars/21.png");
}

TEST_F(ShowOffBoardTest, APictureKeepsItsSizeFromItsUploadAndOneKeptWithoutASizeIsMeasured)
{
    const BoardClient author(harness, deviceOf("board-photographer"));
    const auto postId = writePost(author, "新到的耳机", 321, 123);
    // Reads one size column of the post's single image straight from the database, so this check
    // does not depend on how the service reports the size.
    const auto storedSize = [&](const char* column) {
        return harness.database()->read([&](SQLite::Database& connection) {
            return connection
                .execAndGet(std::string("SELECT images.") + column + " FROM post_images JOIN images ON images.id = "
                    "post_images.image_id WHERE post_images.post_id = " + std::to_string(postId))
                .getInt();
        });
    };
    EXPECT_EQ(storedSize("width"), 321);
    EXPECT_EQ(storedSize("height"), 123);

    // A picture stored before pictures kept their size.
    harness.exec("UPDATE images SET width = NULL, height = NULL WHERE id IN (SELECT image_id FROM post_images "
                 "WHERE post_id = " + std::to_string(postId) + ")");
    const auto pictures = author.post(postId)["body"]["Shines"]["Pic"];
    ASSERT_EQ(pictures.size(), 1u) << pictures.dump();
    EXPECT_EQ(pictures[0]["Width"], 321);
    EXPECT_EQ(pictures[0]["Height"], 123);
}

TEST_F(ShowOffBoardTest, EveryApprovedDemoPostShowsTheRewardItsApprovalPaidTheAuthorThroughTheLedger)
{
    // Counts the posts checked across all pages, so a skipped or repeated page shows up as a count
    // other than 14.
    int checked = 0;
    for (int page = 1; page <= reader->square()["body"]["MaxPage"].get<int>(); ++page) {
        const auto shown = reader->square(page)["body"]["Shines"];
        for (const auto& post : shown) {
            SCOPED_TRACE(post["Content"].get<std::string>());
            const auto gold = post["Gold"].get<std::int64_t>();
            EXPECT_TRUE(gold == kGoldTogether || gold == kGoldAlone) << gold;
            EXPECT_LT(post["Time"].get<std::int64_t>(), ServiceHarness::kStartTime) << "the demo's posts are of the past days";
            // Each approval leaves one bean_log row with reason show_post and reference
            // "post:<id>". Its user_id is compared as a string because the API sends UserId as
            // text, and its delta must equal the Gold the square shows.
            harness.database()->read([&](SQLite::Database& connection) {
                SQLite::Statement paid(connection,
                    "SELECT user_id, delta FROM bean_log WHERE reason = 'show_post' AND reference = ?");
                paid.bind(1, "post:" + std::to_string(post["ShId"].get<std::int64_t>()));
                // ASSERT here returns only from the lambda, so a missing row fails this post and
                // the loop goes on to the next one.
                ASSERT_TRUE(paid.executeStep()) << "the approval paid through the ledger";
                EXPECT_EQ(std::to_string(paid.getColumn(0).getInt64()), post["UserId"]);
                EXPECT_EQ(paid.getColumn(1).getInt64(), gold);
                EXPECT_FALSE(paid.executeStep()) << "and paid once";
            });
            ++checked;
        }
    }
    EXPECT_EQ(checked, kDemoApprovedPosts);
}

// The ids of the posts a page of a list shows, in order.
std::vector<std::int64_t> postIdsOf(const json& reply)
{
    std::vector<std::int64_t> ids;
    for (const auto& post : reply["body"]["Shines"])
        ids.push_back(post["ShId"].get<std::int64_t>());
    return ids;
}

// A reader that pages through the square one page after the other sees each
// post that stays on it once, though posts come on top and leave between the
// pages; the same page asked again shows the same posts.
TEST_F(ShowOffBoardTest, PageAfterPageTheSquareShowsEachPostOnceWhilePostsComeAndGo)
{
    // A reader with no paging history reads both pages first; together they give the square's 14
    // ids in their order before anything changes.
    const BoardClient other(harness, deviceOf("board-other"));
    auto square = postIdsOf(other.square(1));
    const auto secondPage = postIdsOf(other.square(2));
    square.insert(square.end(), secondPage.begin(), secondPage.end());
    ASSERT_EQ(square.size(), static_cast<std::size_t>(kDemoApprovedPosts));

    // The reader under test reads page 1 before the changes and page 2 only after them.
    const auto first = postIdsOf(reader->square(1));
    ASSERT_EQ(first.size(), static_cast<std::size_t>(service::ShowOffBoard::kPostsPerPage));
    const BoardClient author(harness, deviceOf("board-author"));
    for (const char* text : { "新晒的耳机", "新晒的台灯" }) {
        const auto postId = writePost(author, text, 100, 100);
        // Both new posts are approved and now sit above every demo post.
        ASSERT_EQ(harness.admin().run({ "approve-post", std::to_string(postId), "alone" }).exitCode, 0);
    }
    // One post the reader already saw on page 1 and the square's last post, which the reader never
    // saw, are hidden.
    const auto seenAndGone = first[2];
    const auto goneUnseen = square.back();
    for (const auto gone : { seenAndGone, goneUnseen })
        harness.exec("UPDATE posts SET hidden = 1 WHERE id = " + std::to_string(gone));

    // Page 2 must go on from this reader's own page 1. The two new posts must not push posts it
    // already saw onto page 2, and the hidden third post must not pull an unseen one up. Page 2
    // then holds the 14 - kPostsPerPage posts that followed, minus the hidden last one.
    const auto second = postIdsOf(reader->square(2));
    EXPECT_EQ(postIdsOf(reader->square(2)), second) << "the page asked again";
    EXPECT_TRUE(postIdsOf(reader->square(3)).empty());

    auto shown = first;
    shown.insert(shown.end(), second.begin(), second.end());
    auto expected = square;
    expected.pop_back();
    // first still holds the hidden third post because it was read before the hiding, so the
    // expected list is the original square with only its last post dropped.
    EXPECT_EQ(shown, expected) << "each post that stayed, once, in the square's order";
}

// The ids of the square's page `page` as its number names them now, counted in the database.
std::vector<std::int64_t> squarePageInDatabase(const ServiceHarness& harness, std::int64_t page)
{
    // Builds a page from the live posts table: newest shown_at first, ties broken by the larger
    // id, skipping (page - 1) × kPostsPerPage rows, so page 3 skips two full pages. This is the
    // answer expected for readers who read no earlier page.
    return harness.database()->read([&](SQLite::Database& connection) {
        SQLite::Statement rows(connection,
            "SELECT id FROM posts WHERE kind = 'show' AND hidden = 0 ORDER BY shown_at DESC, id DESC LIMIT ? OFFSET ?");
        rows.bind(1, service::ShowOffBoard::kPostsPerPage);
        rows.bind(2, (page - 1) * service::ShowOffBoard::kPostsPerPage);
        std::vector<std::int64_t> ids;
        while (rows.executeStep())
            ids.push_back(rows.getColumn(0).getInt64());
        return ids;
    });
}

// Pages of the square asked for by their number alone, each by a reader that
// read no page before it, after other readers found them and as the board
// changes in every way between: each shows the posts its number names at the
// time it is read.
TEST_F(ShowOffBoardTest, APageAskedForByItsNumberShowsWhatItsNumberNamesAfterOthersFoundItAndTheBoardChanged)
{
    const BoardClient author(harness, deviceOf("board-author"));
    // Seven approvals one minute apart, at kStartTime through kStartTime + 360, reach a third page
    // after the 14 demo posts, and each has its own approval time so their order is fixed.
    for (const char* text : { "新晒的耳机", "新晒的台灯", "新晒的水杯", "新晒的雨伞", "新晒的手表", "新晒的背包",
             "新晒的围巾" }) {
        const auto postId = writePost(author, text, 100, 100);
        ASSERT_EQ(harness.admin().run({ "approve-post", std::to_string(postId), "alone" }).exitCode, 0);
        harness.advanceClock(60);
    }
    // Left under review so that a later case can approve it on top.
    const auto pending = writePost(author, "还在审核", 100, 100);
    // A post on the first page and the first post of the third page, taken in the database's
    // order, for the hide and move cases.
    const auto approvedEarlier = squarePageInDatabase(harness, 1)[4];
    const auto onThirdPage = squarePageInDatabase(harness, 3)[0];
    ASSERT_FALSE(squarePageInDatabase(harness, 3).empty());

    // The move case sets reviewed_at an hour after the start, later than every approval made here
    // (the last at kStartTime + 420), and expects that to put the post first. The last case undoes
    // the earlier hide.
    const struct {
        const char* change;
        std::string sql;
        std::string approval;
    } cases[] = {
        { "nothing changed", "", "" },
        { "a post approved on top", "", std::to_string(pending) },
        { "a post on the first page hidden", "UPDATE posts SET hidden = 1 WHERE id = " + std::to_string(approvedEarlier), "" },
        { "a post moved from the third page to the top",
            "UPDATE posts SET reviewed_at = " + std::to_string(ServiceHarness::kStartTime + 3600) + " WHERE id = "
                + std::to_string(onThirdPage),
            "" },
        { "a post hidden taken back", "UPDATE posts SET hidden = 0 WHERE id = " + std::to_string(approvedEarlier), "" },
    };
    // Numbers each fresh reader so that every read comes from a different account.
    int readers = 0;
    // The changes add up: each case acts on the board as the cases before it left it.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.change);
        if (!row.sql.empty())
            harness.exec(row.sql);
        if (!row.approval.empty()) {
            ASSERT_EQ(harness.admin().run({ "approve-post", row.approval, "alone" }).exitCode, 0);
        }
        // Pages are asked for out of order, later ones before earlier ones and some twice. Each
        // reader has read no other page, so each page must match the database's page as it stands
        // now, not a page seen before.
        for (const std::int64_t page : { 3, 2, 3, 1, 2 }) {
            const BoardClient fresh(harness, deviceOf("board-page-reader-" + std::to_string(++readers)));
            EXPECT_EQ(postIdsOf(fresh.square(static_cast<int>(page))), squarePageInDatabase(harness, page))
                << "page " << page;
        }
    }
}

TEST_F(ShowOffBoardTest, AnAuthorSeesOwnPostsInEveryStateAndOthersSeeOnlyTheApprovedOnes)
{
    // A demo user whose own list holds two approved posts and one rejected post.
    const BoardClient author(harness, deviceOf("demo-board-0024"));
    const auto own = author.ownList()["body"];
    EXPECT_EQ(own["Uid"], std::to_string(author.userId()));
    std::multiset<int> states;
    for (const auto& post : own["Shines"])
        states.insert(post["Status"].get<int>());
    EXPECT_EQ(states.count(3), 2u);
    EXPECT_EQ(states.count(2), 1u);

    // A demo user who has a post under review.
    const BoardClient pendingAuthor(harness, deviceOf("demo-board-0023"));
    std::int64_t pendingId = 0;
    const auto pendingAuthorsPosts = pendingAuthor.ownList()["body"]["Shines"];
    for (const auto& post : pendingAuthorsPosts) {
        if (post["Status"] == 1)
            pendingId = post["ShId"].get<std::int64_t>();
    }
    ASSERT_NE(pendingId, 0) << "the demo has a post under review";
    // The author can open their own post under review, while anyone else gets UnknownPost, as if
    // the post did not exist.
    EXPECT_EQ(pendingAuthor.post(pendingId)["body"]["Shines"]["Status"], 1);
    EXPECT_EQ(reader->post(pendingId)["message"], static_cast<int>(ErrorCode::UnknownPost));

    // Asking for another user's Uid shows only two of that author's three posts, the approved
    // ones.
    const auto othersView = reader->call("GetShowOrderList", { { "PageNum", "1" }, { "Uid", std::to_string(author.userId()) } });
    for (const auto& post : othersView["body"]["Shines"])
        EXPECT_EQ(post["Status"], 3) << "another user's list shows only approved posts";
    EXPECT_EQ(othersView["body"]["Shines"].size(), 2u);
}

TEST_F(ShowOffBoardTest, ADetailPagesItsRepliesNewestFirstWithTheAvatarKeyOfEachPage)
{
    const auto postId = squarePostWith(kPagedPostText);
    const auto first = reader->post(postId);
    ASSERT_EQ(first["flag"], 1) << first.dump();
    EXPECT_EQ(first["body"]["MaxPage"], 3);
    EXPECT_EQ(first["body"]["Shines"]["ShineId"], postId);
    EXPECT_EQ(first["body"]["Shines"]["ReplyNum"], kPagedPostReplies);
    EXPECT_EQ(first["body"]["Shines"]["Status"], 3);
    const auto& firstReplies = first["body"]["Comment"];
    ASSERT_EQ(firstReplies.size(), static_cast<std::size_t>(service::ShowOffBoard::kRepliesPerPage));
    // Replies come newest first: the first reply's time is later than the second's.
    EXPECT_EQ(firstReplies[0]["Content"], "再来围观一下");
    // The first page names the avatar UserPic and later pages name it Upic, and the test pins both
    // keys.
    EXPECT_TRUE(firstReplies[0].contains("UserPic"));
    EXPECT_FALSE(firstReplies[0].contains("Upic"));
    EXPECT_GT(firstReplies[0]["Time"].get<std::int64_t>(), firstReplies[1]["Time"].get<std::int64_t>());

    const auto second = reader->post(postId, 2)["body"];
    // Later pages carry only the replies.
    EXPECT_FALSE(second.contains("Shines")) << "the post comes with the first page only";
    EXPECT_TRUE(second["Comment"][0].contains("Upic"));
    EXPECT_FALSE(second["Comment"][0].contains("UserPic"));
    EXPECT_EQ(reader->post(postId, 3)["body"]["Comment"].size(),
        static_cast<std::size_t>(kPagedPostReplies - 2 * service::ShowOffBoard::kRepliesPerPage));
}

TEST_F(ShowOffBoardTest, AReplyIsStoredWithItsRewardOnceAndARepeatIsAnsweredAsTheFirst)
{
    const auto postId = squarePostWith(kPagedPostText);
    const auto before = reader->balance();
    const auto first = reader->reply(postId, "真不错\n我也想要");
    ASSERT_EQ(first["flag"], 1) << first.dump();
    EXPECT_EQ(first["message"], "ok");
    // The clock has not moved yet, so the reply's time is the start time.
    EXPECT_EQ(first["body"]["time"], ServiceHarness::kStartTime);
    EXPECT_EQ(first["body"]["message"]["message"], kReplyBeans);
    EXPECT_EQ(reader->balance(), before + kReplyBeans);

    // Moving exactly kRepeatWindowSeconds ahead still counts as inside the repeat window, so the
    // window's edge is a repeat.
    harness.advanceClock(service::PostReplies::kRepeatWindowSeconds);
    // The retry is answered with the first reply's whole JSON, its original time and reward
    // included, and it neither stores a second reply nor pays again.
    EXPECT_EQ(reader->reply(postId, "真不错\n我也想要"), first) << "the client's retry is the same reply";
    EXPECT_EQ(reader->balance(), before + kReplyBeans);
    const auto shown = reader->post(postId)["body"];
    // The 25 demo replies plus the one stored.
    EXPECT_EQ(shown["Shines"]["ReplyNum"], kPagedPostReplies + 1);
    EXPECT_EQ(shown["Comment"][0]["Content"], "真不错\n我也想要");
    EXPECT_EQ(shown["Comment"][0]["UserId"], std::to_string(reader->userId()));

    // One second past the window the same text is stored as a new reply, with the new time.
    harness.advanceClock(1);
    const auto later = reader->reply(postId, "真不错\n我也想要");
    EXPECT_EQ(later["body"]["time"], ServiceHarness::kStartTime + service::PostReplies::kRepeatWindowSeconds + 1)
        << "the same text after the retries is a new reply";
    EXPECT_EQ(later["body"]["message"]["message"], 0) << "only the first reply to a post earns beans";
    EXPECT_EQ(reader->balance(), before + kReplyBeans);
    // The balance must equal the sum of the ledger's entries.
    EXPECT_EQ(reader->balance(), reader->loggedTotal());
}

TEST_F(ShowOffBoardTest, APostIsApprovedOnceAndThenShowsOnTheSquareWithItsReward)
{
    const BoardClient author(harness, deviceOf("board-author"));
    // A new author has no chance until an order gives one.
    EXPECT_EQ(author.square()["body"]["ShowNum"], 0);
    const auto postId = writePost(author, "收到保温杯啦，晒一下实物照片", 306, 200);

    const auto waiting = author.ownList()["body"];
    EXPECT_EQ(waiting["ShowNum"], 0) << "the post took the chance";
    ASSERT_EQ(waiting["Shines"].size(), 1u);
    EXPECT_EQ(waiting["Shines"][0]["ShId"], postId);
    EXPECT_EQ(waiting["Shines"][0]["Status"], 1);
    // While under review the post shows Gold 0, and replies to it are refused.
    EXPECT_EQ(waiting["Shines"][0]["Gold"], 0);
    EXPECT_EQ(squarePostWith("收到保温杯啦，晒一下实物照片"), 0) << "a post under review is not on the square";
    EXPECT_EQ(reader->reply(postId, "抢个沙发")["message"], static_cast<int>(ErrorCode::UnknownPost));

    const auto before = author.balance();
    auto admin = harness.admin();
    const auto approved = admin.run({ "approve-post", std::to_string(postId), "together" });
    EXPECT_EQ(approved.exitCode, 0) << approved.output;
    EXPECT_EQ(approved.output, "post " + std::to_string(postId) + " approved, 200 beans paid\n");
    // A post is reviewed only once: a second approval or a later rejection exits with 1, and the
    // balance shows a single payment.
    EXPECT_EQ(admin.run({ "approve-post", std::to_string(postId), "alone" }).exitCode, 1);
    EXPECT_EQ(admin.run({ "reject-post", std::to_string(postId) }).exitCode, 1);
    EXPECT_EQ(author.balance(), before + kGoldTogether);
    EXPECT_EQ(author.balance(), author.loggedTotal());

    const auto top = reader->square()["body"]["Shines"][0];
    EXPECT_EQ(top["ShId"], postId) << "a post shows at the top of the square from its approval";
    EXPECT_EQ(top["Status"], 3);
    EXPECT_EQ(top["Gold"], kGoldTogether);
    EXPECT_EQ(top["Pic"][0]["Width"], 306);
    EXPECT_EQ(top["Pic"][0]["Height"], 200);
    EXPECT_EQ(reader->reply(postId, "恭喜！")["flag"], 1);
}

TEST_F(ShowOffBoardTest, APostsPictureIsServedToItsAuthorAloneUntilTheApproval)
{
    const BoardClient author(harness, deviceOf("board-author"));
    const auto postId = writePost(author, "新到的耳机，先晒为敬", 320, 240);
    const auto site = "http://127.0.0.1:" + std::to_string(harness.port());
    // The author's own list already gives an address under /uploads/ before the approval.
    const auto ownUrl = author.ownList()["body"]["Shines"][0]["Pic"][0]["Url"].get<std::string>();
    ASSERT_EQ(ownUrl.rfind(site + "/uploads/", 0), 0u) << ownUrl;
    const auto imageId = harness.database()->read([&](SQLite::Database& connection) {
        SQLite::Statement query(connection, "SELECT image_id FROM post_images WHERE post_id = ?");
        query.bind(1, postId);
        query.executeStep();
        return query.getColumn(0).getInt64();
    });
    // The address the service names for any reader of this image, worked out before the approval
    // so it can be tried while the post is pending.
    const auto anyonesAddress = harness.database()->read([&](SQLite::Database& connection) {
        return service::UploadNames::address(connection, imageId, service::ImageFormat::Jpeg, service::UploadReader::Anyone);
    });
    // Addresses another reader might try: the public one, a plain id name and an id with a fixed
    // suffix. None may serve the picture while the post waits.
    const std::vector<std::string> guesses {
        anyonesAddress,
        "/uploads/" + std::to_string(imageId) + ".jpg",
        "/uploads/" + std::to_string(imageId) + "-" + std::string(32, '0') + ".jpg",
    };

    EXPECT_TRUE(fetched(harness.port(), ownUrl.substr(site.size()))) << "the author sees the post's picture";
    EXPECT_EQ(reader->post(postId)["message"], static_cast<int>(ErrorCode::UnknownPost));
    for (const auto& guess : guesses)
        EXPECT_FALSE(fetched(harness.port(), guess)) << guess << " before the approval";

    ASSERT_EQ(harness.admin().run({ "approve-post", std::to_string(postId), "alone" }).exitCode, 0);
    const auto squareUrl = reader->post(postId)["body"]["Shines"]["Pic"][0]["Url"].get<std::string>();
    // After the approval the detail hands out exactly the public address.
    EXPECT_EQ(squareUrl, site + anyonesAddress);
    EXPECT_TRUE(fetched(harness.port(), anyonesAddress)) << "everyone sees an approved post's picture";
    EXPECT_TRUE(fetched(harness.port(), ownUrl.substr(site.size()))) << "the author's address keeps working";
    // The plain id name stays unserved even after the approval.
    EXPECT_FALSE(fetched(harness.port(), guesses[1]));
}

TEST_F(ShowOffBoardTest, ARejectedPostStaysWithItsAuthorAndGivesTheChanceBack)
{
    const BoardClient author(harness, deviceOf("board-author"));
    const auto postId = writePost(author, "这张照片不是奖品实物，试一试", 100, 100);
    const auto before = author.balance();
    // Rejection exits with 0 and pays nothing.
    EXPECT_EQ(harness.admin().run({ "reject-post", std::to_string(postId) }).exitCode, 0);
    const auto own = author.ownList()["body"];
    EXPECT_EQ(own["Shines"][0]["Status"], 2);
    // The chance the post spent is given back, so ShowNum returns to 1.
    EXPECT_EQ(own["ShowNum"], 1);
    EXPECT_EQ(author.balance(), before);
    EXPECT_EQ(reader->post(postId)["message"], static_cast<int>(ErrorCode::UnknownPost));
}

TEST_F(ShowOffBoardTest, TheOperatorsReviewCommandsRefuseWhatTheyCannotDo)
{
    struct Row {
        std::vector<std::string> words;
        int exitCode;
    };
    // Exit code 1 means a post that is not there or was already reviewed; 2 means words the
    // command cannot parse: a missing mode, an unknown mode, or an id that is not a number.
    const std::vector<Row> rows = {
        { { "approve-post", "999999", "alone" }, 1 },
        { { "reject-post", "999999" }, 1 },
        { { "approve-post", "1" }, 2 },
        { { "approve-post", "1", "sideways" }, 2 },
        { { "reject-post", "x" }, 2 },
    };
    auto admin = harness.admin();
    for (const auto& row : rows)
        EXPECT_EQ(admin.run(row.words).exitCode, row.exitCode) << row.words[0] << " " << row.words[1];
}

TEST_F(ShowOffBoardTest, BadRequestsAreRefusedWithTheirCodes)
{
    const auto postId = squarePostWith(kPagedPostText);
    const auto post = std::to_string(postId);
    struct Row {
        std::string method;
        json params;
        ErrorCode code;
    };
    // Each row leaves out or spoils one parameter. A page number written in non-ASCII numerals
    // counts as missing, a negative Uid as malformed, and reply content that is absent, only
    // whitespace or an array as empty.
    const std::vector<Row> rows = {
        { "GetShowOrderList", { { "Uid", "0" } }, ErrorCode::MissingParameter },
        { "GetShowOrderList", { { "PageNum", "0" }, { "Uid", "0" } }, ErrorCode::PageOutOfRange },
        { "GetShowOrderList", { { "PageNum", "1" } }, ErrorCode::MissingParameter },
        { "GetShowOrderList", { { "PageNum", "1" }, { "Uid", "-3" } }, ErrorCode::MalformedRequest },
        { "GetShowOrderList", { { "PageNum", "一" }, { "Uid", "0" } }, ErrorCode::MissingParameter },
        { "GetShowOrderDetail", { { "PageNum", "1" } }, ErrorCode::MissingParameter },
        { "GetShowOrderDetail", { { "PageNum", "1" }, { "Shid", "999999" } }, ErrorCode::UnknownPost },
        { "GetShowOrderDetail", { { "PageNum", "-1" }, { "Shid", post } }, ErrorCode::PageOutOfRange },
        { "PostOrderReplay", { { "Content", "你好" } }, ErrorCode::MissingParameter },
        { "PostOrderReplay", { { "Content", " \n " }, { "At", post } }, ErrorCode::EmptyContent },
        { "PostOrderReplay", { { "At", post } }, ErrorCode::EmptyContent },
        { "PostOrderReplay", { { "Content", "你好" }, { "At", "999999" } }, ErrorCode::UnknownPost },
        { "PostOrderReplay", { { "Content", json::array() }, { "At", post } }, ErrorCode::EmptyContent },
    };
    for (const auto& row : rows) {
        const auto reply = reader->call(row.method, row.params);
        // flag 2 marks a refusal, and message carries its code.
        EXPECT_EQ(reply["flag"], 2) << row.method << " " << row.params.dump();
        EXPECT_EQ(reply["message"], static_cast<int>(row.code)) << row.method << " " << row.params.dump();
    }
    // Sent with no sid, an otherwise valid list request is refused with SessionInvalid.
    const auto withoutSession = harness.postParams("ActivityUI", "GetShowOrderList", { { "PageNum", "1" }, { "Uid", "0" } });
    EXPECT_EQ(withoutSession.json()["message"], static_cast<int>(ErrorCode::SessionInvalid));
    // A raw body whose PARAM is the text "(null)" is refused as well.
    EXPECT_EQ(harness.post("ActivityUI", "PostOrderReplay", "PARAM=(null)").json()["flag"], 2);
}

}
