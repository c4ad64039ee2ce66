/*
 * Screen tests for the activity centre, run through a scripted web service, a touch simulator and
 * a run-loop clock. The base fixture signs in, marks the daily page's disclaimer as seen, and
 * answers every daily list request with three activities. Derived fixtures add to this. One also
 * marks the other two disclaimers as seen. Another presents the centre in a navigation of its own
 * with every list scripted. A third serves a red picture for every address so drawn pixels can be
 * checked. Tests cover the launcher, page layout, disclaimers, when each list asks again, pushes,
 * leaving mid-request, opening details and the composer.
 */
#include "ActivityCentre/ActivityCenterViewController.h"
#include "ActivityCentre/CommentCell2.h"
#include "ActivityCentre/GuessViewController.h"
#include "ActivityCentre/ScratchViewController.h"
#include "ActivityCentre/ShakeViewController.h"
#include "ActivityCentre/ShareCell.h"
#include "ActivityCentre/ShareTableView.h"
#include "ActivityCentre/TakePartCell.h"
#include "ActivityCentre/TakePartDetailCell.h"
#include "ActivityCentre/TakePartDetailViewController.h"
#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Community/CommentViewController.h"
#include "Community/ShowPostsDetailViewController.h"
#include "Device/Device.h"
#include "Foundation/NotificationCenter.h"
#include "Graphics/Image.h"
#include "Presentation/LoadingView.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/SDWebCacheCategory.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/ActivityCentreReplies.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The module and method names that the scripted service matches requests and replies on.
constexpr const char* kModule = "ActivityUI";
constexpr const char* kList = "GetActList";
// One line of the disclaimer text; if a label showing it is found, the disclaimer is up.
constexpr const char* kDisclaimerLine = "2.活动涉及到的奖品与苹果公司无关;";

// A depth-first search of the view tree that checks each view before its subviews and returns the
// first button with this tag. A null view or no match gives null.
std::shared_ptr<kit::Button> buttonTagged(const std::shared_ptr<kit::View>& view, int tag)
{
    if (!view)
        return nullptr;
    if (const auto button = std::dynamic_pointer_cast<kit::Button>(view); button && button->tag() == tag)
        return button;
    for (const auto& subview : view->subviews()) {
        if (auto found = buttonTagged(subview, tag))
            return found;
    }
    return nullptr;
}

// The activity centre as the second tab shows it: its disclaimer for the tab
// already seen, the daily list answered from the scripted service.
class ActivityCentreScreenTest : public ScreenTest {
protected:
    // Setting the daily disclaimer flag to 1 keeps it from covering the page when the centre first
    // shows. replyAlways answers every list request, so tests that show several centres need no
    // more scripting.
    ActivityCentreScreenTest()
    {
        signIn();
        settings.setActiveCenterDutyShow(kit::Value(1));
        service.replyAlways(kModule, kList, ActivityCentreReplies::activityList({.activities = ActivityCentreReplies::activities(3)}));
    }
    ~ActivityCentreScreenTest() override { service.releaseAll(); }

    // Tests act only after this returns, by which time the first list request has gone out and all
    // three scripted rows are showing.
    std::shared_ptr<ActivityCenterViewController> open()
    {
        auto centre = ActivityCenterViewController::create();
        navigation = show(centre);
        EXPECT_TRUE(waitForRequests(kModule, kList));
        env.runUntil([&] { return centre->takePartTableView()->list().shownRows().size() == 3; });
        return centre;
    }

    // Advancing the touch clock and draining the loop lets the page move finish, along with any
    // disclaimer or request the choice starts, before the test checks.
    void chooseTab(const char* title)
    {
        touch.tap(buttonShowing(title));
        touch.wait(1);
        env.runUntilIdle();
    }

    static bool disclaimerShowing() { return labelShowing(kDisclaimerLine) != nullptr; }

    // It waits one second before tapping OK and one second after.
    void closeDisclaimer()
    {
        touch.wait(1);
        touch.tap(buttonShowing(ActivityCenterViewController::kDisclaimerOk));
        touch.wait(1);
    }

    std::shared_ptr<kit::ViewController> topScreen() const { return navigation->topViewController(); }

    // The shared user defaults the centre reads its disclaimer and launcher flags from; the tests
    // set them directly.
    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    std::shared_ptr<kit::NavigationController> navigation;
};

