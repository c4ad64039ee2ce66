/*
 * Drives the task hall screen end to end in a simulated environment. A scripted service answers
 * the SpecalMission and GetApps1 requests of the QuenmoorUI module, and touch plus the hall driver
 * tap, scroll, reveal rows and wait. Assertions read the table, its headers and cells, the stored
 * settings and any alert. The fixture signs in and places the screen either as the window's root
 * or inside its own navigation. Replies must be registered before the request that takes them goes
 * out, which is why loadFirstPage queues both replies and only then loads. The tests cover
 * first-login loading, walls and featured cards, paging on scroll, dropped and timed-out replies,
 * opening and closing tasks, and which logins reload.
 */
#include "TaskHall/TaskViewController.h"

#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingView.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/TablePullToLoadingView.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/GarnishedCell.h"
#include "TaskHall/GarnishedDetailController.h"
#include "TaskHall/Guise.h"
#include "TaskHall/TBFootView.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskHallFeed.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHallDriver.h"
#include "UI/AlertView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/QuenmoorReplies.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

using kit::IndexPath;

// These are the module and method names the scripted service uses to match replies to requests.
constexpr const char* kModule = "QuenmoorUI";
constexpr const char* kSpecial = "SpecalMission";
constexpr const char* kApps = "GetApps1";
// Fast-forwarding by this much lets an unanswered request time out, as the timeout tests rely on.
constexpr double kRequestTimeoutSeconds = 10;
// Longer than the first opening's delay.
constexpr double kOpeningSettleSeconds = 0.1;
// Bean counts carried by every task and wall in a reply. No test checks their values.
constexpr int kBeansPerTask = 100;
constexpr int kBeansPerWall = 100;

IndexPath rowOf(int row, int section)
{
    return IndexPath::indexPathForRowInSection(row, section);
}

// An app task of a GetApps1 reply, named "应用<id>".
kit::Value appTask(int id, int missionState, std::vector<QuenmoorReplies::Step> steps = {},
               const std::string& description = "")
{
    // Every task gets the same info and bean count. Steps default to none, so such a task opens to
    // its install row alone.
    return QuenmoorReplies::appTask({.appId = id,
                                     .missionState = missionState,
                                     .steps = std::move(steps),
                                     .info = "说明",
                                     .giftBeanNum = kBeansPerTask,
                                     .description = description});
}

QuenmoorReplies::Step step(int number, int state, const std::string& info)
{
    return {.number = number, .state = state, .info = info, .info1 = ""};
}

std::string appsReply(const std::vector<kit::Value>& apps, int currentPage, int maxPage)
{
    return QuenmoorReplies::appsPage({.apps = apps, .currentPage = currentPage, .maxPage = maxPage});
}

// A SpecalMission reply with `walls` offer walls and the featured flags given.
std::string specialReply(int walls, kit::Value flags = kit::Value::dictionary())
{
    // The Mz and Hd flags are always present, and the caller's flags pick any featured cards.
    flags.set("Mz", 1);
    flags.set("Hd", 0);
    std::vector<std::string> names;
    for (int index = 0; index < walls; ++index) {
        names.push_back("墙" + std::to_string(index));
    }
    return QuenmoorReplies::specialMission(
        {.flags = flags, .walls = QuenmoorReplies::wallsNamed(names, kBeansPerWall)});
}

// Ids run from firstId to firstId + count - 1, all with the same mission state and no steps.
std::vector<kit::Value> tasks(int firstId, int count, int missionState)
{
    std::vector<kit::Value> result;
    for (int index = 0; index < count; ++index) {
        result.push_back(appTask(firstId + index, missionState));
    }
    return result;
}

// The task hall as the first tab shows it, signed in, its requests answered
// by the scripted service.
class TaskHallTest : public ScreenTest {
protected:
    explicit TaskHallTest(Placement placement = Placement::WindowRoot)
    {
        // Signing in comes before placing the screen, so the screen starts with a session.
        signIn();
        navigation = place(screen, placement);
    }

    static MyUserDefault& settings() { return MyUserDefault::standardUserDefaults(); }

    void login() { kit::NotificationCenter::defaultCenter().post(AppNotifications::kLoggedInNotification); }

