#include "TaskHall/TaskViewController.h"

#include "Application/MyUserDefault.h"
#include "Application/NetPrompt.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/UserDefaults.h"
#include "LB_Utilities/HeadToolBar.h"
#include "LB_Utilities/LoadingView.h"
#include "LB_Utilities/TablePullToLoadingView.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/GarnishedCell.h"
#include "TaskHall/GarnishedDetailController.h"
#include "TaskHall/Guise.h"
#include "TaskHall/TBFootView.h"
#include "TaskHall/TaskAppCell.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskHallFeed.h"
#include "TaskHall/TaskTableView.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/AlertView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"
#include "support/ScriptedServer.h"
#include "Testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using kit::IndexPath;

constexpr const char* kModule = "QuenmoorUI";
constexpr const char* kSpecial = "SpecalMission";
constexpr const char* kApps = "GetApps1";
constexpr double kRequestTimeoutSeconds = 10;
// Longer than the first opening's delay.
constexpr double kOpeningSettleSeconds = 0.1;

// An app task of a GetApps1 reply.
kit::Value app(int id, int missionState, std::vector<kit::Value> steps = {}, const std::string& description = "")
{
    kit::Value task = kit::Value::dictionary();
    task.set("AppId", id);
    task.set("AppName", "应用" + std::to_string(id));
    task.set("AppInfo", "说明");
    task.set("MissionState", missionState);
    task.set("GiftBeanNum", 100);
    task.set("Description", description);
    kit::Value list = kit::Value::list();
    for (auto& step : steps) {
        list.append(std::move(step));
    }
    task.set("Tasks", list);
    return task;
}

kit::Value step(const std::string& number, int state, const std::string& info, const std::string& info1 = "")
{
    kit::Value dictionary = kit::Value::dictionary();
    dictionary.set("Step", number);
    dictionary.set("State", state);
    dictionary.set("GiftBean", 50);
    dictionary.set("Info", info);
    dictionary.set("Info1", info1);
    return dictionary;
}

std::string appsReply(const std::vector<kit::Value>& apps, int currentPage, int maxPage)
{
    kit::Value list = kit::Value::list();
    for (const auto& task : apps) {
        list.append(task);
    }
    kit::Value body = kit::Value::dictionary();
    body.set("Apps", list);
    body.set("AppOpen", 0);
    body.set("MaxNum", int(apps.size()));
    body.set("CurPage", currentPage);
    body.set("MaxPage", maxPage);
    kit::Value reply = kit::Value::dictionary();
    reply.set("flag", 1);
    reply.set("body", body);
    return reply.jsonText();
}

// A SpecalMission reply with `walls` offer walls and the featured flags given.
std::string specialReply(int walls, const kit::Value& flags = kit::Value::dictionary())
{
    kit::Value body = flags;
    body.set("Mz", 1);
    body.set("Hd", 0);
    kit::Value list = kit::Value::list();
    for (int index = 0; index < walls; ++index) {
        kit::Value wall = kit::Value::dictionary();
        wall.set("name", "墙" + std::to_string(index));
        wall.set("add_gold", 100);
        list.append(wall);
    }
    kit::Value reply = kit::Value::dictionary();
    reply.set("flag", 1);
    reply.set("body", body);
    reply.set("jf", list);
    return reply.jsonText();
}

std::vector<kit::Value> tasks(int firstId, int count, int missionState)
{
    std::vector<kit::Value> result;
    for (int index = 0; index < count; ++index) {
        result.push_back(app(firstId + index, missionState));
    }
    return result;
}

// The task hall as the first tab shows it, its requests answered by a
// scripted service, its settings in a temporary file.
class TaskHallTest : public testing::Test {
protected:
    void SetUp() override
    {
        kit::UserDefaults::resetStandard(directory / kit::UserDefaults::kFileName);
        setenv("ZOMARVIK_SERVICE_URL", service.baseURL().c_str(), 1);
        NetPrompt::resetNetAlertNil();
        settings().setSid("s-123");
        navigation->showAsRootOf(window);
        env.runUntilIdle();
    }

