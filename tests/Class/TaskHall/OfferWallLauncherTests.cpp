/*
 * Tests drive the task hall's offer-wall launcher through its tile action and check the reading
 * notice, which network wall opens, and the click report that each tap sends. The fixture shows a
 * plain screen in a navigation and builds a launcher on it. It also makes the service accept every
 * jfqClick report and signs in with a fixed user id and session. Helpers walk view trees to find
 * the notice or a wall's close button, wait for reports to arrive, and list the calls each
 * network's client received. A second fixture puts the hall in a navigation of its own, presented
 * over the key window's root, to check where walls land.
 */
#include "TaskHall/OfferWallLauncher.h"

#include "Base/AppConfig.h"
#include "Base/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Presentation/TMAlertView.h"
#include "Services/AdNetworks.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "support/Application/ScreenTest.h"
#include "support/Wire/QuenmoorReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using kit::AdNetworks;
using kit::OfferWall;

// Stored as the signed-in user; every wall shown is expected to be handed this id.
constexpr const char* kUserId = "100234";
// Session id; reportOf embeds it so that report bodies can be compared as exact strings.
constexpr const char* kSid = "sid-7f3a";
// Seconds to wait after a tap or close so that presentations finish before the view tree is
// inspected.
constexpr double kSettleSeconds = 1.0;

// Depth-first search that checks the view itself before its subviews and returns the first
// TMAlertView; nullptr means no notice is on screen.
std::shared_ptr<TMAlertView> findNotice(const std::shared_ptr<kit::View>& view)
{
    if (auto notice = std::dynamic_pointer_cast<TMAlertView>(view))
        return notice;
    for (const auto& subview : view->subviews()) {
        if (auto notice = findNotice(subview))
            return notice;
    }
    return nullptr;
}

class OfferWallLauncherTest : public ScreenTest {
protected:
    // Members initialise in declaration order, so the screen exists before show() puts it in a
    // navigation and before the launcher is built on it.
    std::shared_ptr<kit::ViewController> screen = kit::ViewController::create();
    std::shared_ptr<kit::NavigationController> navigation = show(screen);
    std::shared_ptr<OfferWallLauncher> launcher = OfferWallLauncher::create(screen);

    OfferWallLauncherTest()
    {
        // replyAlways lets every report in a test succeed, however many tiles are tapped.
        service.replyAlways("QuenmoorUI", "jfqClick", ServiceReplies::success());
        MyUserDefault::standardUserDefaults().setUserId(kUserId);
        signIn(kSid);
    }

    // The body of each jfqClick the service received, once `count` arrived.
    std::vector<std::string> reports(std::size_t count)
    {
        // Waits until at least `count` reports were recorded, then returns every recorded body in
        // arrival order, which may be more than `count`.
        env.runUntil([&] { return service.requestsFor("QuenmoorUI", "jfqClick").size() >= count; });
        std::vector<std::string> bodies;
        for (const auto& request : service.requestsFor("QuenmoorUI", "jfqClick"))
            bodies.push_back(request.body);
        return bodies;
    }