    // The first login, answered with these replies.
    void loadFirstPage(const std::string& special, const std::string& apps)
    {
        service.reply(kModule, kSpecial, special);
        service.reply(kModule, kApps, apps);
        // loadFirstList fails the test if the first load does not complete.
        ASSERT_TRUE(hall.loadFirstList());
    }

    // Scrolls to the bottom with the page's reply held until the finger has
    // come to rest there, then lets the reply go. A page that came while the
    // finger still moved would lengthen the list under it, and the finger,
    // dragging on to the new bottom, would ask for the page after: the reply
    // reaches the hall after the scroll, as a person sees a page come once
    // they stopped. Passes once the `sentSoFar`th GetApps1 went out.
    [[nodiscard]] ::testing::AssertionResult scrollToTheBottomAnsweredWith(const std::string& apps,
                                                                           std::size_t sentSoFar)
    {
        // The reply is held until the GetApps1 count reaches sentSoFar and the scroll has ended,
        // and only then released.
        const auto hold = service.replyHeld(kModule, kApps, apps);
        hall.scrollToTheBottom();
        auto sent = waitForRequests(kModule, kApps, sentSoFar);
        hold->release();
        return sent;
    }

    TaskTableView& table() { return hall.table(); }

    std::string headerOf(int section)
    {
        // Row 0 is revealed first so the section's header view exists. An empty section is not
        // revealed, and a section with no TBFootView header reads "(none)".
        if (table().numberOfRowsInSection(section) > 0) {
            hall.reveal(rowOf(0, section));
        }
        const auto header = std::dynamic_pointer_cast<TBFootView>(table().headerViewForSection(section));
        return header ? header->titleLab()->text() : std::string("(none)");
    }

    std::shared_ptr<TaskViewController> screen = TaskViewController::create();
    std::shared_ptr<kit::NavigationController> navigation;
    TaskHallDriver hall{env, touch, screen};
};

TEST_F(TaskHallTest, SetUpShowsTheTopBarAndAsksForNothingBeforeTheFirstLogin)
{
    // The hall hides the navigation bar and shows its own top bar, whose last subview is the title
    // label.
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    const auto title = std::dynamic_pointer_cast<kit::Label>(screen->headToolBar()->subviews().back());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "任务大厅");
    // The table lies between the top bar (64) and the root tab bar (51).
    EXPECT_EQ(table().frame(), (kit::Rect{0, 64, 320, 568 - 64 - 51}));
    EXPECT_TRUE(screen->footer()->isHidden());

    // A full timeout passes with no login, so any request would already have gone out.
    env.fastForwardBy(kRequestTimeoutSeconds);

    EXPECT_EQ(service.requestCount(), 0u);
    EXPECT_FALSE(screen->isRequesting());
    EXPECT_EQ(screen->appAry().size(), 0u);
}

