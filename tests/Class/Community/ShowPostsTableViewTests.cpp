/*
 * Tests drive a ShowPostsTableView and its ShowPostsFeed against a scripted server. Each test
 * scripts replies to ActivityUI GetShowOrderList, opens the board inside a host screen, and checks
 * three things: which requests went out, their Uid and PageNum, and which post ids the rows show.
 * The fixture signs in and stores kOwnUser as the user id, so the own list sends that id while the
 * square sends "0". Row 0 of the board holds no post, so a page of n posts makes n + 1 rows. Held
 * replies let a test answer late or out of order, and the destructor releases every one still
 * held.
 */
#include "Community/ShowPostsTableView.h"

#include "Base/MyUserDefault.h"
#include "Community/ShowPostsCell.h"
#include "Community/ShowPostsFeed.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/NetPrompt.h"
#include "UI/AlertView.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "Wire/ServiceRequest.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The stored user id; tests that pick the own list set it as the show-posts type and then expect
// it back as the Uid parameter, as the text "1042".
constexpr int kOwnUser = 1042;

// Builds the reply to one page request: flag 1, and a body whose CurNum is the number of ids, with
// MaxPage and ShowNum as given and fixed gold figures. There is one Shines entry per id, with ShId
// and UserId both equal to the id and Content a fixed text followed by the id. For example
// pageReply({1, 2}, 2) gives two posts with MaxPage 2, which leaves one more page to ask for.
std::string pageReply(const std::vector<int>& ids, int maxPage = 1, int showNum = 0)
{
    // The first entry gets no leading comma, so an empty ids gives an empty Shines list, as the
    // empty own list in the first test needs.
    std::string shines;
    for (const int id : ids)
        shines += (shines.empty() ? "" : ",") + std::string(R"({"ShId":)") + std::to_string(id) +
                  R"(,"UserId":)" + std::to_string(id) + R"(,"Content":"晒单 )" + std::to_string(id) +
                  R"(","Status":3,"Gold":20,"Time":1700000000,"Pic":[]})";
    return R"({"flag":1,"body":{"Uid":"0","MaxPage":)" + std::to_string(maxPage) + R"(,"CurNum":)" +
           std::to_string(ids.size()) + R"(,"ShowNum":)" + std::to_string(showNum) +
           R"(,"Gold1":50,"Gold2":20,"Shines":[)" + shines + "]}}";
}

class ShowPostsTableViewTest : public ScreenTest {
protected:
    // Every test starts signed in, with kOwnUser stored as the user id.
    ShowPostsTableViewTest()
    {
        signIn();
        MyUserDefault::standardUserDefaults().setUserId(kit::Value(std::to_string(kOwnUser)));
    }

    // Releases any reply still held, so none stays pending once the test ends.
    ~ShowPostsTableViewTest() override { service.releaseAll(); }

    // The host is shown in a navigation controller only on the first call; later calls, as in the
    // outage test's loop, reuse it. Each call builds a new board at a fixed frame and a new feed
    // bound to it, replacing the ones the fixture held. The first page request then goes out with
    // no further call, which is what the tests wait for right after open.
    std::shared_ptr<ShowPostsTableView> open()
    {
        if (!navigation)
            navigation = show(host);
        board = ShowPostsTableView::create({0, 64, 320, 453});
        host->view()->addSubview(board);
        feed = ShowPostsFeed::create(board, std::make_shared<ScreenRequests>());
        return board;
    }

    // Starts at row 1 because row 0 holds no post, so the ids come back in row order.
    std::vector<int> shownIds() const
    {
        std::vector<int> ids;
        for (int row = 1; row < board->board().rowCount(); ++row)
            ids.push_back(board->board().postAt(row)->user_showPostsId());
        return ids;
    }

    // Waits for exactly `rows` rows and returns false if the environment gives up first.
    bool waitForRows(int rows) { return env.runUntil([&] { return board->board().rowCount() == rows; }); }