    static std::string reportOf(const char* statisticsName)
    {
        // For example, reportOf("x_1") gives PARAM={"name":"x_1","sid":"sid-7f3a"}; the raw
        // strings keep the quotes unescaped.
        return std::string(R"(PARAM={"name":")") + statisticsName + R"(","sid":")" + kSid + R"("})";
    }

    // The wall over the task hall, as the user sees it: its close button.
    std::shared_ptr<kit::Button> shownWallCloseButton() const
    {
        // A wall presented over the navigation is searched for in the presented view only;
        // otherwise the navigation's own view is searched, which covers walls added as subviews.
        const auto presented = navigation->presentedViewController();
        return presented ? findCloseButton(presented->view()) : findCloseButton(navigation->view());
    }

    static std::shared_ptr<kit::Button> findCloseButton(const std::shared_ptr<kit::View>& view)
    {
        // A button matches by its current title alone, so any button titled OfferWall::kCloseTitle
        // counts as the wall's close button.
        if (auto button = std::dynamic_pointer_cast<kit::Button>(view);
            button && button->currentTitle() == OfferWall::kCloseTitle)
            return button;
        for (const auto& subview : view->subviews()) {
            if (auto button = findCloseButton(subview))
                return button;
        }
        return nullptr;
    }

    void closeShownWall()
    {
        const auto close = shownWallCloseButton();
        // ASSERT in a void helper returns only from the helper; the calling test goes on after a
        // failure.
        ASSERT_NE(close, nullptr);
        touch.tap(close);
        touch.wait(kSettleSeconds);
    }

    void tapTile(const char* name)
    {
        // Calls the tile action directly instead of tapping a tile view, then waits for whatever
        // it presents.
        launcher->showTipAction(name);
        touch.wait(kSettleSeconds);
    }

    // The operations a network's client was asked, in order.
    static std::vector<std::string> methodsOf(const std::string& network)
    {
        std::vector<std::string> methods;
        // Only method names are kept; tests that check arguments read callsFor themselves.
        for (const auto& call : AdNetworks::shared().callsFor(network))
            methods.push_back(call.method);
        return methods;
    }

    std::size_t hallObservers(const char* notification) const
    {
        // Counts observers registered with the hall screen as observer, so tests can see whether
        // repeated opening adds duplicates.
        return kit::NotificationCenter::defaultCenter().observerCount(screen.get(), notification);
    }
};

TEST_F(OfferWallLauncherTest, NoticeFirstUntilTheUserTicksDoNotRemindAgain)
{
    // No check value is stored yet, so the tap must show the notice instead of a wall.
    tapTile("艾德");

    const auto notice = findNotice(window);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->alertViewTitle()->text(), "奖励来之不易，请仔细阅读");
    EXPECT_EQ(notice->fourContent()->text(), "4.获取的金豆奖励，可在“我的Marvik-收支明细”查看");
    EXPECT_EQ(notice->jfqCheckMark(), "艾德");
    EXPECT_FALSE(notice->isChecked());
    // Confirms that the wall is not even created while the notice is up.
    EXPECT_EQ(AdNetworks::shared().countOf("aide", OfferWall::kMethodCreate), 0u) << "no wall before the button";

    // The box is ticked before OK, so the launcher stores 1 and later taps skip the notice.
    touch.tap(notice->checkImage());
    touch.tap(notice->okContent());
    touch.wait(kSettleSeconds);

    EXPECT_EQ(findNotice(window), nullptr);
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getJFQIsCheck(), kit::Value(1));
    ASSERT_NE(shownWallCloseButton(), nullptr) << "the wall shows over the task hall";
    // The cached controller carries the signed-in user id.
    EXPECT_EQ(launcher->cachedWallController()->userId(), kUserId);
    closeShownWall();

    // With the stored tick, a second network opens straight away without a notice.
    tapTile("趣米");
    EXPECT_EQ(findNotice(window), nullptr);
    ASSERT_NE(shownWallCloseButton(), nullptr);
    auto received = reports(2);
    // Reports may arrive in any order; after sorting they match the expected list, which is
    // already in sorted order.
    std::sort(received.begin(), received.end());
    EXPECT_EQ(received, (std::vector<std::string>{reportOf("aide_1"), reportOf("qumi_1")}));
}

TEST_F(OfferWallLauncherTest, TheNoticesTipsWrapInsideThePanelAboveTheBox)
{
    tapTile("有米");
    const auto notice = findNotice(window);
    ASSERT_NE(notice, nullptr);

    const kit::Rect panel = notice->bounds();
    const kit::Rect card = notice->subviews().front()->frame();
    // Each tip must start at or below the bottom of the one before, starting from the title, so
    // the four tips stack without overlapping.
    double previousBottom = notice->alertViewTitle()->frame().maxY();
    for (const auto& tip : {notice->oneContent(), notice->twoContent(), notice->threeContent(), notice->fourContent()}) {
        SCOPED_TRACE(tip->text());
        const kit::Rect frame = tip->frame();
        EXPECT_TRUE(panel.contains(frame)) << "the tip runs past the panel";
        EXPECT_TRUE(card.contains(frame)) << "the tip runs past the card";
        // The height the tip needs when wrapped to its own width must fit within its frame, or the
        // text would be clipped.
        EXPECT_LE(tip->sizeThatFits({frame.width(), panel.height()}).height, frame.height())
            << "the wrapped tip is cut";
        EXPECT_GE(frame.minY(), previousBottom);
        previousBottom = frame.maxY();
    }
    // The last tip ends above both the check box and its label.
    EXPECT_LE(previousBottom, notice->checkImage()->frame().minY());
    EXPECT_LE(previousBottom, notice->tipContent()->frame().minY());
    EXPECT_TRUE(card.contains(notice->okContent()->frame()));
}