TEST_F(TaskHallTest, FirstLoginLoadsPageOneAndFilesTasksIntoSections)
{
    service.reply(kModule, kSpecial, specialReply(5));
    // Six tasks in mission states 1, 2, 0, 3, 4 and 1, with ids 1 to 6 in that order.
    service.reply(kModule, kApps,
                  appsReply({appTask(1, 1), appTask(2, 2), appTask(3, 0), appTask(4, 3), appTask(5, 4),
                             appTask(6, 1)},
                            1, 1));
    // The login starts the load, and the loading view animates until the replies are in.
    login();
    EXPECT_TRUE(screen->isRequesting());
    EXPECT_NE(LoadingView::showLoadingView().animationView(), nullptr);
    ASSERT_TRUE(hall.waitUntilLoaded());

    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);
    ASSERT_EQ(service.paramsFor(kModule, kSpecial).size(), 1u);
    EXPECT_EQ(service.paramsFor(kModule, kSpecial)[0]["sid"], kit::Value(kSessionId));
    ASSERT_EQ(service.paramsFor(kModule, kApps).size(), 1u);
    EXPECT_EQ(service.paramsFor(kModule, kApps)[0]["PageNum"], kit::Value("1"));
    EXPECT_EQ(service.paramsFor(kModule, kApps)[0]["Join"], kit::Value("0"));
    EXPECT_EQ(service.paramsFor(kModule, kApps)[0]["sid"], kit::Value(kSessionId));

    // Walls (5 in 3 rows, no header), not joined (0 and 3), joined, finished;
    // the task in state 4 is kept but shown nowhere.
    ASSERT_EQ(table().numberOfSections(), 4);
    EXPECT_EQ(table().numberOfRowsInSection(0), 3);
    EXPECT_EQ(headerOf(0), "(none)");
    EXPECT_EQ(headerOf(1), "未参与");
    EXPECT_EQ(headerOf(2), "已参与");
    EXPECT_EQ(headerOf(3), "已完成");
    // Not-joined rows keep reply order: task 3 (state 0) comes before task 4 (state 3).
    EXPECT_EQ(hall.titleOfHeadRow(rowOf(0, 1)), "应用3");
    EXPECT_EQ(hall.titleOfHeadRow(rowOf(1, 1)), "应用4");
    EXPECT_EQ(hall.titleOfHeadRow(rowOf(0, 2)), "应用1");
    EXPECT_EQ(hall.titleOfHeadRow(rowOf(1, 2)), "应用6");
    EXPECT_EQ(hall.titleOfHeadRow(rowOf(0, 3)), "应用2");
    EXPECT_EQ(screen->appAry().size(), 6u);
    EXPECT_EQ(screen->jifenAry().size(), 5u);

    EXPECT_FALSE(screen->isRequesting());
    // A completed load stores a refresh time and sets IsNeedDutyView to 1.
    EXPECT_FALSE(settings().getDaTingRefreshTime().isNothing());
    EXPECT_EQ(settings().getIsNeedDutyView(), kit::Value(1));
    // Only the walls' last row carries the line beneath them.
    const auto lineOf = [&](int row) {
        const auto cell = hall.reveal(rowOf(row, 0));
        for (const auto& view : cell->contentView()->subviews()) {
            if (view->frame() == kit::Rect{0, 75, 320, 0.5}) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(lineOf(0));
    EXPECT_FALSE(lineOf(1));
    EXPECT_TRUE(lineOf(2));
    // No featured card: the pull-down hint sits above the first row.
    ASSERT_NE(screen->topView(), nullptr);
    EXPECT_EQ(screen->topView()->superview(), screen->tableView());
    EXPECT_LT(screen->topView()->frame().origin.y, 0);
}

TEST_F(TaskHallTest, AReplyWithoutWallsKeepsThePreviousOnesAndAnEmptyListEmptiesThem)
{
    // Three walls take two rows in section 0, next to the single joined task.
    loadFirstPage(specialReply(3), appsReply(tasks(1, 1, 1), 1, 1));
    ASSERT_EQ(screen->jifenAry().size(), 3u);

    // A body with no "jf" key keeps the previous walls, while an empty "jf" list later clears
    // them.
    service.reply(kModule, kSpecial, R"({"flag":1,"body":{}})");
    service.reply(kModule, kApps, appsReply(tasks(1, 1, 1), 1, 1));
    screen->initWithObjects();
    ASSERT_TRUE(hall.waitUntilLoaded());
    EXPECT_EQ(screen->jifenAry().size(), 3u);
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);

    service.reply(kModule, kSpecial, R"({"flag":1,"body":{},"jf":[]})");
    service.reply(kModule, kApps, appsReply(tasks(1, 1, 1), 1, 1));
    screen->initWithObjects();
    ASSERT_TRUE(hall.waitUntilLoaded());
    EXPECT_EQ(screen->jifenAry().size(), 0u);
    // With no walls left, only the joined list remains as section 0.
    ASSERT_EQ(table().numberOfSections(), 1);
    EXPECT_EQ(headerOf(0), "已参与");
}