    std::shared_ptr<kit::ViewController> host = kit::ViewController::create();
    std::shared_ptr<kit::NavigationController> navigation;
    std::shared_ptr<ShowPostsTableView> board;
    std::shared_ptr<ShowPostsFeed> feed;
    // Replies the outage test holds back; they are released after the board has reloaded, to
    // arrive as late replies.
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
};

TEST_F(ShowPostsTableViewTest, OpensOnTheSquareAndOnTheOwnListOnceChosen)
{
    // The first load goes to the square: Uid "0" and page "1"; with no ShowNum in the reply the
    // head button shows kNoChanceTitle.
    service.reply("ActivityUI", "GetShowOrderList", pageReply({1, 2}));
    open();
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList"));
    EXPECT_EQ(lastParams("ActivityUI", "GetShowOrderList")["Uid"], kit::Value("0"));
    EXPECT_EQ(lastParams("ActivityUI", "GetShowOrderList")["PageNum"], kit::Value("1"));
    ASSERT_TRUE(waitForRows(3));
    // The rows' cells are made by the table's next layout pass, which a
    // test without a display runs itself.
    window->layoutIfNeeded();
    EXPECT_TRUE(labelShowing("晒单 1"));
    EXPECT_TRUE(buttonShowing(ShowPostsHeadView::kNoChanceTitle));

    // The choice is stored in MyUserDefault, and the next loadFromFirstPage picks it up as Uid.
    MyUserDefault::standardUserDefaults().setShowPostsType(kOwnUser);
    // No posts, MaxPage 0 and ShowNum 2: the board keeps only row 0, shows its tip, and the button
    // text carries the count 2.
    service.reply("ActivityUI", "GetShowOrderList", pageReply({}, 0, 2));
    feed->loadFromFirstPage();
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList", 2));
    EXPECT_EQ(lastParams("ActivityUI", "GetShowOrderList")["Uid"], kit::Value("1042"));
    ASSERT_TRUE(env.runUntil([&] { return board->tip() != nullptr; })) << "an empty own list shows the tip";
    EXPECT_EQ(board->board().rowCount(), 1);
    EXPECT_TRUE(buttonShowing("您有2次晒单机会"));
}

TEST_F(ShowPostsTableViewTest, TwoFirstPageRepliesOutOfOrderShowThePostsOnce)
{
    // Held replies go to requests in the order they arrive: `early` answers the opening request
    // with two posts, and `late` answers the reload with three.
    const auto early = service.replyHeld("ActivityUI", "GetShowOrderList", pageReply({1, 2}));
    const auto late = service.replyHeld("ActivityUI", "GetShowOrderList", pageReply({1, 2, 3}));
    open();
    // The server hands its replies out in the order the requests reach it.
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList"));
    feed->loadFromFirstPage();
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList", 2));
    EXPECT_TRUE(board->isRequesting());

    // The newer reply is delivered first and fills 3 posts plus row 0.
    late->release();
    ASSERT_TRUE(waitForRows(4));
    early->release();
    // Gives the older reply time to be handled, so the check below sees that it changed nothing
    // and that the board stopped requesting once both had come.
    touch.wait(1);
    EXPECT_EQ(shownIds(), (std::vector{1, 2, 3}));
    EXPECT_FALSE(board->isRequesting());
}

