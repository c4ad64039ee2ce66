/*
 * Drives TakePartTableView, the paged daily list, on a screen backed by a scripted server. Each
 * test queues replies for the activity list route, builds the list with its feed, then scrolls,
 * reloads, lets time run or taps, and reads back the requests sent and the rows shown. Held
 * replies (replyHeld, later release) let a test look at the list while a page is on its way.
 * fastForwardBy fires the request time-out without waiting. Server request counts carry across
 * loop iterations, so looping tests count from a snapshot taken before each list is made.
 */
#include "ActivityCentre/TakePartTableView.h"

#include "ActivityCentre/TakePartCell.h"
#include "ActivityCentre/TakePartFeed.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/NetPrompt.h"
#include "UI/AlertView.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "UI/ViewController.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/ActivityCentreReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Module and method the scripted server matches activity list requests by.
constexpr const char* kModule = "ActivityUI";
constexpr const char* kList = "GetActList";
// Time the tests skip ahead to make a page request time out.
constexpr double kTimeOutSeconds = 10;

// The daily list alone on a screen of the height it has in the activity
// centre, with its feed, which the test keeps as the screen would.
class TakePartTableViewTest : public ScreenTest {
protected:
    // Each test runs signed in, so the page requests carry a sid.
    TakePartTableViewTest() { signIn(); }
    // Lets go any reply a test left held before the fixture ends.
    ~TakePartTableViewTest() override { service.releaseAll(); }

    std::shared_ptr<TakePartTableView> makeList()
    {
        auto list = TakePartTableView::create({0, 64, 320, 413});
        root->view()->addSubview(list);
        feed = TakePartFeed::create(list, std::make_shared<ScreenRequests>());
        return list;
    }

    // Waits until the list's first page is in.
    ::testing::AssertionResult waitForFirstPage(const std::shared_ptr<TakePartTableView>& list, std::size_t requests = 1)
    {
        // requests is a running total of list requests on the server, not a count for this list;
        // that is why the looping tests pass before + 1.
        if (!waitForRequests(kModule, kList, requests))
            return ::testing::AssertionFailure() << "no page request";
        // Applying page 1 moves the page to request to 2, so that value marks the first page as
        // in.
        if (!env.runUntil([&] { return list->list().pageToRequest() == 2; }))
            return ::testing::AssertionFailure() << "the first page did not come";
        // Lets the table finish laying out the rows before the caller reads cells.
        env.runUntilIdle();
        return ::testing::AssertionSuccess();
    }

    // Waits until `requests` page requests were sent and the last one is
    // over (the flag, raised as a request is sent, is down again).
    ::testing::AssertionResult waitForPage(const std::shared_ptr<TakePartTableView>& list, std::size_t requests)
    {
        if (!waitForRequests(kModule, kList, requests))
            return ::testing::AssertionFailure() << "no page request";
        // Both the flag and the footer are checked, since the footer shows while a page loads and
        // must be hidden again once the request ends, by a page, a refusal or a give-up.
        if (!env.runUntil([&] { return !list->isRequesting() && list->footer()->isHidden(); }))
            return ::testing::AssertionFailure() << "the page did not end";
        env.runUntilIdle();
        return ::testing::AssertionSuccess();
    }

    void scrollToTheEnd(const std::shared_ptr<TakePartTableView>& list)
    {
        // The drag runs in window coordinates, from 20 points above the list's bottom to 20 below
        // its top. This pulls the rows up to the end, where the next page is asked for.
        const kit::Rect frame = list->convertRectTo(list->bounds(), nullptr);
        touch.drag({160, frame.maxY() - 20}, {160, frame.minY() + 20});
        // Gives the drag time to end before the test looks for the request.
        touch.wait(2);
    }

    // Titles come from the list model rather than from cells, so rows off screen count too.
    std::vector<std::string> titlesShown(const std::shared_ptr<TakePartTableView>& list)
    {
        std::vector<std::string> titles;
        for (const auto& activity : list->list().shownRows())
            titles.push_back(activity.takePart_title());
        return titles;
    }

    // The screen the list is put on; the tap test checks that the navigation controller still has
    // it on top.
    std::shared_ptr<kit::ViewController> root = kit::ViewController::create();
    std::shared_ptr<kit::NavigationController> navigation = show(root);
    std::shared_ptr<TakePartFeed> feed;
};