TEST_F(OfferWallLauncherTest, ZhiMengShowsTheNoticeThenOpensNothingAndReportsWithoutADictionary)
{
    tapTile("指盟");
    const auto notice = findNotice(window);
    ASSERT_NE(notice, nullptr);

    // OK is tapped without ticking the box, which is why nothing is stored afterwards.
    touch.tap(notice->okContent());
    touch.wait(kSettleSeconds);

    // A tile with no wall still sends one report, and its body carries no dictionary.
    EXPECT_EQ(reports(1), (std::vector<std::string>{"PARAM=(null)"}));
    EXPECT_TRUE(AdNetworks::shared().calls().empty());
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_TRUE(MyUserDefault::standardUserDefaults().getJFQIsCheck().isNothing()) << "the box was left empty";
}

TEST_F(OfferWallLauncherTest, AiDeReusesItsControllerWhileQuMiMakesANewWallEachTime)
{
    // A stored 1 skips the notice for every tile in this test.
    MyUserDefault::standardUserDefaults().setJFQIsCheck(1);

    tapTile("艾德");
    const auto firstController = launcher->cachedWallController();
    closeShownWall();
    tapTile("艾德");
    closeShownWall();
    tapTile("趣米");
    // The held wall is kept after it is closed, so the next tap can be compared with it.
    const auto firstQuMi = launcher->heldWall();
    closeShownWall();
    tapTile("趣米");

    auto& networks = AdNetworks::shared();
    EXPECT_EQ(launcher->cachedWallController(), firstController);
    // One create and two presents show that the first network's controller is reused across opens.
    EXPECT_EQ(networks.countOf("aide", OfferWall::kMethodCreate), 1u);
    EXPECT_EQ(networks.countOf("aide", OfferWall::kMethodPresent), 2u);
    // The other network's second tap built a new wall and a second create.
    EXPECT_NE(launcher->heldWall(), firstQuMi);
    EXPECT_EQ(networks.countOf("qumi", OfferWall::kMethodCreate), 2u);
    // The latest wall was never closed, so it is still showing.
    EXPECT_TRUE(launcher->heldWall()->isShowing());
    EXPECT_EQ(networks.configuration("qumi")["appChannel"], kit::Value(1000));
    // Four taps, four reports, whether the wall was reused or new.
    EXPECT_EQ(reports(4).size(), 4u);
}

TEST_F(OfferWallLauncherTest, AnUnknownCheckValueNeitherShowsTheNoticeNorOpensAWall)
{
    // 2 is neither unset nor 1: the tap must do nothing at all, not even report.
    MyUserDefault::standardUserDefaults().setJFQIsCheck(2);

    tapTile("有米");
    // Gives time for any delayed action before checking that none happened.
    env.fastForwardBy(kSettleSeconds);

    EXPECT_EQ(findNotice(window), nullptr);
    EXPECT_TRUE(AdNetworks::shared().calls().empty());
    EXPECT_EQ(service.requestCount(), 0u);
}