TEST_F(ActivityCentreScreenTest, TheLauncherShowsOnlyWhenTheTaskHallAskedForIt)
{
    struct Row {
        const char* what;
        kit::Value stored;
        bool launcher;
    };
    // The launcher shows only for 1, stored as an integer or as the string "1". Absent, 0 and 2
    // all hide it.
    const std::vector<Row> rows = {
        {"absent", kit::Value(), false},
        {"0", kit::Value(0), false},
        {"2", kit::Value(2), false},
        {"1", kit::Value(1), true},
        {"\"1\"", kit::Value("1"), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        settings.setIsNeedActivityView(row.stored);
        const auto centre = ActivityCenterViewController::create();
        show(centre);
        EXPECT_EQ(centre->launcher() != nullptr, row.launcher);
        EXPECT_EQ(labelShowing("摇一摇抽奖") != nullptr, row.launcher);
        EXPECT_EQ(labelShowing("邀请奖励") != nullptr, row.launcher);
        // With the launcher, the daily table starts 56 points down; without it, it starts at the
        // top of its page.
        EXPECT_DOUBLE_EQ(centre->takePartTableView()->frame().minY(), row.launcher ? 56 : 0)
            << "the daily list starts under the launcher, or at the top of its page";
    }
    // Each row shows a new centre, and each centre asks for the list once, so five rows mean five
    // requests.
    EXPECT_TRUE(waitForRequests(kModule, kList, rows.size()));
}

TEST_F(ActivityCentreScreenTest, PagesStandSideBySideAtTheScreensWidth)
{
    // The height scales with the width from 568 at 320; at 375 it is 568 * 375 / 320 = 665.625.
    for (const double width : {320.0, 375.0, 414.0}) {
        SCOPED_TRACE(width);
        kit::Device device = kit::Device::iPhone5();
        device.setScreenSize(width, 568 * width / 320);
        kit::Device::setCurrent(device);
        kit::Screen::main().configureForDevice(device);
        const auto centre = ActivityCenterViewController::create();
        show(centre);
        const std::vector<std::shared_ptr<kit::View>> pages{centre->takePartView(), centre->showPostsTableView(),
                                                            centre->shareTableView()};
        for (std::size_t index = 0; index < pages.size(); ++index) {
            // Pages sit side by side: at width 375 they start at 0, 375 and 750.
            EXPECT_DOUBLE_EQ(pages[index]->frame().minX(), width * double(index)) << "page " << index;
            EXPECT_DOUBLE_EQ(pages[index]->frame().width(), width) << "page " << index;
        }
        // The scroll content holds all three pages, so at width 375 it is 1125 wide.
        EXPECT_DOUBLE_EQ(centre->scrollView()->scrollView()->contentSize().width, 3 * width);
        EXPECT_DOUBLE_EQ(centre->takePartTableView()->frame().width(), width);
    }
    // One centre is shown for each of the three widths, so the list is asked for three times.
    EXPECT_TRUE(waitForRequests(kModule, kList, 3));
}

TEST_F(ActivityCentreScreenTest, TheLauncherOpensTheThreeGames)
{
    settings.setIsNeedActivityView(kit::Value(1));
    const auto centre = open();
    struct Row {
        ActivityCenterViewController::Launcher button;
        const char* infoMethod;
        std::function<bool(const std::shared_ptr<kit::ViewController>&)> opened;
    };
    const std::vector<Row> rows = {
        {ActivityCenterViewController::Launcher::ShakeDraw, "GetYaoInfo",
         [](const auto& screen) { return std::dynamic_pointer_cast<ShakeViewController>(screen) != nullptr; }},
        {ActivityCenterViewController::Launcher::NumberGuess, "GetGuessGoldInfo",
         [](const auto& screen) { return std::dynamic_pointer_cast<GuessViewController>(screen) != nullptr; }},
        {ActivityCenterViewController::Launcher::ScratchCard, "GetScratchInfo",
         [](const auto& screen) { return std::dynamic_pointer_cast<ScratchViewController>(screen) != nullptr; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.infoMethod);
        // The launcher's buttons carry the Launcher enum value as their tag, which is how
        // buttonTagged finds each one.
        touch.tap(buttonTagged(centre->launcher(), static_cast<int>(row.button)));
        touch.wait(1);
        EXPECT_TRUE(row.opened(topScreen()));
        EXPECT_TRUE(waitForRequests(kModule, row.infoMethod));
        // Going back to the centre before the next row means each game is opened from the centre
        // itself.
        navigation->popViewControllerAnimated(false);
        touch.wait(1);
        EXPECT_EQ(topScreen(), centre);
    }
}

TEST_F(ActivityCentreScreenTest, TheDisclaimerShowsOnceForTheTabAndOnceForEachLaterPage)
{
    // Clearing the flag the fixture set makes the daily page's disclaimer due again.
    settings.setActiveCenterDutyShow(kit::Value());
    auto centre = open();
    touch.wait(1);
    EXPECT_TRUE(disclaimerShowing()) << "the tab's first appearance";
    // The flag is stored as 1 while the disclaimer is still showing, before it is closed.
    EXPECT_EQ(settings.getActiveCenterDutyShow(), kit::Value(1));
    closeDisclaimer();
    EXPECT_FALSE(disclaimerShowing());

    chooseTab(ActivityCenterViewController::kShowOffTab);
    EXPECT_TRUE(disclaimerShowing()) << "the board's first choice";
    EXPECT_EQ(settings.getShaiDanCenterDutyShow(), kit::Value(1));
    closeDisclaimer();

    chooseTab(ActivityCenterViewController::kShareTab);
    EXPECT_TRUE(disclaimerShowing()) << "share-to-earn's first choice";
    EXPECT_EQ(settings.getShareCenterDutyShow(), kit::Value(1));
    closeDisclaimer();

    chooseTab(ActivityCenterViewController::kShowOffTab);
    chooseTab(ActivityCenterViewController::kShareTab);
    // All three flags are now 1, so choosing the pages again shows no disclaimer.
    EXPECT_FALSE(disclaimerShowing()) << "each page shows it once";

    // Calling viewWillAppear directly stands in for coming back to the tab.
    centre->viewWillAppear(false);
    touch.wait(1);
    EXPECT_FALSE(disclaimerShowing()) << "entering the tab again";
}

TEST_F(ActivityCentreScreenTest, ChoosingTheDailyPageReloadsTheListOnlyWhenItHoldsNothing)
{
    const auto centre = open();
    chooseTab(ActivityCenterViewController::kShowOffTab);
    closeDisclaimer();
    chooseTab(ActivityCenterViewController::kDailyTab);
    // The first list came with three activities, so choosing the daily page sends no new request.
    EXPECT_EQ(service.requestsFor(kModule, kList).size(), 1u) << "the list holds activities";

    // The next list request gets an empty reply, and loadFromFirstPage sends that request at once.
    service.reply(kModule, kList, ActivityCentreReplies::activityList({}));
    centre->takePartFeed()->loadFromFirstPage();
    ASSERT_TRUE(waitForRequests(kModule, kList, 2));
    ASSERT_TRUE(env.runUntil([&] { return centre->takePartTableView()->list().shownRows().empty(); }));
    chooseTab(ActivityCenterViewController::kShowOffTab);
    chooseTab(ActivityCenterViewController::kDailyTab);
    EXPECT_TRUE(waitForRequests(kModule, kList, 3)) << "an empty list is asked for again";
    // The request made again starts from the first page, with PageNum sent as the string "1".
    EXPECT_EQ(service.paramsFor(kModule, kList).back()["PageNum"], kit::Value("1"));
}

TEST_F(ActivityCentreScreenTest, PushesOpenTheNumberGuessAndAnActivitysDetail)
{
    const auto centre = open();
    auto& notifications = kit::NotificationCenter::defaultCenter();

    // The lottery push needs no payload fields; an empty dictionary is enough to open the number
    // guess.
    notifications.post(AppNotifications::kPushLotteryNotification, nullptr, kit::Value::dictionary());
    touch.wait(1);
    EXPECT_TRUE(std::dynamic_pointer_cast<GuessViewController>(topScreen()));
    ASSERT_TRUE(waitForRequests(kModule, "GetGuessGoldInfo"));

    service.reply(kModule, "GetActDetail",
                  ActivityCentreReplies::activityDetail({.activityId = kit::Value(12), .content = "推送的活动"}));
    kit::Value payload = kit::Value::dictionary();
    // The id comes under "hd" as the integer 12.
    payload.set("hd", 12);
    notifications.post(AppNotifications::kPushHuoDongNotification, nullptr, payload);
    touch.wait(1);
    const auto detail = std::dynamic_pointer_cast<TakePartDetailViewController>(topScreen());
    ASSERT_TRUE(detail) << "on top of whatever shows";
    EXPECT_TRUE(detail->isPush());
    ASSERT_TRUE(waitForRequests(kModule, "GetActDetail"));
    // The request carries AtyId as the integer 12, PageNum as the string "1", and the signed-in
    // sid, all as JSON in PARAM.
    EXPECT_EQ(service.requestsFor(kModule, "GetActDetail").front().body,
              R"(PARAM={"AtyId":12,"PageNum":"1","sid":"5f1c0b6e2d9a4e87"})");
    ASSERT_TRUE(env.runUntil([&] { return detail->rows().hasDetail(); }));
    touch.wait(1);
    EXPECT_FALSE(detail->tableView()->isHidden());
    const auto first = std::dynamic_pointer_cast<TakePartDetailCell>(
        detail->tableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->contentLab()->text(), "推送的活动");
    EXPECT_TRUE(labelShowing("推送的活动"));
    // The detail is asked for only once, by the push handling, so the pushed detail screen sends
    // no request of its own.
    EXPECT_EQ(service.requestsFor(kModule, "GetActDetail").size(), 1u) << "the pushed screen sends nothing itself";
}

// Builds a GetShareReward reply with one share per id, with a comma before every share but the
// first. Each share has 3 praises, is not praised and has no pictures, so ids {1, 2} give two
// rows. maxPage fills MaxPage.
std::string sharePage(const std::vector<int>& ids, int maxPage = 1)
{
    std::string shares;
    for (const int id : ids) {
        shares += (shares.empty() ? "" : ",") + std::string(R"({"ShareId":)") + std::to_string(id) +
                  R"(,"Content":"分享 )" + std::to_string(id) +
                  R"(","PraiseNum":"3","Time":1394123400,"IsPra":0,"Pic":[],"ShareList":[]})";
    }
    return R"({"flag":1,"body":{"CurPage":1,"MaxPage":)" + std::to_string(maxPage) + R"(,"Shares":[)" + shares + "]}}";
}

