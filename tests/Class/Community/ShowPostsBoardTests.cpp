/*
 * Tests for ShowPostsBoard, which asks for pages of posts for either the square (kSquare) or one
 * user's own list and turns each reply into table changes. Each test starts a list with restart or
 * switchList and takes a token from requestPage. It then hands that token back to applyPage with a
 * parsed reply, or to failed. The board acts only on the token of its latest request, so replies
 * from before a restart, a switch or a new post are dropped. The helpers build replies from JSON
 * text and read the posts back from rows 1 onward.
 */
#include "Community/ShowPostsBoard.h"

#include "Testing/TemporaryDirectory.h"
#include "Testing/TemporaryStores.h"
#include "Wire/ServiceReply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kOwnUser = 1042;

// A page of `ids` posts with the counters given.
ShowPostsBoard::Page pageOf(const std::vector<int>& ids, int maxPage = 3, int showNum = 2, int curNum = -1)
{
    // Builds the reply as JSON text and parses it, then dereferences readPage's result, so this
    // text must stay readable by readPage.
    std::string shines;
    for (const int id : ids)
        shines += (shines.empty() ? "" : ",") + std::string(R"({"ShId":)") + std::to_string(id) +
                  R"(,"Content":"post )" + std::to_string(id) + R"(","Status":3,"Gold":20})";
    // A negative curNum sends the count of ids: pageOf({1, 2}) gives MaxPage 3, CurNum 2 and
    // ShowNum 2.
    const int count = curNum < 0 ? int(ids.size()) : curNum;
    const std::string reply = R"({"flag":1,"body":{"Uid":"1042","MaxPage":)" + std::to_string(maxPage) +
                              R"(,"CurNum":)" + std::to_string(count) + R"(,"ShowNum":)" + std::to_string(showNum) +
                              R"(,"Gold1":50,"Gold2":20,"Shines":[)" + shines + "]}}";
    return *ShowPostsBoard::readPage(ServiceReply::parse(reply));
}

// Row 0 holds no post, so posts start at row 1: two posts give rowCount 3, and an empty page gives
// 1.
std::vector<int> shownIds(const ShowPostsBoard& board)
{
    std::vector<int> ids;
    for (int row = 1; row < board.rowCount(); ++row)
        ids.push_back(board.postAt(row)->user_showPostsId());
    return ids;
}

// Built as a value rather than parsed from a reply, with Status 1 where service posts carry 3.
kit::Value newPost(int id)
{
    kit::Value post = kit::Value::dictionary();
    post.set("ShId", id);
    post.set("Status", 1);
    post.set("Content", "mine");
    return post;
}

// Members are built in declaration order, so the directory exists before the stores that take its
// path, and both exist before the board.
class ShowPostsBoardTest : public ::testing::Test {
protected:
    kit::TemporaryDirectory temporary{"board-test"};
    kit::TemporaryStores stores{temporary.path()};
    ShowPostsBoard board;
};

TEST_F(ShowPostsBoardTest, PagesFillTheListAndAskForMoreUntilTheLastOne)
{
    board.restart(ShowPostsBoard::kSquare);
    auto first = board.requestPage();
    EXPECT_TRUE(board.isRequesting());
    const auto changes = board.applyPage(first, pageOf({1, 2}));
    ASSERT_TRUE(changes);
    EXPECT_TRUE(changes->reloadsTable);
    EXPECT_EQ(changes->tip, ShowPostsBoard::Tip::Hide);
    EXPECT_FALSE(board.isRequesting());
    EXPECT_EQ(board.rowCount(), 3);
    // pageNum already names the next page to ask for, which is 2 once page 1 has arrived.
    EXPECT_EQ(board.pageNum(), 2);
    EXPECT_EQ(board.showGoldOne(), 50);

    // With the last argument true, a second value above the third asks for the next page and one
    // below it only hides the footer; false, or a first value of -1, gives Nothing.
    EXPECT_EQ(board.pagingAtEndOfScroll(0, 600, 500, true), ShowPostsBoard::Paging::AskNextPage);
    EXPECT_EQ(board.pagingAtEndOfScroll(0, 300, 500, true), ShowPostsBoard::Paging::HideFooter);
    EXPECT_EQ(board.pagingAtEndOfScroll(0, 600, 500, false), ShowPostsBoard::Paging::Nothing);
    EXPECT_EQ(board.pagingAtEndOfScroll(-1, 600, 500, true), ShowPostsBoard::Paging::Nothing);

    const auto second = board.requestPage();
    const auto more = board.applyPage(second, pageOf({3, 4}));
    ASSERT_TRUE(more);
    EXPECT_FALSE(more->reloadsTable);
    // Rows 1 and 2 hold the first page, so posts 3 and 4 are inserted at rows 3 and 4 without a
    // reload.
    EXPECT_EQ(more->insertions,
              (std::vector{kit::IndexPath::indexPathForRowInSection(3, 0), kit::IndexPath::indexPathForRowInSection(4, 0)}));
    // MaxPage defaults to 3 in pageOf, so after this reply no page is left to ask for.
    const auto third = board.requestPage();
    ASSERT_TRUE(board.applyPage(third, pageOf({5})));
    EXPECT_EQ(shownIds(board), (std::vector{1, 2, 3, 4, 5}));
    EXPECT_EQ(board.pagingAtEndOfScroll(0, 600, 500, true), ShowPostsBoard::Paging::Nothing) << "page 3 was the last";
}