TEST_F(TakePartTableViewTest, ThePagesComeInAsTheEndIsReachedAndStopAtTheLast)
{
    service.reply(kModule, kList, ActivityCentreReplies::activityList({.maxPage = 2, .activities = ActivityCentreReplies::activities(6)}));
    const auto list = makeList();
    // The first page is loaded with the requesting flag down, unlike later pages, which raise it
    // and show the footer.
    EXPECT_FALSE(list->isRequesting()) << "the first page loads with the flag down";
    ASSERT_TRUE(waitForFirstPage(list));
    EXPECT_EQ(service.requestsFor(kModule, kList).front().body, R"(PARAM={"PageNum":"1","sid":"5f1c0b6e2d9a4e87"})");
    ASSERT_EQ(list->numberOfRowsInSection(0), 6);
    const auto first = std::dynamic_pointer_cast<TakePartCell>(
        list->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLab()->text(), "活动 1");
    EXPECT_EQ(first->commentCount()->text(), "1");

    // Page 2 is held so the footer and flag can be checked while it loads. It brings 3 activities
    // numbered from 7, so the list grows from 6 to 9 rows.
    const auto hold = service.replyHeld(kModule, kList,
                                        ActivityCentreReplies::activityList({.maxPage = 2, .activities = ActivityCentreReplies::activities(3, 7)}));
    scrollToTheEnd(list);
    ASSERT_TRUE(waitForRequests(kModule, kList, 2));
    EXPECT_EQ(service.paramsFor(kModule, kList).back()["PageNum"], kit::Value("2"));
    EXPECT_FALSE(list->footer()->isHidden()) << "the footer shows while the page loads";
    EXPECT_TRUE(list->isRequesting());
    hold->release();
    ASSERT_TRUE(waitForPage(list, 2));
    EXPECT_EQ(titlesShown(list).size(), 9u);
    EXPECT_EQ(titlesShown(list).back(), "活动 9");
    // The new rows go in as fading insertions rather than a full reload.
    ASSERT_FALSE(list->lastUpdates().empty());
    EXPECT_EQ(list->lastUpdates().front().animation, kit::TableViewRowAnimation::Fade);

    // With maxPage 2 and page 2 in, the next page would be 3, so a further rest at the end sends
    // nothing.
    scrollToTheEnd(list);
    env.runUntilIdle();
    EXPECT_EQ(service.requestsFor(kModule, kList).size(), 2u) << "the last page is in";
}

TEST_F(TakePartTableViewTest, AReloadKeepsTheRowsUntilItsPageReplacesThem)
{
    service.reply(kModule, kList, ActivityCentreReplies::activityList({.activities = ActivityCentreReplies::activities(3)}));
    const auto list = makeList();
    ASSERT_TRUE(waitForFirstPage(list));
    // The reload's page 1 is held so the old rows can be checked while it is on its way; it brings
    // 2 activities numbered from 20.
    const auto hold = service.replyHeld(kModule, kList,
                                        ActivityCentreReplies::activityList({.activities = ActivityCentreReplies::activities(2, 20)}));
    feed->loadFromFirstPage();
    ASSERT_TRUE(waitForRequests(kModule, kList, 2));
    EXPECT_EQ(titlesShown(list), (std::vector<std::string>{"活动 1", "活动 2", "活动 3"}));
    EXPECT_EQ(list->list().pageToRequest(), 1) << "the reload starts from page 1";
    // Once released, page 1 replaces all three rows rather than adding to them.
    hold->release();
    ASSERT_TRUE(waitForPage(list, 2));
    EXPECT_EQ(titlesShown(list), (std::vector<std::string>{"活动 20", "活动 21"}));
}