// Builds a one-post GetShowOrderList reply, so the board shows a spacer row and the post: two
// rows. chances fills ShowNum. Gold1 50 and Gold2 20 are the amounts the composer test expects.
std::string boardPage(int postId, int chances = 0)
{
    return R"({"flag":1,"body":{"Uid":"0","MaxPage":1,"CurNum":1,"ShowNum":)" + std::to_string(chances) +
           R"(,"Gold1":50,"Gold2":20,"Shines":[{"ShId":)" + std::to_string(postId) +
           R"(,"UserId":7,"Content":"晒单","Status":3,"Gold":20,"Time":1700000000,"Pic":[]}]}})";
}

// The animation view of the shared loading view is non-null exactly when this test support treats
// the animation as showing.
bool loading()
{
    return LoadingView::showLoadingView().animationView() != nullptr;
}

TEST_F(ActivityCentreScreenTest, LeftWithItsListsRequestsHeldItShowsNothingAndAsksAgainWhenBack)
{
    // replyHeld keeps each reply back until its hold is released, so these requests stay under
    // way.
    const auto firstShares = service.replyHeld(kModule, "GetShareReward", sharePage({1, 2}));
    const auto firstPosts = service.replyHeld(kModule, "GetShowOrderList", boardPage(5));
    const auto centre = open();
    ASSERT_TRUE(waitForRequests(kModule, "GetShareReward"));
    EXPECT_TRUE(loading()) << "the empty share list waits with the animation";
    const auto reload = service.replyHeld(kModule, kList, ActivityCentreReplies::activityList({.activities = ActivityCentreReplies::activities(2, 40)}));
    centre->takePartFeed()->loadFromFirstPage();
    ASSERT_TRUE(waitForRequests(kModule, kList, 2));

    // Another screen comes over the activity centre while both replies are held.
    navigation->pushViewController(kit::ViewController::create(), false);
    touch.wait(1);
    EXPECT_FALSE(loading()) << "the screen's animation stops as it leaves";
    firstShares->release();
    firstPosts->release();
    reload->release();
    // Three ten-unit jumps of the clock give any timeout or retry a chance to fire; the checks
    // after show that none acted.
    for (int timeOut = 0; timeOut < 3; ++timeOut)
        env.fastForwardBy(10);
    touch.wait(1);
    EXPECT_FALSE(loading());
    EXPECT_FALSE(kit::AlertView::visibleAlert()) << "no network alert for a screen that left";
    EXPECT_EQ(service.requestsFor(kModule, "GetShareReward").size(), 1u) << "no resend after the leave";
    EXPECT_EQ(centre->shareTableView()->list().rowCount(), 0);
    EXPECT_EQ(centre->showPostsTableView()->board().rowCount(), 1) << "the board shows its spacer only";
    // The reload's reply came after the leave and was not taken, so the three rows from the first
    // page remain.
    EXPECT_EQ(centre->takePartTableView()->list().shownRows().size(), 3u) << "the daily rows are kept";

    // Back on the screen, each list asks again what the leave cut off.
    service.reply(kModule, "GetShareReward", sharePage({1, 2}));
    // The board now answers with post 6, so its second row shows which reply was taken.
    service.reply(kModule, "GetShowOrderList", boardPage(6));
    service.reply(kModule, kList, ActivityCentreReplies::activityList({.activities = ActivityCentreReplies::activities(5)}));
    navigation->popViewControllerAnimated(false);
    touch.wait(1);
    ASSERT_TRUE(waitForRequests(kModule, "GetShareReward", 2));
    ASSERT_TRUE(waitForRequests(kModule, kList, 3));
    EXPECT_EQ(service.paramsFor(kModule, kList).back()["PageNum"], kit::Value("1"));
    ASSERT_TRUE(env.runUntil([&] { return centre->shareTableView()->list().rowCount() == 2; }));
    ASSERT_TRUE(env.runUntil([&] { return centre->takePartTableView()->list().shownRows().size() == 5; }));
    ASSERT_TRUE(waitForRequests(kModule, "GetShowOrderList", 2));
    ASSERT_TRUE(env.runUntil([&] { return centre->showPostsTableView()->board().rowCount() == 2; }));
    // Row 1, after the spacer, holds the post from the reply that came after the return.
    EXPECT_EQ(centre->showPostsTableView()->board().postAt(1)->user_showPostsId(), 6);
    EXPECT_FALSE(centre->shareTableView()->isRequesting());
    EXPECT_FALSE(centre->takePartTableView()->isRequesting());
    EXPECT_FALSE(loading());
}