TEST_F(TaskHallTest, FeaturedCardsComeFirstAndTakeThePullDownHintAway)
{
    // Without featured cards, topView holds the pull-down hint.
    loadFirstPage(specialReply(0), appsReply(tasks(1, 2, 1), 1, 1));
    ASSERT_NE(screen->topView(), nullptr);
    const auto hint = screen->topView();

    // The cards shown are whatever Guise::featuredCardsForFlags builds from these flags, and the
    // test expects two.
    kit::Value flags = kit::Value::dictionary();
    flags.set("Ad", 1);
    flags.set("Dc", "1");
    flags.set("Fl", "2");
    service.reply(kModule, kSpecial, specialReply(0, flags));
    service.reply(kModule, kApps, appsReply(tasks(1, 2, 1), 1, 1));
    screen->initWithObjects();
    ASSERT_TRUE(hall.waitUntilLoaded());

    const auto expectedCards = Guise::featuredCardsForFlags(flags);
    ASSERT_EQ(expectedCards.size(), 2u);
    ASSERT_EQ(table().numberOfSections(), 2);
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
    EXPECT_EQ(headerOf(0), "最热门任务");
    EXPECT_EQ(headerOf(1), "已参与");
    // Featured rows are 80 points high, and their cells show the cards in the order the flags
    // produce.
    EXPECT_EQ(table().rectForRowAtIndexPath(rowOf(0, 0)).size.height, 80);
    const auto card = std::dynamic_pointer_cast<GarnishedCell>(
        table().cellForRowAtIndexPath(rowOf(1, 0)));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleLab()->text(), expectedCards[1]->guise_titleStr());
    // Once cards arrive, topView is cleared and the old hint is taken out of its superview.
    EXPECT_EQ(screen->topView(), nullptr);
    EXPECT_EQ(hint->superview(), nullptr);

    // Tapping a card opens its detail on the root navigation controller.
    ASSERT_TRUE(hall.tapRow(rowOf(0, 0)));
    touch.wait(1);
    const auto detail = std::dynamic_pointer_cast<GarnishedDetailController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->guise(), nullptr);
    EXPECT_EQ(detail->guise()->guise_titleStr(), expectedCards[0]->guise_titleStr());
}

TEST_F(TaskHallTest, ScrollingToTheBottomAsksForTheNextPageAndInsertsItsRows)
{
    // Page 1 of 2 holds eight not-joined tasks.
    loadFirstPage(specialReply(0), appsReply(tasks(1, 8, 0), 1, 2));
    ASSERT_EQ(table().numberOfRowsInSection(0), 8);

    // The second GetApps1 must go out, and it asks for page 2.
    ASSERT_TRUE(scrollToTheBottomAnsweredWith(appsReply(tasks(20, 2, 0), 2, 2), 2));
    EXPECT_EQ(service.paramsFor(kModule, kApps)[1]["PageNum"], kit::Value("2"));
    ASSERT_TRUE(hall.waitUntilLoaded());

    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_EQ(table().numberOfRowsInSection(0), 10);
    // Rows that land in an existing section are inserted as rows 8 and 9 in one update, with no
    // reload.
    ASSERT_EQ(table().lastUpdates().size(), 1u);
    EXPECT_EQ(table().lastUpdates()[0].kind, kit::TableView::RowUpdate::Kind::Insert);
    EXPECT_EQ(table().lastUpdates()[0].indexPaths,
              (std::vector<IndexPath>{rowOf(8, 0),
                                      rowOf(9, 0)}));
    EXPECT_EQ(screen->appAry().size(), 10u);

    // The last page is loaded: resting at the bottom asks for nothing more.
    hall.scrollToTheBottom();
    // Resting at the bottom after the last page must send no third GetApps1.
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(service.requestsFor(kModule, kApps).size(), 2u);
    EXPECT_TRUE(screen->footer()->isHidden());
}

TEST_F(TaskHallTest, AnIdleTaskHallAsksForNoRedrawAndItsHiddenFooterDoesNotAnimate)
{
    // Two walls and eight tasks, page 1 of 2, leave the footer hidden after a second.
    loadFirstPage(specialReply(2), appsReply(tasks(1, 8, 0), 1, 2));
    env.fastForwardBy(1);
    ASSERT_TRUE(screen->footer()->isHidden());
    EXPECT_FALSE(screen->footer()->animationView()->isAnimating());

    // The redraw count staying flat over ten seconds shows nothing keeps animating while idle.
    const auto before = kit::Screen::main().redrawRequestCount();
    env.fastForwardBy(10);
    EXPECT_EQ(kit::Screen::main().redrawRequestCount(), before);
}

TEST_F(TaskHallTest, APageOfANewSectionReloadsTheTable)
{
    loadFirstPage(specialReply(0), appsReply(tasks(1, 8, 0), 1, 2));

    // Page 2 holds a finished task, which needs a new section, so the table reloads and records no
    // row updates.
    ASSERT_TRUE(scrollToTheBottomAnsweredWith(appsReply(tasks(20, 1, 2), 2, 2), 2));
    ASSERT_TRUE(hall.waitUntilLoaded());

    ASSERT_EQ(table().numberOfSections(), 2);
    EXPECT_EQ(headerOf(1), "已完成");
    EXPECT_TRUE(table().lastUpdates().empty());
}

