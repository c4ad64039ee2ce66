#include "Application/RVViewController.h"

#include "ActivityCentre/ActivityCenterViewController.h"
#include "Application/RvNavigationController.h"
#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Device/Device.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Progress.h"
#include "Foundation/UserDefaults.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "LB_Utilities/nowTime.h"
#include "MyAccount/NewUserCenterController.h"
#include "MyAccount/User.h"
#include "Presentation/LoadingView.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/RewardViewController.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/TaskViewController.h"
#include "UI/AlertView.h"
#include "UI/Application.h"
#include "UI/Window.h"
#include "Wire/ServiceRequest.h"
#include "support/Application/TabBarTest.h"
#include "support/Wire/ActivityCentreReplies.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/LoginReplies.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Tab = RVViewController::Tab;

constexpr const char* kBuildVersion = "1.0";
constexpr long long kBalance = 100;
constexpr double kAlertSettleSeconds = 1;
// How long a request that ought not to come is given to show up.
constexpr double kQuietSeconds = 0.2;

int tabIndex(Tab tab)
{
    return static_cast<int>(tab) - 1;
}

// The application as it stands after launch: the tab bar with its four tab
// roots under the root navigation controller, in the key window.
class RootTabBarTest : public TabBarTest {
protected:
    void SetUp() override
    {
        answerTheTabsQuietly(AwardReplies::prizes(1), kBalance);
        kit::Device device = kit::Device::iPhone5();
        device.setBuildVersion(kBuildVersion);
        kit::Device::setCurrent(device);
        // Signed in, so that the account tab's reloads go out as requests.
        signIn();
        launchTabBar();
    }

    // No request of the task hall is left under way when the service stops.
    void TearDown() override
    {
        settleTaskHall();
        settlePrizeTab();
    }

    void tapTab(Tab tab) { touch.tap(tabBar->tabButton(tab)); }

    // Leaves the tab shown for the task hall, which then waits for something
    // of its own, and lets the tab's held requests time out and their
    // replies come late: no animation of the tab is left turning, none of
    // this shows an alert, and the task hall's animation goes on.
    void leaveAndLetTheHeldEndsCome(const std::vector<std::shared_ptr<ScriptedServer::Hold>>& held)
    {
        tapTab(Tab::TaskHall);
        settleTaskHall();
        EXPECT_FALSE(LoadingView::showLoadingView().animationView()) << "no animation is left turning";
        auto othersWait = LoadingView::showLoadingView().claim();
        for (int timeOut = 0; timeOut < 3; ++timeOut)
            env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        for (const auto& hold : held)
            hold->release();
        ASSERT_TRUE(waitForRepliesToArrive());
        EXPECT_TRUE(LoadingView::showLoadingView().animationView()) << "the other screen's animation goes on";
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        othersWait.letGo();
    }

    static MyUserDefault& settings() { return MyUserDefault::standardUserDefaults(); }

    bool onScreen(const std::shared_ptr<kit::ViewController>& screen) const
    {
        return screen->isViewLoaded() && screen->viewIfLoaded()->window() == window;
    }

    // Lets a load of the task hall that is under way come to its end; a flag
    // left set by a leave that cut its request off has none to wait for.
    void settleTaskHall()
    {
        env.runUntil([&] { return !tabBar->task()->isRequesting() || nothingUnderWay(); });
        env.runUntilIdle();
    }

    // Lets a load of the prize list and a balance request that are under way
    // come to their end.
    void settlePrizeTab()
    {
        env.runUntil([&] {
            return (!tabBar->reward()->isRequesting() && !tabBar->reward()->isRequestingWithGold()) || nothingUnderWay();
        });
        env.runUntilIdle();
    }

    // No request is on its way or waiting for its reply to be delivered.
    static bool nothingUnderWay() { return kit::Progress::underWay().empty(); }

    // How often the prize tab loaded its list (its page requests reaching the
    // service). Waits for `expected` loads, then a moment for any more.
    int prizeLoads(std::size_t expected)
    {
        const auto loads = [&] { return service.requestsFor("AwardUI", "GetAwardList").size(); };
        env.runUntil([&] { return loads() >= expected; });
        env.runUntil([&] { return loads() > expected; }, kQuietSeconds);
        return int(loads());
    }

    // How often the prize tab asked for the balance.
    int balanceRequests(std::size_t expected)
    {
        const auto requests = [&] { return service.requestsFor("MyCenterUI", "GetUserInfo").size(); };
        env.runUntil([&] { return requests() >= expected; });
        env.runUntil([&] { return requests() > expected; }, kQuietSeconds);
        return int(requests());
    }