TEST_F(ActivityCentreScreenTest, APraiseAnsweredAfterTheScreenLeftShowsNoAlert)
{
    service.replyAlways(kModule, "GetShareReward", sharePage({1, 2}));
    service.reply(kModule, "GetShowOrderList", boardPage(5));
    const auto centre = open();
    chooseTab(ActivityCenterViewController::kShareTab);
    closeDisclaimer();
    const auto list = centre->shareTableView();
    ASSERT_TRUE(env.runUntil([&] { return list->list().rowCount() == 2; }));
    // Every list must hold its page before the praise is tapped.
    ASSERT_TRUE(env.runUntil([&] { return centre->showPostsTableView()->board().rowCount() == 2; }))
        << "every list has its page before the praise, so that no other list's end stops its animation";
    env.runUntilIdle();
    // The praise reply is held, so the loading animation is still running when another screen
    // covers the centre.
    const auto praised = service.replyHeld(kModule, "PutShareRewardUp", R"({"flag":1,"body":{"Status":0,"Gold":5}})");
    touch.tap(list->visibleCell(0)->praiseBtn());
    ASSERT_TRUE(waitForRequests(kModule, "PutShareRewardUp"));
    EXPECT_TRUE(loading());

    navigation->pushViewController(kit::ViewController::create(), false);
    touch.wait(1);
    EXPECT_FALSE(loading());
    praised->release();
    // This waits until the service has delivered the praise reply, after the centre was covered.
    ASSERT_TRUE(env.runUntil([&] { return service.pendingReplies(kModule, "PutShareRewardUp") == 0; }));
    touch.wait(1);
    EXPECT_FALSE(kit::AlertView::visibleAlert()) << "no praise reward alert over the screen that came";
    EXPECT_FALSE(loading());
}