    void TearDown() override
    {
        LoadingView::showLoadingView().actViewStopAnimation();
        NetPrompt::resetNetAlertNil();
        unsetenv("ZOMARVIK_SERVICE_URL");
    }

    static MyUserDefault& settings() { return MyUserDefault::standardUserDefaults(); }

    void waitForRequests(const char* method, std::size_t count)
    {
        ASSERT_TRUE(env.runUntil([&] { return service.requestsFor(kModule, method).size() >= count; }))
            << method << " x" << count;
    }

    // Until the screen has merged what it asked for.
    void waitUntilIdle()
    {
        ASSERT_TRUE(env.runUntil([&] { return !screen->isRequesting(); }));
        env.runUntilIdle();
    }

    void login() { kit::NotificationCenter::defaultCenter().post("requestToSpecialMisson"); }

    // The first login, answered with these replies.
    void loadFirstPage(const std::string& special, const std::string& apps)
    {
        service.reply(kModule, kSpecial, special);
        service.reply(kModule, kApps, apps);
        login();
        waitUntilIdle();
    }

    TaskTableView& table() { return *screen->tableView(); }

    // Brings a row on screen, as a person scrolls to it.
    void reveal(const IndexPath& path)
    {
        table().scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Middle, kit::Animated::No);
        env.runUntilIdle();
    }

    std::string headerOf(int section)
    {
        if (table().numberOfRowsInSection(section) > 0) {
            reveal(IndexPath::indexPathForRowInSection(0, section));
        }
        const auto header = std::dynamic_pointer_cast<TBFootView>(table().headerViewForSection(section));
        return header ? header->titleLab()->text() : std::string("(none)");
    }

    std::string headRowName(const IndexPath& path)
    {
        reveal(path);
        const auto cell = std::dynamic_pointer_cast<TaskAppCell>(table().cellForRowAtIndexPath(path));
        return cell ? cell->appNameLab()->text() : std::string("(no head row)");
    }

    void tapRow(int row, int section)
    {
        const IndexPath path = IndexPath::indexPathForRowInSection(row, section);
        table().scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::None, kit::Animated::No);
        env.runUntilIdle();
        const auto cell = table().cellForRowAtIndexPath(path);
        ASSERT_NE(cell, nullptr) << path.description();
        touch.tap(cell);
        env.runUntilIdle();
    }

    // Drags the list up until a scroll comes to rest at its end.
    void scrollToTheBottom()
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            const double bottom = table().contentOffset().y + table().frame().size.height;
            if (bottom >= table().contentSize().height - 1 && attempt > 0) {
                return;
            }
            touch.drag({160, 450}, {160, 150});
            touch.wait(3);
        }
    }

    kit::TemporaryDirectory temporary{"task-hall-test"};
    const std::filesystem::path directory = temporary.path();
    kit::UITestEnvironment env;
    kit::ApplicationTestScope application;
    ScriptedServer service;
    kit::TouchDriver touch;
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    std::shared_ptr<TaskViewController> screen = TaskViewController::create();
    std::shared_ptr<kit::NavigationController> navigation = kit::NavigationController::create(screen);
};

TEST_F(TaskHallTest, SetUpShowsTheTopBarAndAsksForNothingBeforeTheFirstLogin)
{
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    const auto title = std::dynamic_pointer_cast<kit::Label>(screen->headToolBar()->subviews().back());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "任务大厅");
    // The table lies between the top bar (64) and the root tab bar (51).
    EXPECT_EQ(table().frame(), (kit::Rect{0, 64, 320, 568 - 64 - 51}));
    EXPECT_TRUE(screen->footer()->isHidden());

    env.fastForwardBy(kRequestTimeoutSeconds);

    EXPECT_EQ(service.requestCount(), 0u);
    EXPECT_FALSE(screen->isRequesting());
    EXPECT_EQ(screen->appAry().size(), 0u);
}