TEST_F(TaskHallTest, AReplyForAnotherPageIsDropped)
{
    // maxPage is 3, so page 2 would be asked for next.
    loadFirstPage(specialReply(0), appsReply(tasks(1, 8, 0), 1, 3));

    // The reply claims page 3 while page 2 was asked for, so it is dropped.
    ASSERT_TRUE(scrollToTheBottomAnsweredWith(appsReply(tasks(20, 2, 0), 3, 3), 2));
    env.runUntil([&] { return screen->footer()->isHidden(); });
    env.runUntilIdle();

    // After the drop, rows and appAry stay at eight, the footer hides and the loading view is
    // gone. isRequesting still reports true.
    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_EQ(table().numberOfRowsInSection(0), 8);
    EXPECT_EQ(screen->appAry().size(), 8u);
    EXPECT_TRUE(screen->isRequesting());
    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);

    // The page dropped is asked for again at the next rest at the bottom.
    ASSERT_TRUE(scrollToTheBottomAnsweredWith(appsReply(tasks(20, 2, 0), 2, 3), 3));
    // The third GetApps1 asks for page 2 again, and its matching reply is inserted.
    EXPECT_EQ(service.paramsFor(kModule, kApps)[2]["PageNum"], kit::Value("2"));
    ASSERT_TRUE(hall.waitUntilLoaded());
    EXPECT_EQ(table().numberOfRowsInSection(0), 10);
}

TEST_F(TaskHallTest, ThreeTimeOutsInARowShowTheNetworkAlertWhoseButtonAsksAgain)
{
    // The three held GetApps1 replies are never released, so each request times out.
    service.reply(kModule, kSpecial, specialReply(2));
    for (int reply = 0; reply < 3; ++reply) {
        service.replyHeld(kModule, kApps, appsReply(tasks(1, 1, 0), 1, 1));
    }
    login();
    for (std::size_t sentSoFar = 1; sentSoFar <= 3; ++sentSoFar) {
        ASSERT_TRUE(waitForRequests(kModule, kApps, sentSoFar));
        // No alert shows after the first or second timeout, only after the third.
        EXPECT_EQ(kit::AlertView::visibleAlert(), nullptr);
        env.fastForwardBy(kRequestTimeoutSeconds);
    }
    // One more second gives the alert time to appear.
    env.fastForwardBy(1);

    const auto alert = kit::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "网络不给力，请再试试吧");
    // The tag marks this as the apps alert, whose button triggers a retry.
    EXPECT_EQ(alert->tag(), TaskHallFeed::kAppsAlertTag);
    EXPECT_FALSE(screen->isRequesting());
    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);
    EXPECT_EQ(service.requestsFor(kModule, kApps).size(), 3u);

    service.reply(kModule, kApps, appsReply(tasks(1, 1, 0), 1, 1));
    // The button asks for page 1 again, and this time a reply is queued.
    ASSERT_TRUE(tapAlertButton("点击刷新"));
    ASSERT_TRUE(waitForRequests(kModule, kApps, 4));
    ASSERT_TRUE(hall.waitUntilLoaded());
    EXPECT_EQ(service.paramsFor(kModule, kApps)[3]["PageNum"], kit::Value("1"));
    // Section 1, because the two walls take section 0.
    EXPECT_EQ(table().numberOfRowsInSection(1), 1);
    // After the successful retry, NetPrompt is no longer initialized.
    EXPECT_FALSE(NetPrompt::isInit());
}

TEST_F(TaskHallTest, ATimeOutWhileTheNetworkAlertShowsElsewhereLeavesTheScreenIdle)
{
    // A network alert is already showing when the three SpecalMission requests time out.
    NetPrompt::showNetAlert()->show();
    for (int reply = 0; reply < 3; ++reply) {
        service.replyHeld(kModule, kSpecial, specialReply(0));
    }
    login();
    for (std::size_t sentSoFar = 1; sentSoFar <= 3; ++sentSoFar) {
        ASSERT_TRUE(waitForRequests(kModule, kSpecial, sentSoFar));
        env.fastForwardBy(kRequestTimeoutSeconds);
    }

    EXPECT_FALSE(screen->isRequesting());
    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);
    ASSERT_NE(kit::AlertView::visibleAlert(), nullptr);
    // The visible alert is the earlier one with tag 0, not the apps alert.
    EXPECT_EQ(kit::AlertView::visibleAlert()->tag(), 0);
}

