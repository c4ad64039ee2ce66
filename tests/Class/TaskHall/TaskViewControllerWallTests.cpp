#include "TaskHall/TaskViewController.h"

#include "Application/MyUserDefault.h"
#include "Application/NetPrompt.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/UserDefaults.h"
#include "LB_Utilities/LoadingView.h"
#include "LB_Utilities/SDWebCacheCategory.h"
#include "LB_Utilities/TMAlertView.h"
#include "Services/AdNetworks.h"
#include "Services/OfferWall.h"
#include "TaskHall/NewJFQCell.h"
#include "TaskHall/OfferWallLauncher.h"
#include "TaskHall/TaskHallBanner.h"
#include "TaskHall/TaskTableView.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"
#include "support/ScriptedServer.h"
#include "Testing/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using kit::AdNetworks;
using kit::IndexPath;
using kit::OfferWall;

constexpr const char* kModule = "QuenmoorUI";
constexpr double kSettleSeconds = 1.0;
constexpr double kTableSetUpHeight = 568 - 64 - 51;
const std::vector<std::string> kWallNames = {"艾德", "指盟", "趣米", "有米", "点入"};

std::string specialReplyWithWalls(const std::vector<std::string>& names)
{
    kit::Value walls = kit::Value::list();
    for (const auto& name : names) {
        kit::Value wall = kit::Value::dictionary();
        wall.set("name", name);
        wall.set("add_gold", 300);
        walls.append(wall);
    }
    kit::Value reply = kit::Value::dictionary();
    reply.set("flag", 1);
    reply.set("body", kit::Value::dictionary());
    reply.set("jf", walls);
    return reply.jsonText();
}

constexpr const char* kNoApps = R"({"flag":1,"body":{"Apps":[],"AppOpen":0,"MaxNum":0,"CurPage":1,"MaxPage":1}})";

// The task hall with offer walls from a scripted service, its settings in a
// temporary file and no remote icons.
class TaskHallWallTest : public testing::Test {
protected:
    void SetUp() override
    {
        kit::UserDefaults::resetStandard(directory / kit::UserDefaults::kFileName);
        setenv("ZOMARVIK_SERVICE_URL", service.baseURL().c_str(), 1);
        SDWebCacheCategory::setFetcher([](const std::string&) { return std::optional<kit::Bytes>(); });
        NetPrompt::resetNetAlertNil();
        MyUserDefault::standardUserDefaults().setSid("s-123");
        MyUserDefault::standardUserDefaults().setUserId(2046);
        service.replyAlways(kModule, "jfqClick", R"({"flag":1})");
        navigation->showAsRootOf(window);
        env.runUntilIdle();
    }

    void TearDown() override
    {
        LoadingView::showLoadingView().actViewStopAnimation();
        NetPrompt::resetNetAlertNil();
        SDWebCacheCategory::setFetcher({});
        unsetenv("ZOMARVIK_SERVICE_URL");
    }

    void loadWalls(const std::vector<std::string>& names)
    {
        service.reply(kModule, "SpecalMission", specialReplyWithWalls(names));
        service.reply(kModule, "GetApps1", kNoApps);
        kit::NotificationCenter::defaultCenter().post("requestToSpecialMisson");
        ASSERT_TRUE(env.runUntil([&] { return service.requestsFor(kModule, "GetApps1").size() == 1; }));
        ASSERT_TRUE(env.runUntil([&] { return !screen->isRequesting(); }));
        env.runUntilIdle();
    }