// The three lists of the screen, each with the method of its pages, the tab
// that chooses its page and whether it shows rows.
struct CentreList {
    const char* method;
    const char* tab;
    // Each showsRows is true at the counts the scripted replies give: two shares, a spacer plus
    // one post, and three activities.
    std::function<bool(const ActivityCenterViewController&)> showsRows;
};

// The daily list comes last, and the order is the same every time it is called.
std::vector<CentreList> centreLists()
{
    return {
        {"GetShareReward", ActivityCenterViewController::kShareTab,
         [](const auto& centre) { return centre.shareTableView()->list().rowCount() == 2; }},
        {"GetShowOrderList", ActivityCenterViewController::kShowOffTab,
         [](const auto& centre) { return centre.showPostsTableView()->board().rowCount() == 2; }},
        {kList, ActivityCenterViewController::kDailyTab,
         [](const auto& centre) { return centre.takePartTableView()->list().shownRows().size() == 3; }},
    };
}

// Marking the board and share disclaimers as seen keeps the page choices in these tests free of
// any disclaimer.
class ActivityCentreChoiceTest : public ActivityCentreScreenTest {
protected:
    ActivityCentreChoiceTest()
    {
        settings.setShaiDanCenterDutyShow(kit::Value(1));
        settings.setShareCenterDutyShow(kit::Value(1));
    }