TEST_F(TakePartTableViewTest, ARefusedOrBrokenReplyClearsTheFlagAndHidesTheFooter)
{
    // One refusal from the service and one body that is not JSON at all; both must end the request
    // the same way.
    for (const std::string& reply : {ServiceReplies::failure(-1003), std::string("<html>busy</html>")}) {
        SCOPED_TRACE(reply);
        service.reply(kModule, kList, ActivityCentreReplies::activityList({.maxPage = 3, .activities = ActivityCentreReplies::activities(6)}));
        // The server's counts run on across both rounds, so the expected totals are offset by
        // before.
        const std::size_t before = service.requestsFor(kModule, kList).size();
        const auto list = makeList();
        ASSERT_TRUE(waitForFirstPage(list, before + 1));
        // The next request, for page 2, gets the bad reply.
        service.reply(kModule, kList, reply);
        scrollToTheEnd(list);
        ASSERT_TRUE(waitForPage(list, before + 2));
        EXPECT_EQ(titlesShown(list).size(), 6u) << "the rows stay";
        // A failed page leaves page 2 to ask for again. The next scroll then fetches 2 activities
        // from 7, and the rows grow to 8.
        EXPECT_EQ(list->list().pageToRequest(), 2);

        // Paging keeps working: the next rest at the end asks again.
        service.reply(kModule, kList, ActivityCentreReplies::activityList({.maxPage = 3, .activities = ActivityCentreReplies::activities(2, 7)}));
        scrollToTheEnd(list);
        ASSERT_TRUE(waitForPage(list, before + 3));
        EXPECT_EQ(titlesShown(list).size(), 8u);
        // Taking the list off screen keeps the next round's scrolling on its own list.
        list->removeFromSuperview();
    }
}

TEST_F(TakePartTableViewTest, TwoTimeOutsSendAgainAndTheThirdGivesUpWithTheFlagDown)
{
    service.reply(kModule, kList, ActivityCentreReplies::activityList({.maxPage = 3, .activities = ActivityCentreReplies::activities(6)}));
    const auto list = makeList();
    ASSERT_TRUE(waitForFirstPage(list));
    // Three held replies, each an empty page under maxPage 3, one for each attempt at page 2.
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    for (int attempt = 0; attempt < 3; ++attempt)
        holds.push_back(service.replyHeld(kModule, kList, ActivityCentreReplies::activityList({.maxPage = 3})));
    scrollToTheEnd(list);
    // Each round waits for the next send of page 2 (requests 2, 3 and 4 after the first page),
    // then lets its time-out fire. The third time-out gives up instead of sending a fifth request.
    for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitForRequests(kModule, kList, 1 + attempt));
        EXPECT_EQ(service.paramsFor(kModule, kList).back()["PageNum"].description(), "2") << "the same page again";
        EXPECT_TRUE(list->isRequesting());
        env.fastForwardBy(kTimeOutSeconds);
        env.runUntilIdle();
    }
    EXPECT_EQ(service.requestsFor(kModule, kList).size(), 4u);
    EXPECT_FALSE(list->isRequesting()) << "given up";
    EXPECT_TRUE(list->footer()->isHidden());

    // Of the late replies only that of the request sent last counts; paging
    // goes on from there.
    for (const auto& hold : holds)
        hold->release();
    // The last request's empty page 2 still counts, moving the page to request to 3 without adding
    // rows.
    ASSERT_TRUE(env.runUntil([&] { return list->list().pageToRequest() == 3; }));
    env.runUntilIdle();
    EXPECT_EQ(titlesShown(list).size(), 6u) << "that page held no activity";
    service.reply(kModule, kList, ActivityCentreReplies::activityList({.maxPage = 3, .activities = ActivityCentreReplies::activities(2, 7)}));
    scrollToTheEnd(list);
    // Page 3 then goes out as the fifth request and adds 2 rows, 8 in all.
    ASSERT_TRUE(waitForPage(list, 5));
    EXPECT_EQ(service.paramsFor(kModule, kList).back()["PageNum"], kit::Value("3"));
    EXPECT_EQ(titlesShown(list).size(), 8u);
}

// Another list of the screen that gave up and showed the network alert.
struct AlertingList : kit::AlertViewDelegate {
    // The tap clears the shared network alert state, which the round checks after tapping.
    void alertViewClickedButtonAtIndex(kit::AlertView&, int) override { NetPrompt::resetNetAlertNil(); }
};