    std::shared_ptr<NewJFQCell> wallRow(int row)
    {
        const IndexPath path = IndexPath::indexPathForRowInSection(row, 0);
        screen->tableView()->scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::None, kit::Animated::No);
        env.runUntilIdle();
        return std::dynamic_pointer_cast<NewJFQCell>(screen->tableView()->cellForRowAtIndexPath(path));
    }

    std::shared_ptr<TMAlertView> shownNotice() const
    {
        for (const auto& view : navigation->view()->subviews()) {
            if (auto notice = std::dynamic_pointer_cast<TMAlertView>(view))
                return notice;
        }
        return nullptr;
    }

    std::vector<std::string> reportsReceived(std::size_t count)
    {
        env.runUntil([&] { return service.requestsFor(kModule, "jfqClick").size() >= count; });
        std::vector<std::string> bodies;
        for (const auto& request : service.requestsFor(kModule, "jfqClick"))
            bodies.push_back(request.body);
        return bodies;
    }

    kit::TemporaryDirectory temporary{"task-hall-wall-test"};
    const std::filesystem::path directory = temporary.path();
    kit::UITestEnvironment env;
    kit::ApplicationTestScope application;
    ScriptedServer service;
    kit::TouchDriver touch;
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    std::shared_ptr<TaskViewController> screen = TaskViewController::create();
    std::shared_ptr<kit::NavigationController> navigation = kit::NavigationController::create(screen);
};

TEST_F(TaskHallWallTest, FiveWallsFillThreeRowsTaggedInOrderWithTheLastOneHalfEmpty)
{
    loadWalls(kWallNames);

    ASSERT_EQ(screen->tableView()->numberOfSections(), 1);
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    for (int row = 0; row < 3; ++row) {
        const auto cell = wallRow(row);
        ASSERT_NE(cell, nullptr) << row;
        EXPECT_EQ(cell->leftButton()->tag(), 2 * row);
        EXPECT_EQ(cell->leftNameLab()->text(), kWallNames[std::size_t(2 * row)]);
        const bool lastRow = row == 2;
        EXPECT_EQ(cell->rightView()->isHidden(), lastRow) << row;
        if (!lastRow) {
            EXPECT_EQ(cell->rightButton()->tag(), 2 * row + 1);
            EXPECT_EQ(cell->rightNameLab()->text(), kWallNames[std::size_t(2 * row + 1)]);
        }
    }
}

TEST_F(TaskHallWallTest, ATileShowsTheNoticeWhoseButtonOpensTheWallAndTheTickSilencesItLater)
{
    loadWalls(kWallNames);

    touch.tap(wallRow(0)->leftButton());
    touch.wait(kSettleSeconds);
    const auto notice = shownNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->jfqCheckMark(), "艾德");
    touch.tap(notice->checkImage());
    touch.tap(notice->okContent());
    touch.wait(kSettleSeconds);

    ASSERT_EQ(AdNetworks::shared().showingWalls().size(), 1u);
    const auto wall = AdNetworks::shared().showingWalls().front();
    EXPECT_EQ(wall->network(), "aide");
    EXPECT_EQ(wall->userId(), "2046");
    EXPECT_EQ(navigation->presentedViewController(), wall->screen());
    touch.tap(wall->closeButton());
    touch.wait(kSettleSeconds);

    touch.tap(wallRow(1)->leftButton());
    touch.wait(kSettleSeconds);
    EXPECT_EQ(shownNotice(), nullptr);
    EXPECT_EQ(AdNetworks::shared().showingWalls().front()->network(), "qumi");

    auto reports = reportsReceived(2);
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::string>{R"(PARAM={"name":"aide_1","sid":"s-123"})",
                                                 R"(PARAM={"name":"qumi_1","sid":"s-123"})"}));
}

TEST_F(TaskHallWallTest, TwoBannerNotificationsShortenTheTableOnceAndFailedLoadsAreRetriedFiveTimes)
{
    AdNetworks::shared().failNextBannerLoads(100);
    auto& centre = kit::NotificationCenter::defaultCenter();

    centre.post(TaskViewController::kYouMiAdNotification);
    centre.post(TaskViewController::kYouMiAdNotification);
    env.runUntilIdle();

    EXPECT_EQ(screen->tableView()->frame(), (kit::Rect{0, 64, 320, kTableSetUpHeight - 50}));
    const auto& banner = screen->hallBanner()->hallBannerView();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->superview(), screen->view());
    EXPECT_EQ(banner->frame(), (kit::Rect{0, 568 - 51 - 50, 320, 50}));
    EXPECT_EQ(banner->loadCount(), 6);
}

}