TEST_F(TaskHallTest, FirstLoginLoadsPageOneAndFilesTasksIntoSections)
{
    service.reply(kModule, kSpecial, specialReply(5));
    service.reply(kModule, kApps,
                  appsReply({app(1, 1), app(2, 2), app(3, 0), app(4, 3), app(5, 4), app(6, 1)}, 1, 1));
    login();
    EXPECT_TRUE(screen->isRequesting());
    EXPECT_NE(LoadingView::showLoadingView().animationView(), nullptr);
    waitUntilIdle();

    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);
    ASSERT_EQ(service.paramsFor(kModule, kSpecial).size(), 1u);
    EXPECT_EQ(service.paramsFor(kModule, kSpecial)[0]["sid"], kit::Value("s-123"));
    ASSERT_EQ(service.paramsFor(kModule, kApps).size(), 1u);
    EXPECT_EQ(service.paramsFor(kModule, kApps)[0]["PageNum"], kit::Value("1"));
    EXPECT_EQ(service.paramsFor(kModule, kApps)[0]["Join"], kit::Value("0"));
    EXPECT_EQ(service.paramsFor(kModule, kApps)[0]["sid"], kit::Value("s-123"));

    // Walls (5 in 3 rows, no header), not joined (0 and 3), joined, finished;
    // the task in state 4 is kept but shown nowhere.
    ASSERT_EQ(table().numberOfSections(), 4);
    EXPECT_EQ(table().numberOfRowsInSection(0), 3);
    EXPECT_EQ(headerOf(0), "(none)");
    EXPECT_EQ(headerOf(1), "未参与");
    EXPECT_EQ(headerOf(2), "已参与");
    EXPECT_EQ(headerOf(3), "已完成");
    EXPECT_EQ(headRowName(IndexPath::indexPathForRowInSection(0, 1)), "应用3");
    EXPECT_EQ(headRowName(IndexPath::indexPathForRowInSection(1, 1)), "应用4");
    EXPECT_EQ(headRowName(IndexPath::indexPathForRowInSection(0, 2)), "应用1");
    EXPECT_EQ(headRowName(IndexPath::indexPathForRowInSection(1, 2)), "应用6");
    EXPECT_EQ(headRowName(IndexPath::indexPathForRowInSection(0, 3)), "应用2");
    EXPECT_EQ(screen->appAry().size(), 6u);
    EXPECT_EQ(screen->jifenAry().size(), 5u);

    EXPECT_FALSE(screen->isRequesting());
    EXPECT_FALSE(settings().getDaTingRefreshTime().isNothing());
    EXPECT_EQ(settings().getIsNeedDutyView(), kit::Value(1));
    // Only the walls' last row carries the line beneath them.
    const auto lineOf = [&](int row) {
        reveal(IndexPath::indexPathForRowInSection(row, 0));
        const auto cell = table().cellForRowAtIndexPath(IndexPath::indexPathForRowInSection(row, 0));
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
    loadFirstPage(specialReply(3), appsReply(tasks(1, 1, 1), 1, 1));
    ASSERT_EQ(screen->jifenAry().size(), 3u);

    service.reply(kModule, kSpecial, R"({"flag":1,"body":{}})");
    service.reply(kModule, kApps, appsReply(tasks(1, 1, 1), 1, 1));
    screen->initWithObjects();
    waitUntilIdle();
    EXPECT_EQ(screen->jifenAry().size(), 3u);
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);

    service.reply(kModule, kSpecial, R"({"flag":1,"body":{},"jf":[]})");
    service.reply(kModule, kApps, appsReply(tasks(1, 1, 1), 1, 1));
    screen->initWithObjects();
    waitUntilIdle();
    EXPECT_EQ(screen->jifenAry().size(), 0u);
    ASSERT_EQ(table().numberOfSections(), 1);
    EXPECT_EQ(headerOf(0), "已参与");
}