    // Shows the centre and waits for the first page request of each list.
    std::shared_ptr<ActivityCenterViewController> openAsking()
    {
        auto centre = ActivityCenterViewController::create();
        navigation = show(centre);
        for (const CentreList& list : centreLists())
            EXPECT_TRUE(waitForRequests(kModule, list.method)) << list.method;
        return centre;
    }

    // Chooses each page in turn, the daily page last, so each choice moves.
    void chooseEveryPage()
    {
        for (const CentreList& list : centreLists())
            chooseTab(list.tab);
    }

    // It also requires that every list's latest request asked for page 1. Using intValue lets both
    // 1 and "1" pass.
    void expectAskedTimes(std::size_t times) const
    {
        for (const CentreList& list : centreLists()) {
            EXPECT_EQ(service.requestsFor(kModule, list.method).size(), times) << list.method;
            EXPECT_EQ(service.paramsFor(kModule, list.method).back()["PageNum"].intValue(), 1) << list.method;
        }
    }

    // Runs the loop until all three lists show rows, returning whatever runUntil returns.
    bool everyListShowsRows(const ActivityCenterViewController& centre)
    {
        return env.runUntil([&] {
            for (const CentreList& list : centreLists()) {
                if (!list.showsRows(centre))
                    return false;
            }
            return true;
        });
    }
};

TEST_F(ActivityCentreChoiceTest, APageChosenWhileItsFirstPageIsUnderWayIsNotAskedAgain)
{
    // All three first replies are held, so each page is chosen while its first request is still
    // under way.
    const std::vector<std::shared_ptr<ScriptedServer::Hold>> held = {
        service.replyHeld(kModule, "GetShareReward", sharePage({1, 2})),
        service.replyHeld(kModule, "GetShowOrderList", boardPage(5)),
        service.replyHeld(kModule, kList, ActivityCentreReplies::activityList({.activities = ActivityCentreReplies::activities(3)})),
    };
    const auto centre = openAsking();

    chooseEveryPage();
    expectAskedTimes(1);

    for (const auto& hold : held)
        hold->release();
    // Each list must show rows after its held reply is released.
    ASSERT_TRUE(everyListShowsRows(*centre)) << "each first reply is taken, none dropped as stale";
    chooseEveryPage();
    expectAskedTimes(1);
}

TEST_F(ActivityCentreChoiceTest, APageLeftEmptyByARefusalIsAskedAgainWhenChosen)
{
    // flag 0 is a refusal, which leaves every list empty.
    const std::string refusal = R"({"flag":0,"msg":"稍后再试"})";
    for (const CentreList& list : centreLists())
        service.reply(kModule, list.method, refusal);
    const auto centre = openAsking();
    // Waiting until every list has stopped requesting ensures each refusal has been taken before
    // pages are chosen.
    ASSERT_TRUE(env.runUntil([&] {
        return !centre->shareTableView()->list().isRequesting() && !centre->showPostsTableView()->board().isRequesting() &&
               !centre->takePartTableView()->list().isRequesting();
    }));

    // Only the share and board lists get new replies; the daily list falls back to the fixture's
    // reply of three activities.
    service.reply(kModule, "GetShareReward", sharePage({1, 2}));
    service.reply(kModule, "GetShowOrderList", boardPage(5));
    chooseEveryPage();
    for (const CentreList& list : centreLists())
        EXPECT_TRUE(waitForRequests(kModule, list.method, 2)) << list.method;
    expectAskedTimes(2);
    EXPECT_TRUE(everyListShowsRows(*centre));
}

// The activity centre in a navigation of its own, presented over the key
// window's navigation: the screens it opens belong on its own navigation.
class ActivityCentreOpeningTest : public ActivityCentreChoiceTest {
protected:
    ActivityCentreOpeningTest()
    {
        // Two chances in the board's reply enable the join button that the composer test taps.
        service.replyAlways(kModule, "GetShowOrderList", boardPage(5, 2));
        service.replyAlways(kModule, "GetShareReward", sharePage({1, 2}));
        service.replyAlways(kModule, "GetActDetail", ActivityCentreReplies::activityDetail({}));
    }