TEST_F(OfferWallLauncherTest, EachTileOpensItsNetworkWithTheUserIdAndReportsItsStatisticsName)
{
    struct Row {
        const char* tile;
        const char* network;
        const char* statisticsName;
    };
    // Rows without a network are tiles that open no wall but still report without a dictionary;
    // the last row is a name that is not in the launcher's list.
    const std::vector<Row> rows = {
        {"有米", "youmi", "youmi_1"},     {"点入", "dianru", "dianru_1"},     {"多盟", "duomeng", "duomeng_1"},
        {"易积分", "yijifen", "yijifen_1"}, {"力美", "limei", "limei_1"},     {"万普", "wanpu", "wanpu_1"},
        {"米迪", "midi", "midi_1"},       {"爱普", "aipu", "aipu_1"},       {"艾德", "aide", "aide_1"},
        {"触控", "chukong", "chukong_1"}, {"安沃", "anwo", "anwo_1"},       {"趣米", "qumi", "qumi_1"},
        {"巨朋", nullptr, nullptr},       {"磨盘", nullptr, nullptr},       {"点乐", nullptr, nullptr},
        {"新网络", nullptr, nullptr},
    };
    MyUserDefault::standardUserDefaults().setJFQIsCheck(1);

    std::vector<std::string> expected;
    for (const Row& row : rows) {
        // Taken before each tap so that tiles without a network can be shown to add no client
        // call.
        const std::size_t callsBefore = AdNetworks::shared().calls().size();
        tapTile(row.tile);
        expected.push_back(row.statisticsName ? reportOf(row.statisticsName) : "PARAM=(null)");
        if (!row.network) {
            EXPECT_EQ(AdNetworks::shared().calls().size(), callsBefore) << row.tile;
            EXPECT_EQ(shownWallCloseButton(), nullptr) << row.tile;
            continue;
        }
        // Each network appears once in the table, so exactly one create is expected for it.
        EXPECT_EQ(AdNetworks::shared().countOf(row.network, OfferWall::kMethodCreate), 1u) << row.tile;
        bool shownWithUser = false;
        for (const auto& call : AdNetworks::shared().callsFor(row.network)) {
            // A wall counts as shown whether it was presented or shown in a view, as long as the
            // call carried the user id.
            const bool shows = call.method == OfferWall::kMethodPresent || call.method == OfferWall::kMethodShowInView;
            shownWithUser = shownWithUser || (shows && call.arguments["userId"] == kit::Value(kUserId));
        }
        EXPECT_TRUE(shownWithUser) << row.tile;
        closeShownWall();
        EXPECT_EQ(shownWallCloseButton(), nullptr) << row.tile;
    }
    // The reports travel on connections of their own, so they may arrive in any order.
    auto received = reports(rows.size());
    // Both lists are sorted because the reports travel independently.
    std::sort(received.begin(), received.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(received, expected);
}

TEST_F(OfferWallLauncherTest, YouMiCoversTheKeyWindowAndYiJiFenAsksForTheStartingScore)
{
    MyUserDefault::standardUserDefaults().setJFQIsCheck(1);

    tapTile("有米");
    // Exactly one wall is showing after the first tap.
    ASSERT_EQ(AdNetworks::shared().showingWalls().size(), 1u);
    const auto youMi = AdNetworks::shared().showingWalls().back();
    EXPECT_EQ(youMi->fullScreenWindow(), kit::Screen::main().keyWindow());
    // The exact order is configure, create, user id, three options, full-screen window, then
    // present.
    const std::vector<std::string> youMiSteps{AdNetworks::kMethodConfigure,   OfferWall::kMethodCreate,
                                              OfferWall::kMethodSetUserId,    OfferWall::kMethodSetOption,
                                              OfferWall::kMethodSetOption,    OfferWall::kMethodSetOption,
                                              OfferWall::kMethodSetFullScreenWindow, OfferWall::kMethodPresent};
    EXPECT_EQ(methodsOf("youmi"), youMiSteps);
    // Index 6 is the full-screen window call: 0 configure, 1 create, 2 user id, 3 to 5 options, 6
    // window, 7 present.
    EXPECT_EQ(AdNetworks::shared().callsFor("youmi").at(6).arguments["keyWindow"], kit::Value(true));
    closeShownWall();

    tapTile("易积分");
    // This network is asked for its starting score right after it is configured and before its
    // wall is created.
    const std::vector<std::string> yiJiFenSteps{AdNetworks::kMethodConfigure, AdNetworks::kMethodRequestStartingScore,
                                                OfferWall::kMethodCreate, OfferWall::kMethodSetUserId,
                                                OfferWall::kMethodPresent};
    EXPECT_EQ(methodsOf("yijifen"), yiJiFenSteps);
    closeShownWall();
    EXPECT_EQ(reports(2).size(), 2u);
}

TEST_F(OfferWallLauncherTest, TheHallObservesWanPusTwoNotificationsOnceHoweverOftenItOpens)
{
    MyUserDefault::standardUserDefaults().setJFQIsCheck(1);
    // Zero before the first open, so the hall starts observing only when that network's wall is
    // first shown.
    EXPECT_EQ(hallObservers(AdNetworks::kConnectedNotification), 0u);

    tapTile("万普");
    EXPECT_EQ(hallObservers(AdNetworks::kConnectedNotification), 1u);
    EXPECT_EQ(hallObservers(AdNetworks::kWallClosedNotification), 1u);
    closeShownWall();
    tapTile("万普");
    closeShownWall();

    // After two opens each notification still has one observer, so repeated opening does not
    // register again.
    EXPECT_EQ(hallObservers(AdNetworks::kConnectedNotification), 1u);
    EXPECT_EQ(hallObservers(AdNetworks::kWallClosedNotification), 1u);
    EXPECT_EQ(AdNetworks::shared().countOf("wanpu", OfferWall::kMethodPresent), 2u);
    EXPECT_EQ(reports(2).size(), 2u);
}

TEST_F(OfferWallLauncherTest, AnWoIsAskedForItsLastErrorOnlyWhenItsWallFailsToShow)
{
    MyUserDefault::standardUserDefaults().setJFQIsCheck(1);

    tapTile("安沃");
    // A wall that shows successfully never prompts a request for the last error.
    EXPECT_EQ(AdNetworks::shared().countOf("anwo", OfferWall::kMethodFetchLastError), 0u);
    closeShownWall();

    // From here on, presenting this network's wall fails.
    AdNetworks::shared().setPresentationFails("anwo", true);
    tapTile("安沃");
    // The failed wall leaves no close button on screen.
    EXPECT_EQ(shownWallCloseButton(), nullptr);
    // Fetching the last error is the final call made after the failed present.
    EXPECT_EQ(methodsOf("anwo").back(), OfferWall::kMethodFetchLastError);
    EXPECT_EQ(AdNetworks::shared().countOf("anwo", OfferWall::kMethodFetchLastError), 1u);
    // The wall that failed is still reported.
    EXPECT_EQ(reports(2), (std::vector<std::string>{reportOf("anwo_1"), reportOf("anwo_1")}));
}

TEST_F(OfferWallLauncherTest, NetworksGetTheConfiguredIdentifiersAndDianRuItsKeyBack)
{
    // The configured publisher id must reach the first call made for that network.
    configure("ZOMARVIK_AIDE_PUBLISHER_ID", "0123456789abcdef0123456789abcdef");
    MyUserDefault::standardUserDefaults().setJFQIsCheck(1);

    tapTile("艾德");
    closeShownWall();
    tapTile("点入");

    const auto aide = AdNetworks::shared().callsFor("aide").front();
    EXPECT_EQ(aide.arguments["publisherId"], kit::Value("0123456789abcdef0123456789abcdef"));
    // The app key comes from AppConfig; it is expected in the network's configuration and again as
    // an argument of the present call.
    const auto dianRuKey = AppConfig::adNetworkSetting(AdNetworkSetting::DianruAppKey);
    EXPECT_EQ(AdNetworks::shared().configuration("dianru")["applicationKey"], kit::Value(dianRuKey));
    // The channel configured for this network is the fixed string checked here.
    EXPECT_EQ(AdNetworks::shared().configuration("dianru")["channel"], kit::Value("zomarvik"));
    const auto shown = AdNetworks::shared().callsFor("dianru").back();
    EXPECT_EQ(shown.method, OfferWall::kMethodPresent);
    EXPECT_EQ(shown.arguments["applicationKey"], kit::Value(dianRuKey));
    EXPECT_EQ(shown.arguments["userId"], kit::Value(kUserId));
}

}