TEST_F(TaskHallTest, FeaturedCardsComeFirstAndTakeThePullDownHintAway)
{
    loadFirstPage(specialReply(0), appsReply(tasks(1, 2, 1), 1, 1));
    ASSERT_NE(screen->topView(), nullptr);
    const auto hint = screen->topView();

    kit::Value flags = kit::Value::dictionary();
    flags.set("Ad", 1);
    flags.set("Dc", "1");
    flags.set("Fl", "2");
    service.reply(kModule, kSpecial, specialReply(0, flags));
    service.reply(kModule, kApps, appsReply(tasks(1, 2, 1), 1, 1));
    screen->initWithObjects();
    waitUntilIdle();

    const auto expectedCards = Guise::featuredCardsForFlags(flags);
    ASSERT_EQ(expectedCards.size(), 2u);
    ASSERT_EQ(table().numberOfSections(), 2);
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
    EXPECT_EQ(headerOf(0), "最热门任务");
    EXPECT_EQ(headerOf(1), "已参与");
    EXPECT_EQ(table().rectForRowAtIndexPath(IndexPath::indexPathForRowInSection(0, 0)).size.height, 80);
    const auto card = std::dynamic_pointer_cast<GarnishedCell>(
        table().cellForRowAtIndexPath(IndexPath::indexPathForRowInSection(1, 0)));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->titleLab()->text(), expectedCards[1]->guise_titleStr());
    EXPECT_EQ(screen->topView(), nullptr);
    EXPECT_EQ(hint->superview(), nullptr);

    // Tapping a card opens its detail on the root navigation controller.
    tapRow(0, 0);
    touch.wait(1);
    const auto detail = std::dynamic_pointer_cast<GarnishedDetailController>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->guise(), nullptr);
    EXPECT_EQ(detail->guise()->guise_titleStr(), expectedCards[0]->guise_titleStr());
}

TEST_F(TaskHallTest, ScrollingToTheBottomAsksForTheNextPageAndInsertsItsRows)
{
    loadFirstPage(specialReply(0), appsReply(tasks(1, 8, 0), 1, 2));
    ASSERT_EQ(table().numberOfRowsInSection(0), 8);

    service.reply(kModule, kApps, appsReply(tasks(20, 2, 0), 2, 2));
    scrollToTheBottom();
    waitForRequests(kApps, 2);
    EXPECT_EQ(service.paramsFor(kModule, kApps)[1]["PageNum"], kit::Value("2"));
    waitUntilIdle();

    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_EQ(table().numberOfRowsInSection(0), 10);
    ASSERT_EQ(table().lastUpdates().size(), 1u);
    EXPECT_EQ(table().lastUpdates()[0].kind, kit::TableView::RowUpdate::Kind::Insert);
    EXPECT_EQ(table().lastUpdates()[0].indexPaths,
              (std::vector<IndexPath>{IndexPath::indexPathForRowInSection(8, 0),
                                      IndexPath::indexPathForRowInSection(9, 0)}));
    EXPECT_EQ(screen->appAry().size(), 10u);

    // The last page is loaded: resting at the bottom asks for nothing more.
    scrollToTheBottom();
    env.runUntil([&] { return service.requestsFor(kModule, kApps).size() > 2; }, 0.3);
    EXPECT_EQ(service.requestsFor(kModule, kApps).size(), 2u);
    EXPECT_TRUE(screen->footer()->isHidden());
}

TEST_F(TaskHallTest, APageOfANewSectionReloadsTheTable)
{
    loadFirstPage(specialReply(0), appsReply(tasks(1, 8, 0), 1, 2));

    service.reply(kModule, kApps, appsReply(tasks(20, 1, 2), 2, 2));
    scrollToTheBottom();
    waitForRequests(kApps, 2);
    waitUntilIdle();

    ASSERT_EQ(table().numberOfSections(), 2);
    EXPECT_EQ(headerOf(1), "已完成");
    EXPECT_TRUE(table().lastUpdates().empty());
}