    // How often the task hall loaded its lists: its first request reaching
    // the service. Waits for `expected` loads, then a moment for any more.
    int taskHallLoads(std::size_t expected)
    {
        const auto loads = [&] { return service.requestsFor("QuenmoorUI", "SpecalMission").size(); };
        env.runUntil([&] { return loads() >= expected; });
        env.runUntil([&] { return loads() > expected; }, kQuietSeconds);
        return int(loads());
    }

    // How often the activity centre's lists asked for a first page, all
    // three together. Waits for `expected` loads, then a moment for any more.
    int activityListLoads(std::size_t expected)
    {
        const auto loads = [&] {
            std::size_t sent = 0;
            for (const char* list : {"GetActList", "GetShowOrderList", "GetShareReward"})
                sent += service.requestsFor("ActivityUI", list).size();
            return sent;
        };
        env.runUntil([&] { return loads() >= expected; });
        env.runUntil([&] { return loads() > expected; }, kQuietSeconds);
        return int(loads());
    }

    // How often a tab was told to reload: the requests its reloads send (the
    // activity centre: its lists'; the account tab: the profile's, which the
    // prize tab's balance request shares).
    int reloadsOf(Tab tab, std::size_t expected = 0)
    {
        switch (tab) {
        case Tab::TaskHall:
            return taskHallLoads(expected);
        case Tab::Prize:
            return prizeLoads(expected);
        case Tab::Account:
            return balanceRequests(expected);
        case Tab::ActivityCentre:
            return activityListLoads(expected);
        }
        return 0;
    }

    bool isRequesting(Tab tab) const
    {
        switch (tab) {
        case Tab::TaskHall:
            return tabBar->task()->isRequesting();
        case Tab::Prize:
            return tabBar->reward()->isRequesting();
        case Tab::Account:
            return tabBar->user()->isRequesting();
        case Tab::ActivityCentre:
            return tabBar->active()->takePartTableView()->isRequesting();
        }
        return false;
    }

    void setRequesting(Tab tab, bool requesting)
    {
        switch (tab) {
        case Tab::TaskHall:
            tabBar->task()->setIsRequesting(requesting);
            break;
        case Tab::Prize:
            // The prize list is under way while a page request waits for its
            // reply: one is held (its late reply belongs to a restarted list).
            if (requesting) {
                const std::size_t sent = service.requestsFor("AwardUI", "GetAwardList").size();
                service.replyHeld("AwardUI", "GetAwardList", "{}");
                tabBar->reward()->requestToGoodsAry();
                env.runUntil([&] { return service.requestsFor("AwardUI", "GetAwardList").size() > sent; });
            }
            break;
        case Tab::Account:
            tabBar->user()->setIsRequesting(requesting);
            break;
        case Tab::ActivityCentre: {
            const auto& centre = *tabBar->active();
            centre.takePartTableView()->setIsRequesting(requesting);
            centre.showPostsTableView()->setIsRequesting(requesting);
            centre.shareTableView()->setIsRequesting(requesting);
            break;
        }
        }
    }

    // Fills the lists of the task hall or the prize tab with one entry, or
    // leaves one of them empty.
    void setListsFilled(Tab tab, bool filled)
    {
        kit::Value one = kit::Value::list();
        one.append(kit::Value::dictionary());
        if (tab == Tab::TaskHall) {
            tabBar->task()->setJifenAry(one);
            tabBar->task()->setAppAry(filled ? std::vector{std::make_shared<GameGroup>()}
                                             : std::vector<std::shared_ptr<GameGroup>>{});
        } else if (tab == Tab::Prize) {
            tabBar->reward()->setAllGoodsAry(
                filled ? std::vector{GoodsModel::initGoodsModelByDictionary(AwardReplies::prize({}))}
                       : std::vector<std::shared_ptr<GoodsModel>>{});
        }
    }

    // Stores the time of the tab's last load `ageSeconds` ago, or removes it.
    void setLastLoad(Tab tab, std::optional<long long> ageSeconds)
    {
        if (tab != Tab::TaskHall && tab != Tab::Prize) {
            return;
        }
        if (!ageSeconds) {
            kit::UserDefaults::standardUserDefaults().removeObjectForKey(
                tab == Tab::TaskHall ? "daTingRefreshTime" : "rewordRefreshTime");
            return;
        }
        const long long time = nowTime::getNowTime() - *ageSeconds;
        tab == Tab::TaskHall ? settings().setDaTingRefreshTime(time) : settings().setRewordRefreshTime(time);
    }