namespace {

// The task hall in a navigation of its own, presented over the key
// window's navigation.
class OfferWallLauncherOwnNavigationTest : public ScreenTest {
protected:
    // A stored 1 keeps the notice out of the way so that every tap opens a wall.
    OfferWallLauncherOwnNavigationTest()
    {
        service.replyAlways("QuenmoorUI", "jfqClick", ServiceReplies::success());
        MyUserDefault::standardUserDefaults().setUserId(kUserId);
        MyUserDefault::standardUserDefaults().setJFQIsCheck(1);
        signIn(kSid);
    }

    // These members are initialised before the constructor body runs, so the hall is shown and the
    // launcher built before the user id and sign-in are set.
    std::shared_ptr<kit::ViewController> screen = kit::ViewController::create();
    OwnNavigation shown = showInOwnNavigation(screen);
    std::shared_ptr<OfferWallLauncher> launcher = OfferWallLauncher::create(screen);
};

TEST_F(OfferWallLauncherOwnNavigationTest, WallsCoveringTheScreenShowOverTheHallsOwnNavigationInItsWindow)
{
    struct Row {
        const char* tile;
        const char* network;
    };
    const std::vector<Row> rows = {{"有米", "youmi"}, {"万普", "wanpu"}, {"力美", "limei"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tile);
        launcher->showTipAction(row.tile);
        touch.wait(kSettleSeconds);
        ASSERT_EQ(AdNetworks::shared().showingWalls().size(), 1u);
        const auto wall = AdNetworks::shared().showingWalls().back();
        EXPECT_EQ(wall->network(), row.network);
        // A wall is over the hall's navigation if that navigation presents it or if the wall's
        // view is added straight into the navigation's view.
        const bool overOwn = shown.own->presentedViewController() == wall->screen() ||
                             wall->screen()->view()->superview() == shown.own->view();
        EXPECT_TRUE(overOwn);
        // The key window's root must still present only the hall's navigation, with no wall over
        // it.
        EXPECT_EQ(shown.windowRoot->presentedViewController(), shown.own) << "nothing over the key window's root";
        if (row.network == std::string("youmi")) {
            // The full-screen wall covers the window that holds the hall's navigation.
            EXPECT_EQ(wall->fullScreenWindow(), window);
        }
        // The wall is closed directly rather than through its close button.
        wall->close();
        touch.wait(kSettleSeconds);
    }
    // One report is expected per tile opened.
    EXPECT_TRUE(waitForRequests("QuenmoorUI", "jfqClick", rows.size()));
}

}