TEST_F(TaskHallTest, AReplyForAnotherPageIsDropped)
{
    loadFirstPage(specialReply(0), appsReply(tasks(1, 8, 0), 1, 3));

    service.reply(kModule, kApps, appsReply(tasks(20, 2, 0), 3, 3));
    scrollToTheBottom();
    waitForRequests(kApps, 2);
    env.runUntil([&] { return screen->footer()->isHidden(); });
    env.runUntilIdle();

    EXPECT_TRUE(screen->footer()->isHidden());
    EXPECT_EQ(table().numberOfRowsInSection(0), 8);
    EXPECT_EQ(screen->appAry().size(), 8u);
    EXPECT_TRUE(screen->isRequesting());
    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);

    // The page dropped is asked for again at the next rest at the bottom.
    service.reply(kModule, kApps, appsReply(tasks(20, 2, 0), 2, 3));
    scrollToTheBottom();
    waitForRequests(kApps, 3);
    EXPECT_EQ(service.paramsFor(kModule, kApps)[2]["PageNum"], kit::Value("2"));
    waitUntilIdle();
    EXPECT_EQ(table().numberOfRowsInSection(0), 10);
}

TEST_F(TaskHallTest, ThreeTimeOutsInARowShowTheNetworkAlertWhoseButtonAsksAgain)
{
    service.reply(kModule, kSpecial, specialReply(2));
    for (int reply = 0; reply < 3; ++reply) {
        service.replyHeld(kModule, kApps, appsReply(tasks(1, 1, 0), 1, 1));
    }
    login();
    for (std::size_t sentSoFar = 1; sentSoFar <= 3; ++sentSoFar) {
        waitForRequests(kApps, sentSoFar);
        EXPECT_EQ(kit::AlertView::visibleAlert(), nullptr);
        env.fastForwardBy(kRequestTimeoutSeconds);
    }
    env.fastForwardBy(1);

    const auto alert = kit::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "网络不给力，请再试试吧");
    EXPECT_EQ(alert->tag(), TaskHallFeed::kAppsAlertTag);
    EXPECT_FALSE(screen->isRequesting());
    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);
    EXPECT_EQ(service.requestsFor(kModule, kApps).size(), 3u);

    service.reply(kModule, kApps, appsReply(tasks(1, 1, 0), 1, 1));
    ASSERT_TRUE(touch.tapAlertButton("点击刷新"));
    waitForRequests(kApps, 4);
    waitUntilIdle();
    EXPECT_EQ(service.paramsFor(kModule, kApps)[3]["PageNum"], kit::Value("1"));
    EXPECT_EQ(table().numberOfRowsInSection(1), 1);
    EXPECT_FALSE(NetPrompt::isInit());
}