    // Stores the offer, runs the check and lets the delay pass.
    void promptFor(const kit::Value& update)
    {
        settings().setUpdate(update);
        tabBar->checkUpdate();
        env.fastForwardBy(update["Delay"].doubleValue() + kAlertSettleSeconds);
    }

    static std::vector<std::string> buttonsOf(const kit::AlertView& alert)
    {
        std::vector<std::string> titles;
        for (int index = 0; index < alert.numberOfButtons(); ++index) {
            titles.push_back(alert.buttonTitleAtIndex(index));
        }
        return titles;
    }
};

TEST_F(RootTabBarTest, TappingATabSelectsItAndShowsItsRoot)
{
    const std::vector<std::shared_ptr<kit::ViewController>> roots{tabBar->task(), tabBar->active(), tabBar->reward(),
                                                                  tabBar->user()};
    EXPECT_EQ(tabBar->marviktype(), Tab::TaskHall);
    EXPECT_TRUE(onScreen(tabBar->task()));
    for (const Tab tab : {Tab::Account, Tab::Prize, Tab::ActivityCentre, Tab::TaskHall, Tab::Prize}) {
        SCOPED_TRACE(tabIndex(tab));
        tapTab(tab);
        EXPECT_EQ(tabBar->selectedIndex(), std::size_t(tabIndex(tab)));
        EXPECT_EQ(tabBar->marviktype(), tab);
        for (int index = 0; index < RVViewController::kTabCount; ++index) {
            const bool chosen = index == tabIndex(tab);
            EXPECT_EQ(onScreen(roots[std::size_t(index)]), chosen) << index;
            EXPECT_EQ(tabBar->tabIcon(index)->isHighlighted(), chosen) << index;
            EXPECT_EQ(tabBar->tabTitle(index)->textColor(),
                      chosen ? RVViewController::kSelectedTitleColor : RVViewController::kTitleColor)
                << index;
        }
    }
    // The bar stays in front of whatever tab shows.
    EXPECT_EQ(tabBar->view()->subviews().back(), tabBar->tabButton(3));
}

TEST_F(RootTabBarTest, GoBackToMarvikChoosesTheTaskHallAsATapWould)
{
    tapTab(Tab::Prize);
    const int reloads = reloadsOf(Tab::TaskHall);

    kit::NotificationCenter::defaultCenter().post(AppNotifications::kGoBackToMarvikNotification);

    EXPECT_EQ(tabBar->selectedIndex(), 0u);
    EXPECT_EQ(tabBar->marviktype(), Tab::TaskHall);
    EXPECT_TRUE(onScreen(tabBar->task()));
    EXPECT_TRUE(tabBar->tabIcon(0)->isHighlighted());
    EXPECT_FALSE(tabBar->tabIcon(2)->isHighlighted());
    // Its lists are empty, so the refresh rule reloads it.
    EXPECT_EQ(taskHallLoads(std::size_t(reloads) + 1), reloads + 1);
}

