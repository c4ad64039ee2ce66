/*
 * Drives TakePartDetailViewController on screen through ScreenTest. A fake service answers the
 * ActivityUI GetActDetail and PostCommit requests, touch drags and taps the views, and env runs or
 * fast-forwards the run loop and its timers. Each test pushes a detail screen onto a root
 * navigation controller and waits until the detail requests have been seen and both the loading
 * animation and the footer are gone. It then checks the table rows, the cells, the composer and
 * the request parameters. The cases cover page 1 loading, the tip row, a refused comment, later
 * pages, a late reply after a resend, and how the loading animation ends on each outcome.
 */
#include "ActivityCentre/TakePartDetailViewController.h"

#include "ActivityCentre/CommentCell2.h"
#include "ActivityCentre/TakePartDetailCell.h"
#include "Community/CommentRateNotice.h"
#include "Community/CommentTipCell.h"
#include "Community/CommentViewController.h"
#include "Presentation/LoadingView.h"
#include "Presentation/MarvikLabel.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "UI/ViewController.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/ActivityCentreReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The service matches detail requests by these module and method names.
constexpr const char* kModule = "ActivityUI";
constexpr const char* kDetail = "GetActDetail";
// The time each test fast-forwards so that a pending detail request's timer fires.
constexpr double kTimeOutSeconds = 10;

class TakePartDetailViewControllerTest : public ScreenTest {
protected:
    TakePartDetailViewControllerTest()
    {
        signIn();
        // The root navigation controller shows no bar of its own.
        navigation->setNavigationBarHidden(true);
    }
    // Held replies are released at teardown so that no request is left waiting past the test.
    ~TakePartDetailViewControllerTest() override { service.releaseAll(); }

    // Pushes a fresh detail screen for the given activity id and waits a second for the push to
    // settle.
    std::shared_ptr<TakePartDetailViewController> open(const std::string& id = "5")
    {
        auto detail = TakePartDetailViewController::initWithTakePartId(id);
        navigation->pushViewController(detail, true);
        touch.wait(1);
        return detail;
    }

    // A page counts as loaded once the service has seen `requests` detail requests and both the
    // loading animation and the table footer are gone.
    bool waitForPage(const std::shared_ptr<TakePartDetailViewController>& detail, std::size_t requests = 1)
    {
        return waitForRequests(kModule, kDetail, requests) &&
               env.runUntil([&] { return !LoadingView::showLoadingView().animationView() && detail->footer()->isHidden(); });
    }

    // Returns the cell at the given row of section 0, cast to Cell. The result is null when the
    // cell there is of another type.
    template <class Cell>
    std::shared_ptr<Cell> row(const std::shared_ptr<TakePartDetailViewController>& detail, int index)
    {
        return std::dynamic_pointer_cast<Cell>(
            detail->tableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(index, 0)));
    }

    // Drags from near the bottom to near the top of the table's frame, converted with a null
    // target view, then waits two seconds for the scroll to settle.
    void scrollToTheEnd(const std::shared_ptr<TakePartDetailViewController>& detail)
    {
        const kit::Rect frame = detail->tableView()->convertRectTo(detail->tableView()->bounds(), nullptr);
        touch.drag({160, frame.maxY() - 20}, {160, frame.minY() + 20});
        touch.wait(2);
    }

    std::shared_ptr<kit::ViewController> root = kit::ViewController::create();
    std::shared_ptr<kit::NavigationController> navigation = show(root);
};