TEST_F(ShowPostsTableViewTest, AReplyAfterAPullSwitchDoesNotOverwriteTheNewList)
{
    // MaxPage 2 on the first page; the next two requests are answered by the held square page and
    // then at once by the own list with post 9.
    service.reply("ActivityUI", "GetShowOrderList", pageReply({1, 2}, 2));
    open();
    ASSERT_TRUE(waitForRows(3));
    const auto squarePage = service.replyHeld("ActivityUI", "GetShowOrderList", pageReply({3, 4}, 2));
    service.reply("ActivityUI", "GetShowOrderList", pageReply({9}, 1, 1));

    // A late page of the square is on its way when the user pulls.
    feed->loadFromFirstPage();
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList", 2));
    // A downward drag of 150 points at the board's horizontal centre is the pull. It sends a third
    // request with the own user's id, and the assertions below show that it also stores kOwnUser
    // as the show-posts type and records that a pull happened.
    const kit::Point top = touch.centerOf(*board);
    touch.drag({top.x, 150}, {top.x, 300}, 20, 0.5);
    // Lets the pull finish and its reload start.
    touch.wait(3);
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList", 3));
    EXPECT_EQ(lastParams("ActivityUI", "GetShowOrderList")["Uid"], kit::Value("1042"));
    ASSERT_TRUE(env.runUntil([&] { return shownIds() == std::vector{9}; }));
    // The square page that was held since before the pull arrives last and must not replace the
    // own list; the head view is back to Normal.
    squarePage->release();
    touch.wait(1);
    EXPECT_EQ(shownIds(), (std::vector{9}));
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getShowPostsType().intValue(), kOwnUser);
    EXPECT_TRUE(MyUserDefault::standardUserDefaults().getIsHavePullShowPosts().boolValue());
    EXPECT_EQ(board->showPostsHeadView()->state(), ShowPostsHeadView::State::Normal);
}

TEST_F(ShowPostsTableViewTest, AScrollToTheEndAsksForTheNextPageUntilTheLast)
{
    // Five posts with MaxPage 2, then two more; a fling past the end should ask for page 2 of the
    // square.
    service.reply("ActivityUI", "GetShowOrderList", pageReply({1, 2, 3, 4, 5}, 2));
    service.reply("ActivityUI", "GetShowOrderList", pageReply({6, 7}, 2));
    open();
    ASSERT_TRUE(waitForRows(6));
    touch.wait(1);
    const kit::Point middle = touch.centerOf(*board);
    // Flings up until the board asks for another page (or five times).
    const auto flingToTheEnd = [&] {
        for (int fling = 0; fling < 5 && !board->isRequesting(); ++fling) {
            touch.fling({middle.x, middle.y + 150}, {middle.x, middle.y - 150});
            touch.wait(3);
        }
    };

    flingToTheEnd();
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList", 2));
    EXPECT_EQ(lastParams("ActivityUI", "GetShowOrderList")["PageNum"], kit::Value("2"));
    EXPECT_EQ(lastParams("ActivityUI", "GetShowOrderList")["Uid"], kit::Value("0"));
    ASSERT_TRUE(waitForRows(8));
    EXPECT_EQ(shownIds(), (std::vector{1, 2, 3, 4, 5, 6, 7}));
    // Once page 2 has loaded the footer is hidden.
    EXPECT_TRUE(board->footer()->isHidden());
    EXPECT_FALSE(board->isRequesting());

    // Now the board never starts requesting, so all five flings run, and the request count stays
    // at 2.
    flingToTheEnd();
    EXPECT_EQ(service.requestsFor("ActivityUI", "GetShowOrderList").size(), 2u) << "page 2 was the last";
}