TEST_F(RootTabBarTest, EachTabReloadsAsItsRefreshRuleSays)
{
    struct Case {
        const char* what;
        Tab tab;
        bool fromAnotherTab;
        bool listFilled;
        bool requesting;
        std::optional<long long> ageSeconds;  // since the last load; nothing when never stored
        std::optional<int> periodSeconds;     // "ViewFreshTime"; nothing when not stored (30 s)
        bool reloads;
    };
    const Case cases[] = {
        {"task hall shown, a list empty, requesting", Tab::TaskHall, false, false, true, 5, {}, true},
        {"task hall shown, filled, idle, long ago", Tab::TaskHall, false, true, false, 100, {}, false},
        {"task hall shown, stale request after the period", Tab::TaskHall, false, true, true, 31, {}, true},
        {"task hall shown, request within the period", Tab::TaskHall, false, true, true, 29, {}, false},
        {"task hall entered, idle, exactly the period", Tab::TaskHall, true, true, false, 30, {}, true},
        {"task hall entered, idle, within the period", Tab::TaskHall, true, true, false, 29, {}, false},
        {"task hall entered, idle, never loaded", Tab::TaskHall, true, true, false, {}, {}, true},
        {"task hall entered, requesting, within the period", Tab::TaskHall, true, true, true, 10, {}, false},
        {"task hall entered, stale request", Tab::TaskHall, true, true, true, 40, {}, true},
        {"task hall entered, requesting, never loaded", Tab::TaskHall, true, true, true, {}, {}, true},
        {"task hall entered, stored period not over", Tab::TaskHall, true, true, false, 50, 60, false},
        {"task hall entered, stored period over", Tab::TaskHall, true, true, false, 61, 60, true},
        {"prize tab entered 31 s after its load", Tab::Prize, true, true, false, 31, {}, true},
        {"prize tab entered within the period", Tab::Prize, true, true, false, 10, {}, false},
        {"prize tab shown, list empty, requesting", Tab::Prize, false, false, true, 1, {}, true},
        {"prize tab shown, filled, idle, long ago", Tab::Prize, false, true, false, 100, {}, false},
        {"prize tab shown, stale request", Tab::Prize, false, true, true, 31, {}, true},
        {"prize tab entered, stored period over", Tab::Prize, true, true, false, 11, 10, true},
        {"activity centre entered, idle", Tab::ActivityCentre, true, true, false, {}, {}, true},
        {"activity centre entered, requesting", Tab::ActivityCentre, true, true, true, {}, {}, false},
        {"activity centre shown", Tab::ActivityCentre, false, true, false, {}, {}, false},
        {"account tab entered, idle", Tab::Account, true, true, false, {}, {}, true},
        {"account tab entered, requesting", Tab::Account, true, true, true, {}, {}, false},
        {"account tab shown", Tab::Account, false, true, false, {}, {}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        launchTabBar();
        // Visit the tab once, so that its view is loaded, then leave it when
        // it is to be entered from another tab.
        tapTab(row.tab);
        if (row.fromAnotherTab) {
            // The task hall's, the activity centre's lists and the account's
            // profile have their first replies before the tab is left, so
            // the leave cuts off none of their requests: what it cut off the
            // tab asks for again itself on return, which is not a reload
            // (ActivityCentreAsksOnceOnReturnForWhatItsLeaveCutOff,
            // AccountTabLeftWithItsProfileHeld...).
            if (row.tab != Tab::Prize) {
                ASSERT_TRUE(waitForRepliesToArrive());
            }
            tapTab(row.tab == Tab::TaskHall ? Tab::Account : Tab::TaskHall);
        }
        settleTaskHall();
        settlePrizeTab();
        setListsFilled(row.tab, row.listFilled);
        setRequesting(row.tab, row.requesting);
        setLastLoad(row.tab, row.ageSeconds);
        if (row.periodSeconds) {
            settings().setViewFreshTime(*row.periodSeconds);
        } else {
            settings().setViewFreshTime(kit::Value());
        }
        // Only the prize list's request under way is held; every other
        // request is let come to its end, so the counts are exact.
        const bool held = row.tab == Tab::Prize && row.requesting;
        if (!held) {
            ASSERT_TRUE(waitForRepliesToArrive());
        }
        const int before = reloadsOf(row.tab);

        tapTab(row.tab);

        // A stale flag is cleared before the reload; a running request is
        // otherwise left as it is. Every reload is a request of its own.
        const bool listTab = row.tab == Tab::TaskHall || row.tab == Tab::Prize;
        const bool clearedStale = row.reloads && row.requesting && row.listFilled && listTab;
        const bool reloadRequests = row.reloads;
        EXPECT_EQ(isRequesting(row.tab), reloadRequests || (row.requesting && !clearedStale));
        if (!held) {
            ASSERT_TRUE(waitForRepliesToArrive());
        }
        const int expected = before + (row.reloads ? 1 : 0) * (row.tab == Tab::ActivityCentre ? 3 : 1);
        if (row.tab == Tab::TaskHall) {
            EXPECT_EQ(taskHallLoads(std::size_t(expected)), expected);
        } else if (row.tab == Tab::Prize) {
            EXPECT_EQ(prizeLoads(std::size_t(expected)), expected);
        } else {
            EXPECT_EQ(reloadsOf(row.tab, std::size_t(expected)), expected);
        }
        service.releaseAll();
        settleTaskHall();
        settlePrizeTab();
    }
}

TEST_F(RootTabBarTest, StoredLoadTimesAtTheEndsOfTheRangeAreReadAsFarAway)
{
    setListsFilled(Tab::TaskHall, true);
    tapTab(Tab::Account);

    // Ages beyond the range count as long past: the hall reloads.
    const int loads = reloadsOf(Tab::TaskHall);
    settings().setDaTingRefreshTime(std::numeric_limits<long long>::min());
    tapTab(Tab::TaskHall);
    EXPECT_EQ(taskHallLoads(std::size_t(loads) + 1), loads + 1);

    // A load far in the future is within any period.
    tapTab(Tab::Account);
    tabBar->task()->setIsRequesting(false);
    settings().setDaTingRefreshTime(std::numeric_limits<long long>::max());
    tapTab(Tab::TaskHall);
    EXPECT_EQ(taskHallLoads(std::size_t(loads) + 1), loads + 1);
}

TEST_F(RootTabBarTest, PrizeTabAsksForTheBalanceUnlessSuchARequestRuns)
{
    tabBar->reward()->setIsRequestingWithGold(false);
    tapTab(Tab::Prize);
    EXPECT_EQ(balanceRequests(1), 1);
    settlePrizeTab();
    tapTab(Tab::Prize);
    EXPECT_EQ(balanceRequests(2), 2);
    settlePrizeTab();
    tabBar->reward()->setIsRequestingWithGold(true);
    tapTab(Tab::Prize);
    EXPECT_EQ(balanceRequests(2), 2);
    tabBar->reward()->setIsRequestingWithGold(false);
}

// Left for another tab while its first page and its balance are held, the
// prize tab shows nothing for them: its page's time-outs send nothing again
// and show no alert, and the late replies stop no other screen's loading
// animation. Back on the tab, it asks once for what the leave cut off. The
// balance is its owner's question, not the tab's: it is asked again after
// its time-out whatever shows, and the answer ends it; the tab bar asks
// again on the return.
TEST_F(RootTabBarTest, PrizeTabLeftWithItsRequestsHeldShowsNothingForThemAndAsksAgainOnReturn)
{
    const auto sent = [&](const char* module, const char* method) {
        return service.requestsFor(module, method).size();
    };
    const std::size_t pages = sent("AwardUI", "GetAwardList");
    const std::size_t balances = sent("MyCenterUI", "GetUserInfo");
    const auto page = service.replyHeld("AwardUI", "GetAwardList",
                                        AwardReplies::awardPage({.awards = AwardReplies::prizes(3), .bean = 900}));
    std::vector<std::shared_ptr<ScriptedServer::Hold>> held{page};
    const std::size_t balanceSends = TimeoutRetry::kRetriesBeforeGivingUp + 1;
    for (std::size_t send = 0; send < balanceSends; ++send)
        held.push_back(service.replyHeld("MyCenterUI", "GetUserInfo", AwardReplies::userInfo(900)));
    tapTab(Tab::Prize);
    ASSERT_TRUE(waitForRequests("AwardUI", "GetAwardList", pages + 1));
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", balances + 1));
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    ASSERT_NO_FATAL_FAILURE(leaveAndLetTheHeldEndsCome(held));
    EXPECT_EQ(sent("AwardUI", "GetAwardList"), pages + 1) << "a time-out sends nothing again";
    EXPECT_EQ(balanceRequests(balances + balanceSends), int(balances + balanceSends));
    EXPECT_TRUE(tabBar->reward()->allGoodsAry().empty());

    tapTab(Tab::Prize);
    EXPECT_EQ(prizeLoads(pages + 2), int(pages + 2));
    EXPECT_EQ(balanceRequests(balances + balanceSends + 1), int(balances + balanceSends + 1));
    settlePrizeTab();
    EXPECT_EQ(tabBar->reward()->allGoodsAry().size(), 1u);
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
}

// The account tab, left while its profile is held, shows nothing for it
// either, and asks for it once on return.
// Left for another tab while its page is held, the task hall shows nothing
// for it: its time-outs send nothing again and show no alert, and the late
// page fills nothing and stops no other screen's loading animation. Back on
// the tab, it asks once more for what the leave cut off.
TEST_F(RootTabBarTest, TaskHallLeftWithItsPageHeldShowsNothingForItAndAsksAgainOnReturn)
{
    const auto sent = [&] { return service.requestsFor("QuenmoorUI", "GetApps1").size(); };
    const std::size_t pages = sent();
    const auto page = service.replyHeld(
        "QuenmoorUI", "GetApps1", R"({"flag":1,"body":{"Apps":[{"AppId":1,"MissionState":1}],"CurPage":1,"MaxPage":1}})");
    tapTab(Tab::TaskHall);
    ASSERT_TRUE(waitForRequests("QuenmoorUI", "GetApps1", pages + 1));
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    tapTab(Tab::Account);
    env.runUntil([&] { return !tabBar->user()->isRequesting(); });
    EXPECT_FALSE(LoadingView::showLoadingView().animationView()) << "no animation is left turning";

    // The account tab waits for something of its own.
    auto othersWait = LoadingView::showLoadingView().claim();
    for (int timeOut = 0; timeOut < 3; ++timeOut)
        env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    page->release();
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_TRUE(LoadingView::showLoadingView().animationView()) << "the other screen's animation goes on";
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    EXPECT_EQ(sent(), pages + 1) << "a time-out sends nothing again";
    EXPECT_TRUE(tabBar->task()->appAry().empty()) << "the late page fills nothing";
    othersWait.letGo();

    tapTab(Tab::TaskHall);
    ASSERT_TRUE(waitForRequests("QuenmoorUI", "GetApps1", pages + 2));
    settleTaskHall();
    EXPECT_EQ(sent(), pages + 2) << "what the leave cut off is asked for once";
    EXPECT_EQ(tabBar->task()->appAry().size(), 1u);
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
}

// The tab's first choice starts its load before its view loads; the view's
// load sends no second request, and the tab is loading until its reply.
TEST_F(RootTabBarTest, AccountTabChosenForTheFirstTimeAsksForItsProfileOnce)
{
    const auto profile = service.replyHeld("MyCenterUI", "GetUserInfo", AwardReplies::userInfo(900));
    tapTab(Tab::Account);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo"));
    EXPECT_TRUE(tabBar->user()->isRequesting());
    profile->release();
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(service.requestsFor("MyCenterUI", "GetUserInfo").size(), 1u);
    EXPECT_FALSE(tabBar->user()->isRequesting());
    ASSERT_NE(tabBar->user()->user(), nullptr);
    EXPECT_EQ(tabBar->user()->user()->userBean(), 900);
}

TEST_F(RootTabBarTest, AccountTabLeftWithItsProfileHeldShowsNothingForItAndAsksAgainOnReturn)
{
    // The tab's first visit loads its view and its profile.
    tapTab(Tab::Account);
    ASSERT_TRUE(waitForRepliesToArrive());
    tapTab(Tab::TaskHall);
    settleTaskHall();
    const auto sent = [&] { return service.requestsFor("MyCenterUI", "GetUserInfo").size(); };
    const std::size_t profiles = sent();
    const auto profile = service.replyHeld("MyCenterUI", "GetUserInfo", AwardReplies::userInfo(900));
    tapTab(Tab::Account);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", profiles + 1));
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    ASSERT_NO_FATAL_FAILURE(leaveAndLetTheHeldEndsCome({profile}));
    EXPECT_EQ(sent(), profiles + 1) << "a time-out sends nothing again";

    service.reply("MyCenterUI", "GetUserInfo", AwardReplies::userInfo(950));
    tapTab(Tab::Account);
    ASSERT_TRUE(waitForRequests("MyCenterUI", "GetUserInfo", profiles + 2));
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(sent(), profiles + 2) << "what the leave cut off is asked for once";
    EXPECT_FALSE(tabBar->user()->isRequesting());
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
}

TEST_F(RootTabBarTest, ActivityCentreLeavesAListWithARequestAlone)
{
    tapTab(Tab::ActivityCentre);
    const auto& centre = *tabBar->active();
    // The lists' own first pages, asked for as they were built, are
    // answered, so the leave cuts off none of them.
    ASSERT_TRUE(waitForRepliesToArrive());
    tapTab(Tab::TaskHall);
    centre.showPostsTableView()->setIsRequesting(true);

    const auto sent = [&](const char* list) { return service.requestsFor("ActivityUI", list).size(); };
    const std::size_t daily = sent("GetActList");
    const std::size_t board = sent("GetShowOrderList");
    const std::size_t shares = sent("GetShareReward");

    tapTab(Tab::ActivityCentre);

    EXPECT_EQ(activityListLoads(daily + board + shares + 2), int(daily + board + shares + 2));
    EXPECT_EQ(sent("GetActList"), daily + 1);
    EXPECT_EQ(sent("GetShowOrderList"), board) << "the board's request under way is left alone";
    EXPECT_EQ(sent("GetShareReward"), shares + 1);
}

// Left for another tab while the show-off board's first page is held, the
// activity centre shows nothing for it: the board's time-outs send nothing
// again and show no alert, and its late reply fills nothing and stops no
// other screen's loading animation.
TEST_F(RootTabBarTest, ActivityCentreLeftWithTheBoardsPageHeldShowsNothingForIt)
{
    const auto boardPage = service.replyHeld(
        "ActivityUI", "GetShowOrderList",
        R"({"flag":1,"body":{"MaxPage":1,"Shines":[{"ShId":7,"UserId":7,"Content":"晒单","Status":3,"Pic":[]}]}})");
    tapTab(Tab::ActivityCentre);
    ASSERT_TRUE(waitForRequests("ActivityUI", "GetShowOrderList"));
    const auto& board = tabBar->active()->showPostsTableView();
    tapTab(Tab::TaskHall);
    settleTaskHall();
    ASSERT_TRUE(board->board().isRequesting()) << "the leave cut the board's page off";

    // The task hall waits for something of its own.
    auto othersWait = LoadingView::showLoadingView().claim();
    for (int timeOut = 0; timeOut < 3; ++timeOut)
        env.fastForwardBy(ServiceRequest::kTimeOutSeconds);
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    boardPage->release();
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_FALSE(kit::AlertView::visibleAlert());
    EXPECT_TRUE(LoadingView::showLoadingView().animationView()) << "the other screen's animation goes on";
    EXPECT_EQ(service.requestsFor("ActivityUI", "GetShowOrderList").size(), 1u) << "a time-out sends nothing again";
    EXPECT_FALSE(board->showPosts()) << "the late page fills nothing";
    othersWait.letGo();
}

TEST_F(RootTabBarTest, ActivityCentreAsksOnceOnReturnForWhatItsLeaveCutOff)
{
    // The lists' first pages are held until the centre has been left, so
    // their replies change nothing.
    const std::string dailyPage =
        ActivityCentreReplies::activityList({.activities = ActivityCentreReplies::activities(2)});
    service.replyHeld("ActivityUI", "GetActList", dailyPage);
    service.replyHeld("ActivityUI", "GetShowOrderList", R"({"flag":1,"body":{"MaxPage":0,"Shines":[]}})");
    service.replyHeld("ActivityUI", "GetShareReward", R"({"flag":1,"body":{"MaxPage":0,"Shares":[]}})");
    tapTab(Tab::ActivityCentre);
    ASSERT_EQ(activityListLoads(3), 3);
    tapTab(Tab::TaskHall);
    service.releaseAll();
    ASSERT_TRUE(waitForRepliesToArrive());
    const auto& centre = *tabBar->active();
    EXPECT_EQ(centre.takePartTableView()->numberOfRowsInSection(0), 0);

    service.reply("ActivityUI", "GetActList", dailyPage);
    tapTab(Tab::ActivityCentre);

    // The daily list, whose flag reads false on its first page, is reloaded
    // by the tab bar; the board and the share list, under way, are left to
    // the centre. Either way each list asks for its first page once.
    EXPECT_EQ(activityListLoads(6), 6);
    const auto sent = [&](const char* list) { return service.requestsFor("ActivityUI", list).size(); };
    EXPECT_EQ(sent("GetActList"), 2u);
    EXPECT_EQ(sent("GetShowOrderList"), 2u);
    EXPECT_EQ(sent("GetShareReward"), 2u);
    ASSERT_TRUE(waitForRepliesToArrive());
    EXPECT_EQ(centre.takePartTableView()->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(centre.showPostsTableView()->isRequesting());
    EXPECT_FALSE(centre.shareTableView()->isRequesting());
}

TEST_F(RootTabBarTest, ForcedOfferShowsAfterItsDelayUnlessItIsTheBuildVersion)
{
    settings().setUpdate(LoginReplies::updateOffer(0, "2.0", 5));
    tabBar->checkUpdate();
    env.fastForwardBy(4.9);
    EXPECT_EQ(kit::AlertView::visibleAlert(), nullptr);
    env.fastForwardBy(0.1 + kAlertSettleSeconds);
    const auto alert = kit::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "重要升级");
    EXPECT_EQ(alert->message(), "修复了一些问题");
    EXPECT_EQ(buttonsOf(*alert), std::vector<std::string>{"立即更新"});

    ASSERT_TRUE(touch.tapAlertButton("立即更新"));
    env.fastForwardBy(kAlertSettleSeconds);
    EXPECT_EQ(kit::Application::shared().openedURLs(),
              std::vector<std::string>{"https://example.com/zomarvik.ipa"});
    EXPECT_EQ(kit::AlertView::visibleAlert(), nullptr);

    promptFor(LoginReplies::updateOffer(0, kBuildVersion, 0));
    EXPECT_EQ(kit::AlertView::visibleAlert(), nullptr);
}

TEST_F(RootTabBarTest, OptionalOfferIsNotOfferedAgainOnceDeclined)
{
    promptFor(LoginReplies::updateOffer(1, "2.0", 2));
    const auto alert = kit::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "又有新版本啦");
    EXPECT_EQ(buttonsOf(*alert), (std::vector<std::string>{"取消", "立即更新"}));

    ASSERT_TRUE(touch.tapAlertButton("取消"));
    env.fastForwardBy(kAlertSettleSeconds);
    EXPECT_EQ(settings().getAppVersion(), kit::Value("2.0"));
    EXPECT_TRUE(kit::Application::shared().openedURLs().empty());

    promptFor(LoginReplies::updateOffer(1, "2.0", 2));
    EXPECT_EQ(kit::AlertView::visibleAlert(), nullptr);
    // A newer version is offered again.
    promptFor(LoginReplies::updateOffer(1, "2.1", 2));
    ASSERT_NE(kit::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(kit::AlertView::visibleAlert()->title(), "又有新版本啦");
}

TEST_F(RootTabBarTest, NoOfferOrAnUnknownTypeShowsNothing)
{
    tabBar->checkUpdate();
    EXPECT_FALSE(tabBar->hasPendingUpdatePrompt());

    settings().setUpdate(LoginReplies::updateOffer(2, "2.0", 1));
    tabBar->checkUpdate();
    EXPECT_FALSE(tabBar->hasPendingUpdatePrompt());

    settings().setUpdate(LoginReplies::updateOffer(3, "2.0", 1));
    tabBar->checkUpdate();
    EXPECT_TRUE(tabBar->hasPendingUpdatePrompt());
    env.fastForwardBy(1 + kAlertSettleSeconds);
    EXPECT_FALSE(tabBar->hasPendingUpdatePrompt());
    EXPECT_EQ(kit::AlertView::visibleAlert(), nullptr);
    EXPECT_TRUE(kit::AlertView::waitingAlerts().empty());
}

TEST_F(RootTabBarTest, ALaterCheckReplacesThePendingPromptAndTheAlertMatchesItsOffer)
{
    settings().setUpdate(LoginReplies::updateOffer(0, "2.0", 10));
    tabBar->checkUpdate();
    env.fastForwardBy(5);
    tabBar->checkUpdate();
    EXPECT_TRUE(tabBar->hasPendingUpdatePrompt());
    env.fastForwardBy(10 + kAlertSettleSeconds);
    // One prompt, ten seconds after the later check.
    ASSERT_NE(kit::AlertView::visibleAlert(), nullptr);
    EXPECT_TRUE(kit::AlertView::waitingAlerts().empty());
    EXPECT_EQ(buttonsOf(*kit::AlertView::visibleAlert()), std::vector<std::string>{"立即更新"});

    // The next login brings an optional offer while the forced one still
    // shows: its own alert, with its own buttons, takes the place.
    promptFor(LoginReplies::updateOffer(1, "3.0", 1, LoginReplies::kOfferContent, "https://example.com/3.0.ipa"));
    const auto alert = kit::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(kit::AlertView::waitingAlerts().empty());
    EXPECT_EQ(alert->title(), "又有新版本啦");
    EXPECT_EQ(buttonsOf(*alert), (std::vector<std::string>{"取消", "立即更新"}));
    ASSERT_TRUE(touch.tapAlertButton("立即更新"));
    EXPECT_EQ(kit::Application::shared().openedURLs(), std::vector<std::string>{"https://example.com/3.0.ipa"});
}

TEST_F(RootTabBarTest, UpdateOpensOnlyWebAndStoreAddresses)
{
    struct Case {
        kit::Value address;
        bool opens;
    };
    const Case cases[] = {
        {"http://example.com/a.ipa", true},
        {"HTTPS://example.com/a.ipa", true},
        {"itms-apps://itunes.apple.com/app/id123456", true},
        {"itms-services://?action=download-manifest&url=https://example.com/a.plist", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"weixin://dl/business", false},
        {"", false},
        {"example.com/a.ipa", false},
        {kit::Value(12345), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.address.description());
        kit::Application::resetShared();
        // The store claims its schemes and another application claims one
        // more, which the update still does not open.
        kit::Application::shared().setInstalledSchemes({"itms-apps", "itms-services", "weixin"});
        kit::Value update = LoginReplies::updateOffer(0, "2.0", 0);
        update.set("Apk", row.address);
        promptFor(update);
        ASSERT_TRUE(touch.tapAlertButton("立即更新"));
        env.fastForwardBy(kAlertSettleSeconds);
        EXPECT_EQ(kit::Application::shared().openedURLs().size(), row.opens ? 1u : 0u);
    }
}

}