TEST_F(TakePartDetailViewControllerTest, TheTableWaitsHiddenForPageOneThenShowsTheActivityAndItsComments)
{
    // The page 1 reply is held so the hidden table and the loading animation can be checked before
    // the reply arrives.
    const auto hold = service.replyHeld(
        kModule, kDetail,
        ActivityCentreReplies::activityDetail({.maxPage = 1, .content = "今天晒金豆", .comments = ActivityCentreReplies::comments(2)}));
    const auto detail = open();
    ASSERT_TRUE(waitForRequests(kModule, kDetail));
    // Page 1 is requested with the activity id and the page number both sent as strings.
    EXPECT_EQ(service.requestsFor(kModule, kDetail).front().body,
              R"(PARAM={"AtyId":"5","PageNum":"1","sid":"5f1c0b6e2d9a4e87"})");
    EXPECT_TRUE(detail->tableView()->isHidden());
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    EXPECT_TRUE(labelShowing("活动详情"));
    hold->release();
    ASSERT_TRUE(waitForPage(detail));
    EXPECT_FALSE(detail->tableView()->isHidden());
    // One detail row plus two comment rows.
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 3);
    const auto first = row<TakePartDetailCell>(detail, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->contentLab()->text(), "今天晒金豆");
    EXPECT_TRUE(buttonShowing(TakePartDetailCell::kJoinTitle));
    const auto comment = row<CommentCell2>(detail, 1);
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->connentLab()->text(), "评论 1\n") << "the display form ends each line with a break";
    // A comment row is as tall as the cell's own height computation says.
    EXPECT_DOUBLE_EQ(detail->tableView()->rectForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(1, 0)).height(),
                     comment->getCommentCellHeight());
}

TEST_F(TakePartDetailViewControllerTest, AnActivityWithoutCommentsShowsTheTipRowAndTheFirstCommentReplacesIt)
{
    // A three-page activity with no comments.
    service.reply(kModule, kDetail, ActivityCentreReplies::activityDetail({.maxPage = 3}));
    const auto detail = open();
    ASSERT_TRUE(waitForPage(detail));
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_TRUE(row<CommentTipCell>(detail, 1));
    EXPECT_DOUBLE_EQ(detail->tableView()->rectForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(1, 0)).height(),
                     CommentTipCell::kRowHeight);
    // Scrolling to the end sends no next-page request, matching the model rule that an empty
    // comment list never pages.
    scrollToTheEnd(detail);
    EXPECT_EQ(service.requestsFor(kModule, kDetail).size(), 1u) << "no next page while there is no comment";

    // The composer opens for an activity comment on this activity.
    touch.tap(buttonShowing(TakePartDetailCell::kJoinTitle));
    touch.wait(1);
    const auto composer = std::dynamic_pointer_cast<CommentViewController>(navigation->presentedViewController());
    ASSERT_TRUE(composer);
    // commentType 1 and topicId "5" make the composer post a comment on this activity, and the
    // detail screen receives the result as its delegate.
    EXPECT_EQ(composer->commentType(), 1);
    EXPECT_EQ(composer->topicId(), "5");
    EXPECT_EQ(composer->delegate(), detail);
    composer->dismissViewController(false);
    touch.wait(1);

    kit::Value sent = ActivityCentreReplies::comment({.id = 40, .content = "我的第一条", .userName = "", .userId = 9});
    // A sent comment reaches the screen through reloadView. Here it takes over the tip row, so the
    // count stays at 2.
    detail->reloadView(sent);
    touch.wait(1);
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 2);
    const auto mine = row<CommentCell2>(detail, 1);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->connentLab()->text(), "我的第一条\n");
    // The sent comment has an empty nickname, so its cell shows the user id instead.
    EXPECT_EQ(mine->userNameLab()->text(), "9") << "an empty nickname shows the user id";
}