TEST_F(ShowPostsBoardTest, TwoFirstPageRepliesNeverDuplicatePosts)
{
    board.restart(ShowPostsBoard::kSquare);
    const auto early = board.requestPage();
    // Restarting makes the earlier token stale, so only the late reply may fill the list.
    board.restart(ShowPostsBoard::kSquare);
    const auto late = board.requestPage();

    ASSERT_TRUE(board.applyPage(late, pageOf({1, 2})));
    EXPECT_FALSE(board.applyPage(early, pageOf({1, 2})));
    // Refusing a repeat of an applied token is what keeps posts 1 and 2 from showing twice.
    EXPECT_FALSE(board.applyPage(late, pageOf({1, 2}))) << "the same reply twice";
    EXPECT_EQ(shownIds(board), (std::vector{1, 2}));
    EXPECT_FALSE(board.isRequesting());
}

TEST_F(ShowPostsBoardTest, AReplyAfterAPullSwitchNeitherShowsNorOverwritesTheOtherList)
{
    board.restart(ShowPostsBoard::kSquare);
    ASSERT_TRUE(board.applyPage(board.requestPage(), pageOf({1, 2})));
    const auto squareSecondPage = board.requestPage();

    // switchList returns the id it switched to and drops the square's model, while the table rows
    // stay until the own list's first page arrives.
    EXPECT_EQ(board.switchList(kOwnUser), kOwnUser);
    EXPECT_EQ(board.showPosts(), nullptr) << "the square left is dropped";
    EXPECT_EQ(shownIds(board), (std::vector{1, 2})) << "the rows stay until the own list's page 1";
    EXPECT_FALSE(board.showsListAskedFor());
    const auto own = board.requestPage();
    EXPECT_EQ(own.listUserId, kOwnUser);
    EXPECT_EQ(own.pageNum, 1);

    // The square's page 2 was asked for before the switch, so it no longer matches the board's
    // request.
    EXPECT_FALSE(board.applyPage(squareSecondPage, pageOf({3, 4})));
    // One page in all, ShowNum 2 and CurNum 1.
    ASSERT_TRUE(board.applyPage(own, pageOf({7}, 1, 2, 1)));
    EXPECT_TRUE(board.showsListAskedFor());
    EXPECT_EQ(shownIds(board), (std::vector{7}));
    EXPECT_NE(board.myShowPosts(), nullptr);
    EXPECT_EQ(board.showPosts(), nullptr);
}

TEST_F(ShowPostsBoardTest, AnEmptyOwnListShowsTheTipAndAnEmptySquareDoesNot)
{
    board.restart(kOwnUser);
    // MaxPage and ShowNum 0; only the own list shows the tip when it is empty.
    EXPECT_EQ(board.applyPage(board.requestPage(), pageOf({}, 0, 0))->tip, ShowPostsBoard::Tip::Show);
    board.restart(ShowPostsBoard::kSquare);
    EXPECT_EQ(board.applyPage(board.requestPage(), pageOf({}, 0, 0))->tip, ShowPostsBoard::Tip::Hide);
    EXPECT_EQ(board.rowCount(), 1);
}