    // navigation is set to the key window's root and own to the centre's navigation, so the checks
    // can tell which one a screen went to.
    std::shared_ptr<ActivityCenterViewController> openPresented()
    {
        auto centre = ActivityCenterViewController::create();
        const auto shown = showInOwnNavigation(centre);
        navigation = shown.windowRoot;
        own = shown.own;
        EXPECT_TRUE(everyListShowsRows(*centre));
        touch.wait(1);
        return centre;
    }

    std::shared_ptr<kit::NavigationController> own;
};

TEST_F(ActivityCentreOpeningTest, ATappedActivityOrPostOpensItsDetailOnTheCentresOwnNavigation)
{
    using Centre = ActivityCenterViewController;
    struct Row {
        const char* what;
        const char* tab;
        std::function<std::shared_ptr<kit::TableView>(const Centre&)> list;
        std::function<bool(const std::shared_ptr<kit::ViewController>&)> opened;
        const char* method;
        const char* idKey;
        kit::Value id;
    };
    const std::vector<Row> rows = {
        {"a daily activity", Centre::kDailyTab, [](const Centre& centre) { return centre.takePartTableView(); },
         [](const auto& top) {
             const auto detail = std::dynamic_pointer_cast<TakePartDetailViewController>(top);
             return detail && detail->takePartId() == kit::Value("2");
         },
         "GetActDetail", "AtyId", kit::Value("2")},
        {"a post", Centre::kShowOffTab, [](const Centre& centre) { return centre.showPostsTableView(); },
         [](const auto& top) { return std::dynamic_pointer_cast<ShowPostsDetailViewController>(top) != nullptr; },
         "GetShowOrderDetail", "Shid", kit::Value("5")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto centre = openPresented();
        chooseTab(row.tab);
        window->layoutIfNeeded();
        // Row 1 is tapped in both lists: on the board, row 0 is the spacer, so row 1 is the post.
        // In the daily list, row 1 is the activity expected to have id "2".
        touch.tap(row.list(*centre)->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(1, 0)));
        touch.wait(1);
        EXPECT_TRUE(row.opened(own->topViewController()));
        EXPECT_EQ(navigation->viewControllers().size(), 1u) << "nothing goes on the key window's navigation";
        ASSERT_TRUE(waitForRequests(kModule, row.method));
        EXPECT_EQ(lastParams(kModule, row.method)[row.idKey], row.id);
        // Dismissing the centre's navigation clears the way for the next row, which presents a
        // fresh centre.
        own->dismissViewController(false);
        touch.wait(1);
    }
}

TEST_F(ActivityCentreOpeningTest, TheJoinButtonPresentsTheComposerWhosePostGoesOnTopOfTheOwnList)
{
    settings.setUserId(kit::Value("1042"));
    settings.setShowPostsType(kit::Value(1042));
    const auto centre = openPresented();
    chooseTab(ActivityCenterViewController::kShowOffTab);
    const auto board = centre->showPostsTableView();
    ASSERT_TRUE(board->showPostsHeadView()->joinShowPostsBtn()->isEnabled()) << "the page gave chances";
    touch.tap(board->showPostsHeadView()->joinShowPostsBtn());
    touch.wait(1);
    const auto composer = std::dynamic_pointer_cast<CommentViewController>(own->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(navigation->presentedViewController(), own) << "over the centre's own navigation";
    // The composer is of type 2, and its two gold amounts are Gold1 and Gold2 from the board
    // reply.
    EXPECT_EQ(composer->commentType(), 2);
    EXPECT_EQ(composer->showGoldOne(), 50);
    EXPECT_EQ(composer->showGoldTwo(), 20);

    composer->dismissViewController(true);
    touch.wait(1);
    kit::Value post = kit::Value::dictionary();
    post.set("ShId", 77);
    post.set("Status", 1);
    post.set("Content", "刚晒的");
    ASSERT_TRUE(composer->delegate());
    // Calling the delegate directly with a new post grows the board from two rows to three. Post
    // 77 sits at row 1 right after the spacer, and no new list request is sent.
    composer->delegate()->reloadView(post);
    touch.wait(2);
    ASSERT_EQ(board->board().rowCount(), 3);
    EXPECT_EQ(board->board().postAt(1)->user_showPostsId(), 77);
    EXPECT_EQ(service.requestsFor(kModule, "GetShowOrderList").size(), 1u) << "no request for the new post";
}
}

