/*
 * Drives the task hall screen against a scripted service to check how offer walls are laid out,
 * opened and reported, and how the banner area reacts to notifications. The fixture signs in,
 * fixes the user id, answers every opening report with success and shows the screen. Each wall
 * test calls loadWalls before touching tiles, since the wall list and the first apps page arrive
 * only through that load. Tiles are reached through the driver, notices by scanning the navigation
 * view, and opening reports by reading the recorded jfqClick requests.
 */
#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/TMAlertView.h"
#include "Services/AdNetworks.h"
#include "Services/OfferWall.h"
#include "TaskHall/NewJFQCell.h"
#include "TaskHall/TaskHallBanner.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "TaskHallDriver.h"
#include "UI/NavigationController.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/QuenmoorReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using kit::AdNetworks;
using kit::IndexPath;
using kit::OfferWall;

constexpr const char* kModule = "QuenmoorUI";
constexpr double kSettleSeconds = 1.0;
// The table's height at set-up: the 568-point screen less the 64 points above the table and the 51
// below it, which is 453.
constexpr double kTableSetUpHeight = 568 - 64 - 51;
constexpr int kUserId = 2046;
constexpr int kBeansPerWall = 300;
// Five names give an odd count, so the last row holds only a left tile.
const std::vector<std::string> kWallNames = {"艾德", "指盟", "趣米", "有米", "点入"};

// The body of the report of an opening of the wall counted as `name`.
std::string openingReport(const std::string& name)
{
    // Builds the report as a JSON dictionary of the counted name and the session id, then prefixes
    // PARAM=; each recorded jfqClick body must equal this text.
    kit::Value report = kit::Value::dictionary();
    report.set("name", name);
    report.set("sid", ScreenTest::kSessionId);
    return "PARAM=" + report.jsonText();
}

// The task hall with offer walls from a scripted service, signed in, with no
// remote icons.
class TaskHallWallTest : public ScreenTest {
protected:
    TaskHallWallTest()
    {
        // The fetcher returns no bytes for any address, so cell icons never wait on the network.
        SDWebCacheCategory::setFetcher([](const std::string&) { return std::optional<kit::Bytes>(); });
        signIn();
        MyUserDefault::standardUserDefaults().setUserId(kUserId);
        // Every jfqClick report gets success, however many walls a test opens.
        service.replyAlways(kModule, "jfqClick", ServiceReplies::success());
        navigation = show(screen);
    }

    void loadWalls(const std::vector<std::string>& names)
    {
        // Each reply answers one request: the wall list gives every name kBeansPerWall, and the
        // apps page is empty so the table holds only wall rows.
        service.reply(kModule, "SpecalMission",
                      QuenmoorReplies::specialMission({.walls = QuenmoorReplies::wallsNamed(names, kBeansPerWall)}));
        service.reply(kModule, "GetApps1", QuenmoorReplies::appsPage({}));
        ASSERT_TRUE(hall.loadFirstList());
        // Exactly one apps request shows the first list was loaded once and not reloaded.
        ASSERT_EQ(service.requestsFor(kModule, "GetApps1").size(), 1u);
    }

    std::shared_ptr<NewJFQCell> wallRow(int row)
    {
        // reveal brings the row into view; the cast yields null when the cell there is not a wall
        // cell.
        return std::dynamic_pointer_cast<NewJFQCell>(hall.reveal(IndexPath::indexPathForRowInSection(row, 0)));
    }

    std::shared_ptr<TMAlertView> shownNotice() const
    {
        // Only direct subviews of the navigation view are searched; the first notice found wins,
        // and null means none is showing.
        for (const auto& view : navigation->view()->subviews()) {
            if (auto notice = std::dynamic_pointer_cast<TMAlertView>(view))
                return notice;
        }
        return nullptr;
    }

    std::vector<std::string> reportsReceived(std::size_t count)
    {
        // The wait is a non-fatal check, so the bodies come back even if fewer than count arrived,
        // and every recorded one is returned if more did.
        EXPECT_TRUE(waitForRequests(kModule, "jfqClick", count));
        std::vector<std::string> bodies;
        for (const auto& request : service.requestsFor(kModule, "jfqClick"))
            bodies.push_back(request.body);
        return bodies;
    }

    std::shared_ptr<TaskViewController> screen = TaskViewController::create();
    std::shared_ptr<kit::NavigationController> navigation;
    // Declared after screen, which it is built from, so member order keeps screen constructed
    // first.
    TaskHallDriver hall{env, touch, screen};
};

TEST_F(TaskHallWallTest, FiveWallsFillThreeRowsTaggedInOrderWithTheLastOneHalfEmpty)
{
    loadWalls(kWallNames);

    ASSERT_EQ(screen->tableView()->numberOfSections(), 1);
    // Five walls at two per row need three rows, the third holding only the fifth wall.
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    for (int row = 0; row < 3; ++row) {
        const auto cell = wallRow(row);
        ASSERT_NE(cell, nullptr) << row;
        // Tags number tiles across rows: row r holds tags 2r and 2r+1, so row 1 holds walls 2 and
        // 3.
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

    ASSERT_TRUE(hall.tapWallTile("艾德"));
    touch.wait(kSettleSeconds);
    const auto notice = shownNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->jfqCheckMark(), "艾德");
    // Ticking the check image before confirming is what keeps the notice from showing on the next
    // tile tap.
    touch.tap(notice->checkImage());
    touch.tap(notice->okContent());
    touch.wait(kSettleSeconds);

    ASSERT_EQ(AdNetworks::shared().showingWalls().size(), 1u);
    const auto wall = AdNetworks::shared().showingWalls().front();
    EXPECT_EQ(wall->network(), "aide");
    EXPECT_EQ(wall->userId(), std::to_string(kUserId));
    EXPECT_EQ(navigation->presentedViewController(), wall->screen());
    touch.tap(wall->closeButton());
    touch.wait(kSettleSeconds);

    ASSERT_TRUE(hall.tapWallTile("趣米"));
    touch.wait(kSettleSeconds);
    // The tick given at the first opening silences the notice for a different wall too.
    EXPECT_EQ(shownNotice(), nullptr);
    EXPECT_EQ(AdNetworks::shared().showingWalls().front()->network(), "qumi");

    auto reports = reportsReceived(2);
    // Sorting makes the comparison independent of the order in which the reports arrived.
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::string>{openingReport("aide_1"), openingReport("qumi_1")}));
}

TEST_F(TaskHallWallTest, TwoBannerNotificationsShortenTheTableOnceAndFailedLoadsAreRetriedFiveTimes)
{
    // Every banner load in this test fails, far more times than retries are allowed.
    AdNetworks::shared().failNextBannerLoads(100);
    auto& centre = kit::NotificationCenter::defaultCenter();

    centre.post(AppNotifications::kBannerNotification);
    centre.post(AppNotifications::kBannerNotification);
    env.runUntilIdle();

    // Two notifications shorten the table by one banner height only: 453 − 50 = 403.
    EXPECT_EQ(screen->tableView()->frame(), (kit::Rect{0, 64, 320, kTableSetUpHeight - 50}));
    const auto& banner = screen->hallBanner()->hallBannerView();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->superview(), screen->view());
    // The banner sits just above the bottom 51 points: y = 568 − 51 − 50 = 467.
    EXPECT_EQ(banner->frame(), (kit::Rect{0, 568 - 51 - 50, 320, 50}));
    // One first load plus five retries, all failing, gives six loads.
    EXPECT_EQ(banner->loadCount(), 6);
}

}