TEST_F(ShowPostsBoardTest, AFailedPageClearsTheRequestFlagOnlyForTheLastRequest)
{
    board.restart(ShowPostsBoard::kSquare);
    const auto first = board.requestPage();
    board.restart(ShowPostsBoard::kSquare);
    const auto second = board.requestPage();
    // A failure on the older token leaves the request flag set; only the latest request clears it.
    EXPECT_FALSE(board.failed(first));
    EXPECT_TRUE(board.isRequesting());
    EXPECT_TRUE(board.failed(second));
    EXPECT_FALSE(board.isRequesting());
}

TEST_F(ShowPostsBoardTest, TheJoinButtonCountsTheChancesOfTheListShown)
{
    struct Row {
        int list;
        int showNum;
        bool canWrite;
        int chances;
    };
    const std::vector<Row> rows = {
        {ShowPostsBoard::kSquare, 0, false, 0},
        {ShowPostsBoard::kSquare, 2, true, 2},
        {kOwnUser, 0, false, 0},
        {kOwnUser, 3, true, 3},
    };
    for (const Row& row : rows) {
        // list * 10 + showNum tells the rows apart in the failure output.
        SCOPED_TRACE(row.list * 10 + row.showNum);
        // A fresh board per row keeps each case apart from the fixture's board and from the rows
        // before it.
        ShowPostsBoard fresh;
        fresh.restart(row.list);
        // ShowNum decides both answers for either list: 0 gives no chances and no writing, while 2
        // or 3 become the chances and allow writing.
        fresh.applyPage(fresh.requestPage(), pageOf({1}, 1, row.showNum));
        EXPECT_EQ(fresh.canWrite(), row.canWrite);
        EXPECT_EQ(fresh.chances(), row.chances);
    }
}

TEST_F(ShowPostsBoardTest, ANewPostGoesOnTopOfTheOwnListAndPagingGoesOn)
{
    board.restart(kOwnUser);
    board.applyPage(board.requestPage(), pageOf({1, 2, 3, 4, 5}, 3, 2));
    const int pageBefore = board.pageNum();

    // While the own list shows, taking a new post reloads the table and uses one chance, so
    // ShowNum 2 drops to 1.
    const auto reload = board.takeNewPost(kOwnUser);
    ASSERT_TRUE(reload);
    EXPECT_TRUE(reload->reloadsTable);
    EXPECT_EQ(board.chances(), 1);
    // The new post goes to row 1, above post 1, and pageNum stays where page 1's reply left it.
    const auto insert = board.insertNewPost(newPost(9));
    EXPECT_EQ(insert.insertions, (std::vector{kit::IndexPath::indexPathForRowInSection(1, 0)}));
    EXPECT_EQ(shownIds(board), (std::vector{9, 1, 2, 3, 4, 5}));
    EXPECT_EQ(board.pageNum(), pageBefore) << "no jump back to page 1";

    // Page 2 of the service now starts with the last post of page 1.
    const auto next = board.requestPage();
    EXPECT_EQ(next.pageNum, 2);
    // Post 5 comes again at the start of page 2 and is not added twice; only 6 is appended.
    ASSERT_TRUE(board.applyPage(next, pageOf({5, 6})));
    EXPECT_EQ(shownIds(board), (std::vector{9, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ShowPostsBoardTest, ANewPostWhileTheSquareShowsLoadsTheOwnListFromPageOne)
{
    board.restart(ShowPostsBoard::kSquare);
    board.applyPage(board.requestPage(), pageOf({1, 2}));
    const auto inFlight = board.requestPage();

    // With the square shown, takeNewPost returns no changes but switches to the own list. Its next
    // request starts at page 1 and makes the square's in-flight reply stale.
    EXPECT_FALSE(board.takeNewPost(kOwnUser));
    EXPECT_EQ(board.currentId(), kOwnUser);
    const auto own = board.requestPage();
    EXPECT_EQ(own.pageNum, 1);
    EXPECT_FALSE(board.applyPage(inFlight, pageOf({3})));
    ASSERT_TRUE(board.applyPage(own, pageOf({9, 8})));
    EXPECT_EQ(shownIds(board), (std::vector{9, 8}));
}

}