namespace {

const kit::Color kPictureRed = kit::Color::rgb(220, 40, 40);

// The activity centre drawn: every picture address answers a
// red picture.
class ActivityCentreRenderTest : public ActivityCentreScreenTest {
protected:
    ActivityCentreRenderTest()
    {
        // Every address fetches the same 120 by 80 red PNG, so any picture that is drawn shows
        // red.
        SDWebCacheCategory::setFetcher([](const std::string&) -> std::optional<kit::Bytes> {
            return kit::Image::withColor(kPictureRed)->scaledTo({120, 80})->pngData();
        });
    }
    // Resetting the fetcher keeps later tests from getting the red picture.
    ~ActivityCentreRenderTest() override { SDWebCacheCategory::setFetcher({}); }

    // Converts the point to screen points, then doubles it to read a rendered picture at two
    // pixels per point; screen point (40, 110) reads pixel (80, 220).
    kit::Color pixelOf(const kit::Image& picture, const kit::View& view, kit::Point inView) const
    {
        const kit::Point point = view.convertPointToScreen(inView);
        return picture.pixelAt(int(point.x * 2), int(point.y * 2));
    }
};

TEST_F(ActivityCentreRenderTest, TheDailyPageShowsTheLauncherOverTheActivitiesAndADetailItsPictures)
{
    settings.setIsNeedActivityView(kit::Value(1));
    const auto centre = open();
    touch.wait(2);
    const auto row = std::dynamic_pointer_cast<TakePartCell>(
        centre->takePartTableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(0, 0)));
    ASSERT_TRUE(row);
    // The picture arrives; its fade in runs on the clock.
    ASSERT_TRUE(env.runUntil([&] { return row->logoImgView()->image() != nullptr; }));
    touch.wait(1);
    // The fade must have finished before rendering, or the sampled pixel could be part-way to red.
    ASSERT_FALSE(row->logoImgView()->fadingImage());
    ASSERT_TRUE(renderToPNG(temporary / "activity-centre.png"));
    const auto page = kit::Image::fromFile(temporary / "activity-centre.png");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(pixelOf(*page, *row->logoImgView(), {38, 30}), kPictureRed);
    EXPECT_TRUE(labelShowing("活动 1"));
    EXPECT_TRUE(labelShowing("刮刮乐"));
    // 64 + 40 + 56 = 160 points: the first row starts at least that far down, under the tabs and
    // the launcher.
    EXPECT_GE(row->convertPointToScreen({0, 0}).y, 64 + 40 + 56) << "the rows start under the tabs and the launcher";

    service.reply(kModule, "GetActDetail",
                  ActivityCentreReplies::activityDetail(
                      {.content = "每天来晒一晒你的金豆，评论就有机会得奖励！",
                       .pictures = {{.width = kit::Value(600), .height = kit::Value(400)}},
                       .comments = {{.id = 1, .content = "已经参加啦", .userName = "阿花",
                                     .pictures = {{.width = kit::Value(0), .height = kit::Value(0)}}}}}));
    touch.tap(row);
    touch.wait(1);
    const auto detail = std::dynamic_pointer_cast<TakePartDetailViewController>(topScreen());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(env.runUntil([&] { return detail->rows().hasDetail(); }));
    touch.wait(2);
    const auto first = std::dynamic_pointer_cast<TakePartDetailCell>(
        detail->tableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(0, 0)));
    const auto comment = std::dynamic_pointer_cast<CommentCell2>(
        detail->tableView()->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(1, 0)));
    ASSERT_TRUE(first && comment);
    ASSERT_TRUE(renderToPNG(temporary / "activity-detail.png"));
    const auto shown = kit::Image::fromFile(temporary / "activity-detail.png");
    ASSERT_NE(shown, nullptr);
    // (153, 102) lies inside the detail's first picture, which the reply gives as 600 by 400.
    EXPECT_EQ(pixelOf(*shown, *first->pictureView(0), {153, 102}), kPictureRed);
    // A picture without a size is drawn as a 262 by 262 square.
    EXPECT_EQ(comment->commentImg(0)->frame().size, (kit::Size{262, 262})) << "a picture without a size is a square";
    EXPECT_TRUE(labelShowing("阿花"));
}

}