// A dropped connection changes nothing by itself: the time-out that follows
// each send decides, and the third gives up.
TEST_F(ShowPostsTableViewTest, ARefusedOrLostPageLeavesTheBoardFreeToReload)
{
    // Each row scripts how the server fails, reloads the board, and says how many sends the page
    // takes: the refusal (flag 2) and the non-JSON reply end after one send, the dropped
    // connection after three.
    struct Row {
        std::string name;
        std::function<void(ScriptedServer&)> script;
        // The sends of the page, each ending in its time-out but the last.
        std::size_t sends;
    };
    const auto dropped = [](ScriptedServer& s) {
        for (int send = 0; send < 3; ++send)
            s.replyDroppingConnection("ActivityUI", "GetShowOrderList");
    };
    // The rows run in turn on one board, so each also checks that the board came out of the
    // previous failure able to reload.
    const std::vector<Row> rows = {
        {"refused", [](ScriptedServer& s) { s.reply("ActivityUI", "GetShowOrderList", R"({"flag":2,"message":-1})"); },
         1},
        {"not json", [](ScriptedServer& s) { s.replyNotJSON("ActivityUI", "GetShowOrderList", "<html>"); }, 1},
        {"dropped at each send", dropped, 3},
    };
    open();
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList"));
    touch.wait(1);
    // Counts the requests so far, the opening one included; each awaited send raises it by one, so
    // waitForRequests waits for the running total.
    std::size_t sent = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.script(service);
        feed->loadFromFirstPage();
        for (std::size_t send = 1; send <= row.sends; ++send) {
            ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList", ++sent));
            // Only the dropped-connection row goes here. It waits for the drop to be delivered,
            // checks that the board is still requesting, then fast-forwards by kTimeOutSeconds so
            // the time-out ends that send and the next one is awaited on the next turn.
            if (row.sends > 1) {
                ASSERT_TRUE(waitForRepliesToArrive());
                EXPECT_TRUE(board->isRequesting()) << "a dropped connection alone ends nothing";
                env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
            }
        }
        // EXPECT rather than ASSERT, so a failing row does not stop the rows after it.
        EXPECT_TRUE(env.runUntil([&] { return !board->isRequesting(); }));
        EXPECT_EQ(board->showPostsHeadView()->state(), ShowPostsHeadView::State::Normal);
    }
}

// Another list of the screen that gave up and showed the network alert.
struct AlertingList : kit::AlertViewDelegate {
    // Any button tap calls NetPrompt::resetNetAlertNil, after which the test expects
    // NetPrompt::isInit to be false.
    void alertViewClickedButtonAtIndex(kit::AlertView&, int) override { NetPrompt::resetNetAlertNil(); }
};

TEST_F(ShowPostsTableViewTest, ABoardThatGaveUpInAnOutageAsksAgainAtTheNetworkAlertAnotherListShows)
{
    // Whether the other list's alert is already up when the board gives up, or is shown only
    // afterwards.
    enum class Alert { ShownBefore, ShownAfter };
    struct Row {
        std::string name;
        // Scripts the outage, reloads the board and lets its requests end.
        std::function<void()> outage;
        Alert alert;
    };
    // Counts every GetShowOrderList request, earlier rows' included, so the rows wait relative to
    // `before` and `sent`.
    const auto sentSoFar = [&] { return service.requestsFor("ActivityUI", "GetShowOrderList").size(); };
    const std::vector<Row> rows = {
        {"three time-outs, the alert before",
         [&] {
             // The three held replies never answer during the outage, so each send ends only
             // through the 10-second fast-forward; they go into the fixture's holds and are
             // released as late replies at the end of the row.
             for (int attempt = 0; attempt < 3; ++attempt)
                 holds.push_back(service.replyHeld("ActivityUI", "GetShowOrderList", pageReply({9})));
             const std::size_t before = sentSoFar();
             feed->loadFromFirstPage();
             for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
                 EXPECT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList", before + attempt));
                 env.fastForwardBy(10);
                 env.runUntilIdle();
             }
         },
         Alert::ShownBefore},
        {"a connection dropped at each send, the alert after",
         [&] {
             // Each of the three sends has its connection dropped; the 10-second fast-forward
             // after each drop arrives is what ends that send.
             for (int attempt = 0; attempt < 3; ++attempt)
                 service.replyDroppingConnection("ActivityUI", "GetShowOrderList");
             const std::size_t before = sentSoFar();
             feed->loadFromFirstPage();
             for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
                 EXPECT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList", before + attempt));
                 EXPECT_TRUE(waitForRepliesToArrive());
                 env.fastForwardBy(10);
                 env.runUntilIdle();
             }
         },
         Alert::ShownAfter},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row opens a new board with three posts; the navigation from the first row is
        // reused.
        service.reply("ActivityUI", "GetShowOrderList", pageReply({1, 2, 3}));
        open();
        ASSERT_TRUE(waitForRows(4));
        // Stands for another list that shows the network alert under kScreenRequestTag, either
        // before the outage or after the board has given up.
        const auto other = std::make_shared<AlertingList>();
        if (row.alert == Alert::ShownBefore)
            NetPrompt::showUnlessShowing(other, NetPrompt::kScreenRequestTag);
        row.outage();
        // Taken after the outage, so the request the alert's button causes is the next one, sent +
        // 1.
        const std::size_t sent = sentSoFar();
        EXPECT_FALSE(board->isRequesting()) << "given up";
        EXPECT_EQ(shownIds(), (std::vector{1, 2, 3})) << "the posts stay";
        if (row.alert == Alert::ShownAfter) {
            EXPECT_FALSE(NetPrompt::isInit()) << "the board gives up without a word";
            NetPrompt::showUnlessShowing(other, NetPrompt::kScreenRequestTag);
        }

        // Scripted before the tap, so the board's new request for page 1 gets posts 7 and 8, which
        // replace the three old posts.
        service.reply("ActivityUI", "GetShowOrderList", pageReply({7, 8}));
        ASSERT_TRUE(tapAlertButton(NetPrompt::kButtonTitle));
        ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList", sent + 1));
        ASSERT_TRUE(waitForRows(3));
        EXPECT_EQ(lastParams("ActivityUI", "GetShowOrderList")["PageNum"], kit::Value("1"));
        EXPECT_EQ(shownIds(), (std::vector{7, 8}));
        EXPECT_FALSE(board->isRequesting());
        EXPECT_FALSE(NetPrompt::isInit());
        // The outage's held replies now arrive after the fresh page.
        for (const auto& hold : holds)
            hold->release();
        env.runUntilIdle();
        EXPECT_EQ(shownIds(), (std::vector{7, 8})) << "the late replies of the outage change nothing";
        // Takes this row's board out of the host before the next row opens a new one.
        board->removeFromSuperview();
    }
}

