#include "AppDelegateFixture.h"

#include "Application/RVViewController.h"
#include "Application/RvNavigationController.h"
#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Device/Device.h"
#include "Presentation/LoadingView.h"
#include "Presentation/NetPrompt.h"
#include "Services/Analytics.h"
#include "Services/PushChannel.h"
#include "Services/SocialSharing.h"
#include "UI/AlertView.h"
#include "UI/Application.h"
#include "support/Wire/LoginReplies.h"
#include "support/Wire/ServiceReplies.h"

namespace {

const std::string kLoginReply = LoginReplies::login();

using AppDelegateLaunchTest = AppDelegateFixture;

TEST_F(AppDelegateLaunchTest, LaunchWithoutNetworkShowsTheAlertOnceAndItsButtonRestartsTheWatch)
{
    launch(kit::ReachabilityFlags{0});
    env.runUntilIdle();

    // The window and the tab bar under the swipe-back navigation.
    ASSERT_TRUE(delegate->window());
    EXPECT_TRUE(delegate->window()->isKeyWindow());
    EXPECT_FALSE(delegate->window()->isHidden());
    ASSERT_TRUE(delegate->wel());
    auto navigation = std::dynamic_pointer_cast<RvNavigationController>(delegate->window()->rootController());
    ASSERT_TRUE(navigation);
    EXPECT_EQ(navigation->viewControllers().front(), delegate->wel());
    EXPECT_EQ(kit::Application::shared().statusBarStyle(), kit::StatusBarStyle::LightContent);

    // No login, the network alert and the keyboards told to hide.
    EXPECT_EQ(delegate->loginRequestsInFlight(), 0);
    EXPECT_EQ(stored("NetWork"), kit::Value(0));
    auto alert = kit::AlertView::visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), NetPrompt::kNetworkWatchTag);
    EXPECT_EQ(alert->title(), NetPrompt::kTitle);
    EXPECT_EQ(postCount(AppNotifications::kHideKeyboardsNotification), 1u);

    // A second report without network: the keyboards again, but no second alert.
    network->setFlags(kit::kReachabilityFlagConnectionRequired);
    env.runUntilIdle();
    EXPECT_EQ(postCount(AppNotifications::kHideKeyboardsNotification), 2u);
    EXPECT_EQ(kit::AlertView::visibleAlert(), alert);
    EXPECT_TRUE(kit::AlertView::waitingAlerts().empty());

    // The button drops the alert and the watch; ten seconds later a new watch
    // reports the network that has come back, and the device logs in.
    service.reply("LoginUI", "Login", kLoginReply);
    ASSERT_TRUE(touch.tapAlertButton(NetPrompt::kButtonTitle));
    env.runUntilIdle();
    EXPECT_FALSE(NetPrompt::isInit());
    EXPECT_FALSE(delegate->hostReach());
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    network->setFlags(kit::kReachabilityFlagReachable);
    env.fastForwardBy(AppDelegate::kWatchRestartDelaySeconds - 0.1);
    EXPECT_EQ(network->watchedTargets().size(), 1u);
    EXPECT_EQ(delegate->loginRequestsInFlight(), 0);

    env.fastForwardBy(0.1);
    EXPECT_EQ(network->watchedTargets().size(), 2u);
    EXPECT_EQ(network->watchedTargets().back(), "127.0.0.1");
    ASSERT_TRUE(waitForRequests("LoginUI", "Login", 1));
    waitForLoginsToEnd(delegate);
    EXPECT_EQ(stored("sid"), kit::Value("s-1"));
    EXPECT_EQ(stored("NetWork"), kit::Value(1));
    EXPECT_EQ(service.requestsFor("LoginUI", "Login").size(), 1u);
}

TEST_F(AppDelegateLaunchTest, LaunchSetsUpTheOutsideClientsAndClearsTheBadge)
{
    launch(std::nullopt);
    env.runUntilIdle();

    auto& channel = kit::PushChannel::shared();
    EXPECT_TRUE(channel.isSetUp());
    EXPECT_EQ(channel.tags(), std::vector<std::string>{kBuildVersion});

    auto& analytics = kit::Analytics::shared();
    EXPECT_TRUE(analytics.isStarted());
    EXPECT_EQ(analytics.appKey().size(), 24u);
    EXPECT_EQ(analytics.reportPolicy(), kit::AnalyticsReportPolicy::BatchAtLaunch);
    EXPECT_EQ(analytics.channelId(), "");
    EXPECT_TRUE(analytics.isLogEnabled());

    auto& sharing = kit::SocialSharing::shared();
    using Platform = kit::SharePlatform;
    EXPECT_EQ(sharing.connectedPlatforms(),
              (std::vector<Platform>{Platform::SinaWeibo, Platform::TencentWeibo, Platform::WeChatSession,
                                     Platform::WeChatTimeline, Platform::QQ, Platform::QZone}));
    // A platform's return address reaches the sharing client.
    const std::string weChatReturn = sharing.urlSchemes(Platform::WeChatSession).front() + "://oauth?code=1";
    EXPECT_TRUE(kit::Application::shared().handleOpenURL(weChatReturn, "com.tencent.xin"));
    EXPECT_FALSE(kit::Application::shared().handleOpenURL("unknown://x"));

    const auto badges = kit::Application::shared().badgeNumberHistory();
    EXPECT_EQ(badges, (std::vector<int>{1, 0}));
    EXPECT_EQ(kit::Application::shared().cancelAllLocalNotificationsCount(), 1);
    // The host is never looked up: no report, no login.
    EXPECT_EQ(delegate->loginRequestsInFlight(), 0);
}