TEST_F(TakePartTableViewTest, AListThatGaveUpInSilenceAsksAgainAtTheNetworkAlertAnotherListShows)
{
    enum class Alert { ShownBefore, ShownAfter };
    // Both orders are run: the other list's alert is already up when this list gives up, or the
    // alert comes only after a silent give-up. Either way, its button makes this list ask again.
    for (const Alert alert : {Alert::ShownBefore, Alert::ShownAfter}) {
        SCOPED_TRACE(alert == Alert::ShownBefore ? "the alert came before the give-up" : "the alert came after");
        service.reply(kModule, kList, ActivityCentreReplies::activityList({.maxPage = 3, .activities = ActivityCentreReplies::activities(6)}));
        const std::size_t before = service.requestsFor(kModule, kList).size();
        const auto list = makeList();
        ASSERT_TRUE(waitForFirstPage(list, before + 1));
        const auto other = std::make_shared<AlertingList>();
        if (alert == Alert::ShownBefore)
            NetPrompt::showUnlessShowing(other, NetPrompt::kScreenRequestTag);

        // Held empty replies for page 1 and its two resends, so all three time out.
        std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
        for (int attempt = 0; attempt < 3; ++attempt)
            holds.push_back(service.replyHeld(kModule, kList, ActivityCentreReplies::activityList({.maxPage = 3})));
        // Counted from before, the requests are: 1 for the first page, 2 to 4 for the timed-out
        // sends of this reload, and 5 for the send the alert's button brings.
        feed->loadFromFirstPage();
        for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
            ASSERT_TRUE(waitForRequests(kModule, kList, before + 1 + attempt));
            env.fastForwardBy(kTimeOutSeconds);
            env.runUntilIdle();
        }
        EXPECT_FALSE(list->isRequesting()) << "given up";
        EXPECT_EQ(titlesShown(list).size(), 6u) << "the rows stay";
        if (alert == Alert::ShownAfter) {
            EXPECT_FALSE(NetPrompt::isInit()) << "the list gives up without a word";
            NetPrompt::showUnlessShowing(other, NetPrompt::kScreenRequestTag);
        }

        service.reply(kModule, kList, ActivityCentreReplies::activityList({.maxPage = 3, .activities = ActivityCentreReplies::activities(2, 20)}));
        // The queued reply, 2 activities from 20, answers the send made at the tap.
        ASSERT_TRUE(tapAlertButton(NetPrompt::kButtonTitle));
        ASSERT_TRUE(waitForPage(list, before + 5));
        EXPECT_EQ(service.paramsFor(kModule, kList).back()["PageNum"], kit::Value("1"));
        EXPECT_EQ(titlesShown(list).size(), 2u) << "page 1 came again";
        EXPECT_FALSE(NetPrompt::isInit());
        // The late replies to the given-up sends are let go before the list is taken off screen.
        for (const auto& hold : holds)
            hold->release();
        env.runUntilIdle();
        list->removeFromSuperview();
    }
}

TEST_F(TakePartTableViewTest, TwoTimeOutsThenAReplyApplyTheReply)
{
    // The held reply is queued first, for the first send; the plain reply is for the send after
    // the time-out.
    const auto hold = service.replyHeld(kModule, kList, ActivityCentreReplies::activityList({.activities = ActivityCentreReplies::activities(3)}));
    service.reply(kModule, kList, ActivityCentreReplies::activityList({.activities = ActivityCentreReplies::activities(3)}));
    const auto list = makeList();
    ASSERT_TRUE(waitForRequests(kModule, kList, 1));
    env.fastForwardBy(kTimeOutSeconds);
    ASSERT_TRUE(waitForRequests(kModule, kList, 2));
    // After one time-out, the resend's reply brings the 3 rows.
    ASSERT_TRUE(env.runUntil([&] { return list->list().shownRows().size() == 3; }));
    hold->release();
    // The held first reply then arrives late and must add nothing.
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(titlesShown(list).size(), 3u) << "the late first reply adds nothing";
}

TEST_F(TakePartTableViewTest, ATapOnARowIsReportedAndTheRowDeselected)
{
    service.reply(kModule, kList, ActivityCentreReplies::activityList({.activities = ActivityCentreReplies::activities(3)}));
    const auto list = makeList();
    std::vector<int> chosen;
    // The callback gets the row index, here 1 for the second row tapped.
    list->setOnChooseRow([&chosen](int row) { chosen.push_back(row); });
    ASSERT_TRUE(waitForFirstPage(list));
    touch.tap(list->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(1, 0)));
    touch.wait(1);
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(navigation->topViewController(), root) << "the list opens nothing itself";
    EXPECT_FALSE(list->indexPathForSelectedRow()) << "the row is deselected";
}

}