// A comment beyond the user's rate of texts is refused and not stored: the
// composer tells so and keeps the text, the activity shows no comment of it,
// and the same text sent again later comes to the top of the comments once.
TEST_F(TakePartDetailViewControllerTest, ACommentBeyondTheUsersRateIsToldAndShownOnlyOnceSentAgain)
{
    // A one-page activity with no comments, so row 1 holds the tip cell.
    service.reply(kModule, kDetail, ActivityCentreReplies::activityDetail({.maxPage = 1}));
    const auto detail = open();
    ASSERT_TRUE(waitForPage(detail));
    const auto activity = row<TakePartDetailCell>(detail, 0);
    ASSERT_TRUE(activity);
    touch.tap(activity->takePartBtn());
    touch.wait(1);
    const auto composer = std::dynamic_pointer_cast<CommentViewController>(navigation->presentedViewController());
    ASSERT_TRUE(composer);
    touch.typeText("活动很好玩");
    // The first post is answered with the too-many-comments failure code.
    service.reply(kModule, "PostCommit", ServiceReplies::failure(CommentRateNotice::kTooManyCommentsCode));
    touch.tap(composer->sendButton());
    ASSERT_TRUE(waitForRequests(kModule, "PostCommit"));
    ASSERT_TRUE(env.runUntil([&] { return !composer->isSending(); }));
    touch.wait(1);
    EXPECT_TRUE(toastShows(CommentRateNotice::kTooManyText));
    // After the refusal the composer stays open and keeps the typed text, so it can be sent again.
    EXPECT_EQ(navigation->presentedViewController(), composer);
    EXPECT_EQ(composer->textView()->text(), "活动很好玩");
    EXPECT_TRUE(row<CommentTipCell>(detail, 1)) << "nothing shows as sent";

    // The second post succeeds with a reply body the composer accepts.
    service.reply(kModule, "PostCommit", R"({"flag":1,"message":"ok","body":{"id":"501","Msg":{"message":0}}})");
    touch.tap(composer->sendButton());
    ASSERT_TRUE(waitForRequests(kModule, "PostCommit", 2));
    ASSERT_TRUE(env.runUntil([&] { return !composer->isSending(); }));
    touch.wait(1);
    // A successful post dismisses the composer.
    EXPECT_FALSE(navigation->presentedViewController());
    // Exactly one comment replaces the tip row, so the refused first attempt left nothing behind.
    ASSERT_EQ(detail->tableView()->numberOfRowsInSection(0), 2);
    const auto mine = row<CommentCell2>(detail, 1);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->connentLab()->text(), "活动很好玩\n");
}

TEST_F(TakePartDetailViewControllerTest, ALaterPageComesBelowTheCommentJustWritten)
{
    // Page 1 of two, carrying eight comments.
    service.reply(kModule, kDetail,
                  ActivityCentreReplies::activityDetail({.maxPage = 2, .comments = ActivityCentreReplies::comments(8)}));
    const auto detail = open();
    ASSERT_TRUE(waitForPage(detail));
    // The locally written comment goes to the front, which makes nine comments.
    detail->reloadView(ActivityCentreReplies::comment({.id = 50, .content = "刚写的"}));
    touch.wait(1);
    ASSERT_EQ(detail->rows().comments().size(), 9u);
    EXPECT_EQ(detail->rows().comments().front().comment_content(), kit::Value("刚写的"));

    // Page 2 is held, with comments 9 and 10, so the footer can be checked while it loads.
    const auto hold = service.replyHeld(
        kModule, kDetail, ActivityCentreReplies::activityDetail({.maxPage = 2, .comments = ActivityCentreReplies::comments(2, 9)}));
    // Two drags reach the end; only the rest at the end asks.
    scrollToTheEnd(detail);
    scrollToTheEnd(detail);
    ASSERT_TRUE(waitForRequests(kModule, kDetail, 2));
    EXPECT_EQ(service.paramsFor(kModule, kDetail).back()["PageNum"], kit::Value("2"));
    // The footer shows while the next page is loading.
    EXPECT_FALSE(detail->footer()->isHidden());
    hold->release();
    ASSERT_TRUE(waitForPage(detail, 2));
    // The two comments of page 2 go below all nine, with comment 10 last.
    ASSERT_EQ(detail->rows().comments().size(), 11u);
    EXPECT_EQ(detail->rows().comments().back().comment_content(), kit::Value("评论 10"));
    // Eleven comments plus the detail row.
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 12);
}