TEST_F(TaskHallTest, ATimeOutWhileTheNetworkAlertShowsElsewhereLeavesTheScreenIdle)
{
    NetPrompt::showNetAlert()->show();
    for (int reply = 0; reply < 3; ++reply) {
        service.replyHeld(kModule, kSpecial, specialReply(0));
    }
    login();
    for (std::size_t sentSoFar = 1; sentSoFar <= 3; ++sentSoFar) {
        waitForRequests(kSpecial, sentSoFar);
        env.fastForwardBy(kRequestTimeoutSeconds);
    }

    EXPECT_FALSE(screen->isRequesting());
    EXPECT_EQ(LoadingView::showLoadingView().animationView(), nullptr);
    ASSERT_NE(kit::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(kit::AlertView::visibleAlert()->tag(), 0);
}

TEST_F(TaskHallTest, TappingAHeadRowOpensTheTaskAndTappingItAgainClosesIt)
{
    loadFirstPage(specialReply(0),
                  appsReply({app(1, 1, {step("1", 2, "下载并安装"), step("2", 1, "打开试玩三分钟")}, "每天都能签到"),
                             app(2, 1, {step("1", 1, "注册账号")})},
                            1, 1));

    tapRow(0, 0);
    // The first opening of the screen's life waits a moment.
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
    touch.wait(kOpeningSettleSeconds);
    ASSERT_EQ(table().numberOfRowsInSection(0), 6);
    const auto stepCell =
        std::dynamic_pointer_cast<TaskAppSubCell>(table().cellForRowAtIndexPath(IndexPath::indexPathForRowInSection(2, 0)));
    ASSERT_NE(stepCell, nullptr);
    EXPECT_EQ(stepCell->inforLab()->text(), "打开试玩三分钟");
    EXPECT_EQ(table().rectForRowAtIndexPath(IndexPath::indexPathForRowInSection(4, 0)).size.height, 58);
    EXPECT_EQ(headRowName(IndexPath::indexPathForRowInSection(5, 0)), "应用2");

    tapRow(0, 0);
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
    EXPECT_EQ(headRowName(IndexPath::indexPathForRowInSection(1, 0)), "应用2");

    // Later openings follow at once.
    tapRow(0, 0);
    EXPECT_EQ(table().numberOfRowsInSection(0), 6);

    // Another task's head row below closes the first and opens the second
    // at its new row.
    tapRow(5, 0);
    ASSERT_EQ(table().numberOfRowsInSection(0), 4);
    EXPECT_EQ(headRowName(IndexPath::indexPathForRowInSection(1, 0)), "应用2");
    reveal(IndexPath::indexPathForRowInSection(2, 0));
    const auto secondStep =
        std::dynamic_pointer_cast<TaskAppSubCell>(table().cellForRowAtIndexPath(IndexPath::indexPathForRowInSection(2, 0)));
    ASSERT_NE(secondStep, nullptr);
    EXPECT_EQ(secondStep->inforLab()->text(), "注册账号");

    // A plain step closes its task; the head row stays the one tapped last,
    // so tapping it opens the task again at once.
    tapRow(2, 0);
    EXPECT_EQ(table().numberOfRowsInSection(0), 2);
    tapRow(1, 0);
    EXPECT_EQ(table().numberOfRowsInSection(0), 4);
}

TEST_F(TaskHallTest, PageOneClosesTheOpenTaskAndReplacesTheLists)
{
    loadFirstPage(specialReply(0), appsReply({app(1, 1, {step("1", 1, "安装")})}, 1, 1));
    tapRow(0, 0);
    touch.wait(kOpeningSettleSeconds);
    ASSERT_EQ(table().numberOfRowsInSection(0), 3);

    service.reply(kModule, kSpecial, specialReply(0));
    service.reply(kModule, kApps, appsReply({app(7, 0), app(8, 2)}, 1, 1));
    screen->initWithObjects();
    waitUntilIdle();

    ASSERT_EQ(table().numberOfSections(), 2);
    EXPECT_EQ(table().numberOfRowsInSection(0), 1);
    EXPECT_EQ(headerOf(0), "未参与");
    EXPECT_EQ(headerOf(1), "已完成");
    EXPECT_EQ(headRowName(IndexPath::indexPathForRowInSection(0, 0)), "应用7");
    EXPECT_EQ(screen->appAry().size(), 2u);

    // No task is in hand any more: the next opening waits a moment again.
    tapRow(0, 0);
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
    const Case cases[] = {
        {"a later login", false, false},
        {"a login after opening a task application", true, true},
        {"the next login", false, false},
    };
    std::size_t loads = 1;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        settings().setIsOpenApp(row.openedTaskApp);
        if (row.reloads) {
            service.reply(kModule, kSpecial, specialReply(1));
            service.reply(kModule, kApps, appsReply(tasks(1, 1, 1), 1, 1));
        }

        login();

        EXPECT_EQ(screen->isRequesting(), row.reloads);
        if (row.reloads) {
            ++loads;
            waitForRequests(kApps, loads);
            waitUntilIdle();
        }
        EXPECT_EQ(service.requestsFor(kModule, kSpecial).size(), loads);
        EXPECT_EQ(service.paramsFor(kModule, kApps).back()["PageNum"], kit::Value("1"));
        EXPECT_FALSE(settings().getIsOpenApp());
    }
}

}