TEST_F(ShowPostsTableViewTest, TapsOnAPostAndOnTheJoinButtonAreReportedAndOpenNothingThemselves)
{
    MyUserDefault::standardUserDefaults().setShowPostsType(kOwnUser);
    service.reply("ActivityUI", "GetShowOrderList", pageReply({5}, 1, 2));
    open();
    std::vector<int> chosen;
    int joins = 0;
    // Both taps are reported through callbacks; the test then checks that the navigation still
    // shows the host and that nothing is presented.
    board->setTaps({.chosePost = [&chosen](int row) { chosen.push_back(row); }, .join = [&joins] { ++joins; }});
    ASSERT_TRUE(waitForRows(2));
    touch.wait(1);
    touch.tap(board->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(1, 0)));
    touch.tap(board->showPostsHeadView()->joinShowPostsBtn());
    touch.wait(1);
    // The callback receives the row index 1, not the post's id 5.
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(joins, 1);
    EXPECT_EQ(navigation->topViewController(), host);
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(ShowPostsTableViewTest, TheComposersNewPostGoesOnTopWithoutARequest)
{
    MyUserDefault::standardUserDefaults().setShowPostsType(kOwnUser);
    // ShowNum 2, so the head starts with two chances.
    service.reply("ActivityUI", "GetShowOrderList", pageReply({1, 2, 3}, 1, 2));
    open();
    ASSERT_TRUE(waitForRows(4));
    touch.wait(1);
    // A post built by hand, as the composer hands it over, with id 77.
    kit::Value post = kit::Value::dictionary();
    post.set("ShId", 77);
    post.set("Status", 1);
    post.set("Content", "刚晒的");
    feed->reloadView(post);
    touch.wait(2);
    // reloadView puts the post above the loaded ones, ShowNum drops from 2 to 1, and no request is
    // sent.
    EXPECT_EQ(shownIds(), (std::vector{77, 1, 2, 3}));
    EXPECT_TRUE(buttonShowing("您有1次晒单机会"));
    EXPECT_EQ(service.requestsFor("ActivityUI", "GetShowOrderList").size(), 1u) << "no request for the new post";
}

}