TEST_F(TakePartDetailViewControllerTest, ALatePageAfterItsResendShowsEachCommentOnce)
{
    service.reply(kModule, kDetail,
                  ActivityCentreReplies::activityDetail({.maxPage = 3, .comments = ActivityCentreReplies::comments(8)}));
    const auto detail = open();
    ASSERT_TRUE(waitForPage(detail));

    // The first page 2 request is held and plays the late reply.
    const auto late = service.replyHeld(
        kModule, kDetail, ActivityCentreReplies::activityDetail({.maxPage = 3, .comments = ActivityCentreReplies::comments(2, 9)}));
    scrollToTheEnd(detail);
    scrollToTheEnd(detail);
    ASSERT_TRUE(waitForRequests(kModule, kDetail, 2));
    // The resend is answered at once with the same page 2 comments.
    service.reply(kModule, kDetail,
                  ActivityCentreReplies::activityDetail({.maxPage = 3, .comments = ActivityCentreReplies::comments(2, 9)}));
    // Fast-forwarding fires the timer of the held request, which sends the third detail request.
    env.fastForwardBy(kTimeOutSeconds);
    ASSERT_TRUE(waitForPage(detail, 3));
    // The resend asks for page 2 again, not page 3.
    EXPECT_EQ(service.paramsFor(kModule, kDetail).back()["PageNum"], kit::Value("2"));
    // Eight comments from page 1 plus two from page 2.
    ASSERT_EQ(detail->rows().comments().size(), 10u);
    late->release();
    ASSERT_TRUE(waitForRepliesToArrive());
    // The late reply to the first page 2 request is refused, so nothing is added twice.
    EXPECT_EQ(detail->rows().comments().size(), 10u) << "the late reply of the first request";
    EXPECT_EQ(detail->tableView()->numberOfRowsInSection(0), 11);
    // The refused reply leaves the next page to request at 3.
    EXPECT_EQ(detail->rows().pageToRequest(), 3);
}

TEST_F(TakePartDetailViewControllerTest, TheLoadingAnimationStopsOnEveryOutcome)
{
    struct Row {
        const char* what;
        std::vector<std::string> replies;  // "" is a time-out: the connection drops, the timer fires
        std::size_t requests;
        // Whether the table ends up visible after the case.
        bool shown;
    };
    // Three time-outs use up both resends and give up with the table hidden. Two time-outs
    // followed by a page show the table after three requests.
    const std::vector<Row> rows = {
        {"refused", {ServiceReplies::failure(-1)}, 1, false},
        {"not a reply", {"<html>busy</html>"}, 1, false},
        {"three time-outs", {"", "", ""}, 3, false},
        {"two time-outs then the page", {"", "", ActivityCentreReplies::activityDetail({})}, 3, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Requests are counted from this point because the service keeps the requests of earlier
        // cases.
        const std::size_t before = service.requestsFor(kModule, kDetail).size();
        for (const auto& reply : row.replies) {
            // An empty entry queues a dropped connection. The loop below then fast-forwards past
            // that request's timer.
            if (reply.empty())
                service.replyDroppingConnection(kModule, kDetail);
            else
                service.reply(kModule, kDetail, reply);
        }
        const auto detail = open();
        // Each attempt waits for its own request before fast-forwarding, so a timer is only
        // skipped once its request has been sent.
        for (std::size_t attempt = 1; attempt <= row.replies.size(); ++attempt) {
            ASSERT_TRUE(waitForRequests(kModule, kDetail, before + attempt));
            if (row.replies[attempt - 1].empty()) {
                env.fastForwardBy(kTimeOutSeconds);
                env.runUntilIdle();
            }
        }
        // The loading animation must stop, whatever the outcome.
        ASSERT_TRUE(env.runUntil([&] { return !LoadingView::showLoadingView().animationView(); }));
        EXPECT_EQ(service.requestsFor(kModule, kDetail).size(), before + row.requests);
        EXPECT_EQ(!detail->tableView()->isHidden(), row.shown);
        // Pops the screen so the next case opens a fresh one.
        navigation->popViewControllerAnimated(false);
        touch.wait(1);
    }
}

}