TEST_F(TaskHallTest, TappingAHeadRowOpensTheTaskAndTappingItAgainClosesIt)
{
    // Task 1 has two steps and a description, so opening it adds four rows. Task 2 has one step
    // and no description.
    loadFirstPage(specialReply(0),
                  appsReply({appTask(1, 1, {step(1, 2, "下载并安装"), step(2, 1, "打开试玩三分钟")}, "每天都能签到"),
                             appTask(2, 1, {step(1, 1, "注册账号")})},
                            1, 1));

    ASSERT_TRUE(hall.tapHeadRow("应用1"));
    // The first opening of the screen's life waits a moment.
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
    touch.wait(kOpeningSettleSeconds);
    ASSERT_EQ(table().numberOfRowsInSection(0), 6);
    const auto stepCell =
        std::dynamic_pointer_cast<TaskAppSubCell>(table().cellForRowAtIndexPath(rowOf(2, 0)));
    ASSERT_NE(stepCell, nullptr);
    EXPECT_EQ(stepCell->inforLab()->text(), "打开试玩三分钟");
    // Row 4, the fifth row of the open task, is 58 points high.
    EXPECT_EQ(table().rectForRowAtIndexPath(rowOf(4, 0)).size.height, 58);
    EXPECT_EQ(hall.titleOfHeadRow(rowOf(5, 0)), "应用2");

    ASSERT_TRUE(hall.tapHeadRow("应用1"));
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
    EXPECT_EQ(hall.titleOfHeadRow(rowOf(1, 0)), "应用2");

    // Later openings follow at once.
    ASSERT_TRUE(hall.tapHeadRow("应用1"));
    EXPECT_EQ(table().numberOfRowsInSection(0), 6);

    // Another task's head row below closes the first and opens the second
    // at its new row.
    EXPECT_EQ(hall.headRowOf("应用2"), rowOf(5, 0));
    ASSERT_TRUE(hall.tapHeadRow("应用2"));
    ASSERT_EQ(table().numberOfRowsInSection(0), 4);
    EXPECT_EQ(hall.titleOfHeadRow(rowOf(1, 0)), "应用2");
    const auto secondStep = std::dynamic_pointer_cast<TaskAppSubCell>(hall.reveal(rowOf(2, 0)));
    ASSERT_NE(secondStep, nullptr);
    EXPECT_EQ(secondStep->inforLab()->text(), "注册账号");

    // A plain step closes its task; the head row stays the one tapped last,
    // so tapping it opens the task again at once.
    ASSERT_TRUE(hall.tapRow(rowOf(2, 0)));
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
    ASSERT_TRUE(hall.tapHeadRow("应用2"));
    EXPECT_EQ(table().numberOfRowsInSection(0), 4);
}

TEST_F(TaskHallTest, OpeningATaskAtTheBottomBringsItsLastRowOnScreen)
{
    // Seven plain tasks, then task 8 at the bottom with two steps and a description, give 8 + 4 =
    // 12 rows once task 8 is open.
    std::vector<kit::Value> apps = tasks(1, 7, 0);
    apps.push_back(appTask(8, 0, {step(1, 1, "下载并安装"), step(2, 1, "打开试玩三分钟")}, "每天都能签到"));
    loadFirstPage(specialReply(0), appsReply(apps, 1, 1));
    const auto shown = [&](const IndexPath& row) {
        const kit::Rect place = table().rectForRowAtIndexPath(row);
        const double top = table().contentOffset().y;
        return place.minY() >= top && place.maxY() <= top + table().frame().size.height;
    };

    ASSERT_TRUE(hall.openTask("应用8"));

    ASSERT_EQ(table().numberOfRowsInSection(0), 12);
    // The last row, 11, must lie fully within the visible frame at the current content offset.
    EXPECT_TRUE(shown(rowOf(11, 0)));
}