TEST_F(AppDelegateLaunchTest, OlderSystemsGetTheOpaqueBarAndThePlainNavigation)
{
    kit::Device device = kit::Device::current();
    device.setSystemVersion("6.1");
    kit::Device::setCurrent(device);
    launch(std::nullopt);

    EXPECT_EQ(kit::Application::shared().statusBarStyle(), kit::StatusBarStyle::BlackOpaque);
    auto root = delegate->window()->rootController();
    EXPECT_TRUE(std::dynamic_pointer_cast<kit::NavigationController>(root));
    EXPECT_FALSE(std::dynamic_pointer_cast<RvNavigationController>(root));
}

TEST_F(AppDelegateLaunchTest, BackgroundStoresTheUseTimeAndEachReturnLogsIn)
{
    launch(std::nullopt);
    env.runUntilIdle();

    // Before any login there is nothing to measure.
    kit::Application::shared().enterBackground();
    EXPECT_TRUE(stored("AppUseTime").isNothing());

    service.reply("LoginUI", "Login", kLoginReply);
    kit::Application::shared().enterForeground();
    EXPECT_FALSE(delegate->enterForward());
    waitForLoginsToEnd(delegate);
    EXPECT_EQ(stored("LoginTime"), kit::Value(static_cast<long long>(kit::TestEnvironment::kStartTime)));
    // The watch has not reported: the scene report says network 0.
    ASSERT_TRUE(waitForRequests("LoginUI", "Scene", 1));
    EXPECT_EQ(service.paramsFor("LoginUI", "Scene").front()["network"], kit::Value(0));
    EXPECT_EQ(service.paramsFor("LoginUI", "Scene").front()["timelong"], kit::Value(0));
    // The hall's load after the login ends before the clock jumps, so that
    // none of its requests times out on the way.
    waitForTheTaskHallToSettle();

    env.fastForwardBy(125.0);
    kit::Application::shared().enterBackground();
    EXPECT_EQ(stored("AppUseTime"), kit::Value(125.0));

    service.reply("LoginUI", "Login", kLoginReply);
    kit::Application::shared().enterForeground();
    waitForLoginsToEnd(delegate);
    EXPECT_EQ(service.requestsFor("LoginUI", "Login").size(), 2u);
    ASSERT_TRUE(waitForRequests("LoginUI", "Scene", 2));
    EXPECT_EQ(service.paramsFor("LoginUI", "Scene").back()["timelong"], kit::Value(125.0));
}

// Times past January 2038 no longer fit in 32 bits.
TEST_F(AppDelegateLaunchTest, TheUseTimeIsMeasuredAfter2038Too)
{
    constexpr long long kLoginIn2040 = 2208988800;
    constexpr double kUseSeconds = 125.0;
    auto subject = makeDelegate();
    MyUserDefault::standardUserDefaults().setLoginTime(kLoginIn2040);
    env.fastForwardBy(static_cast<double>(kLoginIn2040) - kit::TestEnvironment::kStartTime + kUseSeconds);

    subject->didEnterBackground(kit::Application::shared());

    EXPECT_EQ(stored("AppUseTime"), kit::Value(kUseSeconds));
}

// Before the first return from the background every login prepares the
// update prompt; after it only a forced update does.
TEST_F(AppDelegateLaunchTest, AfterAReturnOnlyAForcedUpdateIsChecked)
{
    constexpr double kDelaySeconds = 60;
    auto loginOffering = [&](int type) {
        kit::Value body = kit::Value::dictionary();
        body.set("sid", "s");
        body.set("UserNickname", "n");
        body.set("Update", LoginReplies::updateOffer(type, "9.9", kDelaySeconds, "新", "http://example.org/app"));
        return ServiceReplies::success(body);
    };
    launch(std::nullopt);
    env.runUntilIdle();

    service.reply("LoginUI", "Login", loginOffering(1));
    delegate->makeATest();
    waitForLoginsToEnd(delegate);
    // The hall's load after the login ends before the clock jumps, so that
    // none of its requests times out on the way.
    waitForTheTaskHallToSettle();
    EXPECT_TRUE(delegate->wel()->hasPendingUpdatePrompt());
    env.fastForwardBy(kDelaySeconds);
    ASSERT_TRUE(kit::AlertView::visibleAlert());
    kit::AlertView::reset();

    service.reply("LoginUI", "Login", loginOffering(1));
    kit::Application::shared().enterBackground();
    kit::Application::shared().enterForeground();
    waitForLoginsToEnd(delegate);
    EXPECT_FALSE(delegate->wel()->hasPendingUpdatePrompt());

    service.reply("LoginUI", "Login", loginOffering(0));
    kit::Application::shared().enterBackground();
    kit::Application::shared().enterForeground();
    waitForLoginsToEnd(delegate);
    EXPECT_TRUE(delegate->wel()->hasPendingUpdatePrompt());
    EXPECT_EQ(service.requestsFor("LoginUI", "Login").size(), 3u);
}

}