TEST_F(TaskHallTest, PageOneClosesTheOpenTaskAndReplacesTheLists)
{
    // One joined task with one step opens to three rows.
    loadFirstPage(specialReply(0), appsReply({appTask(1, 1, {step(1, 1, "安装")})}, 1, 1));
    ASSERT_TRUE(hall.openTask("应用1"));
    ASSERT_EQ(table().numberOfRowsInSection(0), 3);

    service.reply(kModule, kSpecial, specialReply(0));
    service.reply(kModule, kApps, appsReply({appTask(7, 0), appTask(8, 2)}, 1, 1));
    // initWithObjects loads page 1 again, which closes the open task before the new lists are
    // filed.
    screen->initWithObjects();
    ASSERT_TRUE(hall.waitUntilLoaded());

    ASSERT_EQ(table().numberOfSections(), 2);
    EXPECT_EQ(table().numberOfRowsInSection(0), 1);
    EXPECT_EQ(headerOf(0), "未参与");
    EXPECT_EQ(headerOf(1), "已完成");
    EXPECT_EQ(hall.titleOfHeadRow(rowOf(0, 0)), "应用7");
    EXPECT_EQ(screen->appAry().size(), 2u);

    // No task is in hand any more: the next opening waits a moment again.
    ASSERT_TRUE(hall.tapHeadRow("应用7"));
    // Task 7 has no steps or description, so the deferred opening adds one row, and only after the
    // delay.
    EXPECT_EQ(table().numberOfRowsInSection(0), 1);
    touch.wait(kOpeningSettleSeconds);
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
}

TEST_F(TaskHallTest, OnlyTheFirstLoginOrOneAfterOpeningATaskAppReloads)
{
    struct Case {
        const char* what;
        bool openedTaskApp;
        bool reloads;
    };
    loadFirstPage(specialReply(1), appsReply(tasks(1, 1, 1), 1, 1));
    // The cases run in order on one screen after the first load.
    const Case cases[] = {
        {"a later login", false, false},
        {"a login after opening a task application", true, true},
        {"the next login", false, false},
    };
    // Counts SpecalMission requests, starting with the first load's.
    std::size_t loads = 1;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // The flag is set before each login, and each login leaves it false.
        settings().setIsOpenApp(row.openedTaskApp);
        if (row.reloads) {
            service.reply(kModule, kSpecial, specialReply(1));
            service.reply(kModule, kApps, appsReply(tasks(1, 1, 1), 1, 1));
        }

        login();

        // Right after login, isRequesting shows whether this login started a reload.
        EXPECT_EQ(screen->isRequesting(), row.reloads);
        if (row.reloads) {
            ++loads;
            ASSERT_TRUE(waitForRequests(kModule, kApps, loads));
            ASSERT_TRUE(hall.waitUntilLoaded());
        }
        EXPECT_EQ(service.requestsFor(kModule, kSpecial).size(), loads);
        // Every GetApps1 sent so far asked for page 1.
        EXPECT_EQ(service.paramsFor(kModule, kApps).back()["PageNum"], kit::Value("1"));
        EXPECT_FALSE(settings().getIsOpenApp());
    }
}

}

namespace {

class TaskHallOwnNavigationTest : public TaskHallTest {
protected:
    // OwnNavigation places the hall inside its own navigation controller rather than at the
    // window's root.
    TaskHallOwnNavigationTest() : TaskHallTest(Placement::OwnNavigation) {}
};

TEST_F(TaskHallOwnNavigationTest, AFeaturedCardOpensItsDetailOnTheHallsOwnNavigation)
{
    kit::Value flags = kit::Value::dictionary();
    flags.set("Ad", 1);
    loadFirstPage(specialReply(0, flags), appsReply(tasks(1, 2, 1), 1, 1));
    ASSERT_TRUE(hall.tapRow(rowOf(0, 0)));
    touch.wait(1);
    const auto detail = std::dynamic_pointer_cast<GarnishedDetailController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->guise()->guise_titleStr(), Guise::featuredCardsForFlags(flags).at(0)->guise_titleStr());
    // The key window's root navigation still holds only its first controller.
    EXPECT_EQ(windowRoot->viewControllers().size(), 1u) << "nothing on the key window's navigation";
}

}
