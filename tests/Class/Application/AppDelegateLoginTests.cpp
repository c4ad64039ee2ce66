/*
 * Drives the app delegate's login against a scripted server and checks what it sends and what it
 * keeps. It covers the device keys and sign of each Login request, and what a reply writes into
 * MyUserDefault and the keychain. It checks how a reply's two flags sort it into success, lock or
 * no change. It also checks what time-outs, a locked account and overlapping logins do to alerts
 * and to the loading animation. Each test arms replies on `service` before the login starts,
 * holding some so it can look at the state in flight, then releases them. It waits with
 * waitForLoginsToEnd before checking the stores, and reads posted notifications back through
 * postCount and postedNames.
 */
#include "AppDelegateFixture.h"
#include "Base/AppConfig.h"
#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Device/Device.h"
#include "Foundation/Keychain.h"
#include "Foundation/Process.h"
#include "Foundation/UserDefaults.h"
#include "Presentation/LoadingView.h"
#include "Presentation/NetPrompt.h"
#include "UI/AlertView.h"
#include "UI/Application.h"
#include "support/Wire/LoginReplies.h"
#include "support/Wire/QuenmoorReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <set>

namespace {

// Adds a Token, an icon URL and a BannerAD of 1 to the standard login body; the first test expects
// each to land in the keychain, the user settings and one banner notification.
const std::string kLoginReply =
    LoginReplies::login({{"Token", "T-2"}, {"userIconUrl", "http://img.example/7.png"}, {"BannerAD", 1}});

// The later-login test expects a fixed sign for exactly this text, '+' included, so changing any
// character also changes that expected sign.
constexpr const char* kStoredToken = "2014-03-05 08:09:10 +00001234567";

using AppDelegateLoginTest = AppDelegateFixture;

// Checks that a Login request carries these eleven keys, no more and no fewer, and the device
// values behind nine of them; the callers check sign and token, which differ per test.
void expectDeviceKeys(const kit::Value& request)
{
    const std::vector<std::string> names = request.keys();
    // Comparing as a set ignores key order but still fails on any extra or absent key.
    const std::set<std::string> keys(names.begin(), names.end());
    EXPECT_EQ(keys, (std::set<std::string>{"Mac", "Version", "mobel", "chanal", "vindor", "sys_ver", "uuid", "idfa",
                                           "ouuid", "sign", "token"}));
    EXPECT_EQ(request["Mac"], kit::Value(AppDelegateFixture::kHardwareAddressText));
    EXPECT_EQ(request["Version"], kit::Value(AppDelegateFixture::kBuildVersion));
    EXPECT_EQ(request["mobel"], kit::Value(AppDelegateFixture::kModel));
    EXPECT_EQ(request["chanal"], kit::Value("zomar"));
    EXPECT_EQ(request["vindor"], kit::Value(AppDelegateFixture::kVendorIdentifier));
    EXPECT_EQ(request["sys_ver"], kit::Value("7.0"));
    // The uuid field is the vendor identifier with one leading blank, so comparing it with the
    // bare identifier would fail.
    EXPECT_EQ(request["uuid"], kit::Value(std::string(" ") + AppDelegateFixture::kVendorIdentifier));
    EXPECT_EQ(request["idfa"], kit::Value(AppDelegateFixture::kAdvertisingIdentifier));
    EXPECT_EQ(request["ouuid"], kit::Value(AppDelegateFixture::kSharedIdentifier));
}

TEST_F(AppDelegateLoginTest, FirstLoginSignsTheDeviceAndStoresTheSession)
{
    // Holding the reply keeps the login in flight, so the keychain token and the loading animation
    // can be read while the request waits.
    auto reply = service.replyHeld("LoginUI", "Login", kLoginReply);
    // The task hall's page waits, so that its reply cannot stop the
    // animation before the test has looked.
    auto hallsPage = service.replyHeld("QuenmoorUI", "GetApps1", QuenmoorReplies::appsPage({}));
    // Filled by the LoggedIn observer below with the number of Scene requests already sent at that
    // moment; it stays empty if the notification never comes.
    std::optional<std::size_t> scenesAtLoginPost;
    launch(kit::kReachabilityFlagReachable);
    ASSERT_TRUE(waitForRequests("LoginUI", "Login", 1));
    // Read right after the request goes out, while the reply is held; the check below shows the
    // keychain already holds kFirstToken at send time.
    const auto tokenWhenSent = keychainItem(AppDelegate::kUserTokenAccount);

    const kit::Value request = service.paramsFor("LoginUI", "Login").front();
    expectDeviceKeys(request);
    // The expected sign for the fixture's fixed device values together with kFirstToken.
    EXPECT_EQ(request["sign"], kit::Value("53369d6fbfa0e95efaa13cfc58713dff"));
    EXPECT_EQ(request["token"], kit::Value(kFirstToken));
    EXPECT_EQ(tokenWhenSent, kFirstToken);
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());

    // Registered before the reply is released so that it sees the single LoggedIn post; a count of
    // 0 Scene requests at that moment shows the scene report goes out after the notification.
    kit::NotificationCenter::defaultCenter().addObserver(
        delegate, AppNotifications::kLoggedInNotification,
        [&](const kit::Notification&) { scenesAtLoginPost = service.requestsFor("LoginUI", "Scene").size(); });
    reply->release();
    waitForLoginsToEnd(delegate);

    EXPECT_EQ(stored("sid"), kit::Value("s-1"));
    EXPECT_EQ(keychainItem(AppDelegate::kUserTokenAccount), "T-2");
    EXPECT_EQ(stored("UserNickname"), kit::Value("小明"));
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getInviteGold(), kit::Value(50));
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getUserSetNameGold(), kit::Value(20));
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getUserId(), kit::Value("7"));
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getUserInvcode(), kit::Value("M100007"));
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getUserIconUrl(), "http://img.example/7.png");
    // The test clock has not moved during the login, so LoginTime is its start time as a whole
    // number.
    EXPECT_EQ(stored("LoginTime"), kit::Value(static_cast<long long>(kit::TestEnvironment::kStartTime)));
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getLogined(), kit::Value(true));
    // The task hall stops the loading animation, not the login.
    ASSERT_TRUE(waitForRequests("QuenmoorUI", "GetApps1"));
    // The hall's page is still held, so the animation the launch began keeps running even though
    // the login has ended.
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    hallsPage->release();
    waitForTheTaskHallToSettle();

    // "requestToSpecialMisson" first, then the scene report; the banner last.
    EXPECT_EQ(postCount(AppNotifications::kLoggedInNotification), 1u);
    EXPECT_EQ(scenesAtLoginPost, 0u);
    EXPECT_EQ(postCount(AppNotifications::kNicknameMissingNotification), 0u);
    EXPECT_EQ(postCount(AppNotifications::kBannerNotification), 1u);
    const auto names = postedNames();
    // Compares the positions of the first occurrences of the two names in the posting history.
    EXPECT_LT(std::find(names.begin(), names.end(), AppNotifications::kLoggedInNotification),
              std::find(names.begin(), names.end(), AppNotifications::kBannerNotification));

    ASSERT_TRUE(waitForRequests("LoginUI", "Scene", 1));
    const kit::Value scene = service.paramsFor("LoginUI", "Scene").front();
    EXPECT_EQ(scene["sid"], kit::Value("s-1"));
    // With only the Reachable flag at launch the scene report carries network 1; the next test's
    // launch with the transient and WWAN flags reports 3.
    EXPECT_EQ(scene["network"], kit::Value(1));
    // No use time has been stored by a trip to the background yet, so timelong is 0.
    EXPECT_EQ(scene["timelong"], kit::Value(0));
    EXPECT_EQ(scene["logintime"], kit::Value(static_cast<long long>(kit::TestEnvironment::kStartTime)));
}

TEST_F(AppDelegateLoginTest, LaterLoginSignsTheStoredTokenWithItsPlusAsABlank)
{
    // Stored under kSignKey as the keychain service; the next test shows that a configured
    // keychain service takes its place.
    kit::Keychain::shared().setPassword(kStoredToken, kSignKey, AppDelegate::kUserTokenAccount);
    // A null nickname and BannerAD 0: the checks below expect one nickname-missing post and no
    // banner post.
    service.reply("LoginUI", "Login", R"({"flag":1,"body":{"sid":"s-2","UserNickname":null,"BannerAD":0}})");
    launch(kit::kReachabilityFlagReachable | kit::kReachabilityFlagTransientConnection
           | kit::kReachabilityFlagIsWWAN);
    ASSERT_TRUE(waitForRequests("LoginUI", "Login", 1));

    const kit::Value request = service.paramsFor("LoginUI", "Login").front();
    expectDeviceKeys(request);
    // The device keys match the first test, but the sign differs because the token differs.
    EXPECT_EQ(request["sign"], kit::Value("bb2896957c57bbdb695eeeca802a4ca4"));
    EXPECT_EQ(request["token"], kit::Value(kStoredToken));

    waitForLoginsToEnd(delegate);
    // No "Token" in the reply: the stored one stays.
    EXPECT_EQ(keychainItem(AppDelegate::kUserTokenAccount), kStoredToken);
    EXPECT_EQ(postCount(AppNotifications::kNicknameMissingNotification), 1u);
    EXPECT_EQ(postCount(AppNotifications::kBannerNotification), 0u);
    ASSERT_TRUE(waitForRequests("LoginUI", "Scene", 1));
    EXPECT_EQ(service.paramsFor("LoginUI", "Scene").front()["network"], kit::Value(3));
}

TEST_F(AppDelegateLoginTest, TheKeychainServiceIsASettingOfItsOwn)
{
    // With the keychain service configured, the token is read from that service and the new one
    // written back to it; the kSignKey service stays empty.
    configure(AppConfig::kKeychainServiceVariable, "zomarvik.tokens");
    kit::Keychain::shared().setPassword(kStoredToken, "zomarvik.tokens", AppDelegate::kUserTokenAccount);
    service.reply("LoginUI", "Login", kLoginReply);
    auto subject = makeDelegate();
    subject->makeATest();
    waitForLoginsToEnd(subject);

    EXPECT_EQ(service.paramsFor("LoginUI", "Login").front()["token"], kit::Value(kStoredToken));
    EXPECT_EQ(kit::Keychain::shared().password("zomarvik.tokens", AppDelegate::kUserTokenAccount), "T-2");
    EXPECT_FALSE(kit::Keychain::shared().password(kSignKey, AppDelegate::kUserTokenAccount));
}

// What a Login reply does to the stored session: applied, account locked, or ignored.
enum class Outcome { Succeeded, Locked, Unchanged };

TEST_F(AppDelegateLoginTest, RepliesAreClassifiedByTheirTwoFlags)
{
    struct Row {
        const char* reply;
        Outcome outcome;
    };
    // The outer flag decides first. An outer 2 locks whatever the body says. Under an outer 1
    // (numeric, or the string "1") with a dictionary body, an inner flag of 2 or 5 locks, while 0,
    // 1, null or no inner flag applies the body. Any other shape changes nothing, including a
    // missing, null or non-dictionary body, an outer 0, null or absent flag, or a non-JSON page.
    const std::vector<Row> rows{
        {R"({"flag":1,"body":{"flag":1,"sid":"new"}})", Outcome::Succeeded},
        {R"({"flag":1,"body":{"flag":0,"sid":"new"}})", Outcome::Succeeded},
        {R"({"flag":1,"body":{"sid":"new"}})", Outcome::Succeeded},
        {R"({"flag":1,"body":{"flag":null,"sid":"new"}})", Outcome::Succeeded},
        {R"({"flag":"1","body":{"flag":"1","sid":"new"}})", Outcome::Succeeded},
        {R"({"flag":1,"body":{"flag":5,"sid":"new"}})", Outcome::Locked},
        {R"({"flag":1,"body":{"flag":2}})", Outcome::Locked},
        {R"({"flag":2})", Outcome::Locked},
        {R"({"flag":2,"body":{"flag":1,"sid":"new"}})", Outcome::Locked},
        {R"({"flag":1})", Outcome::Unchanged},
        {R"({"flag":1,"body":null})", Outcome::Unchanged},
        {R"({"flag":1,"body":[{"sid":"new"}]})", Outcome::Unchanged},
        {R"({"flag":1,"body":"sid"})", Outcome::Unchanged},
        {R"({"flag":0,"body":{"flag":1,"sid":"new"}})", Outcome::Unchanged},
        {R"({"flag":null,"body":{"flag":1,"sid":"new"}})", Outcome::Unchanged},
        {R"({"body":{"flag":1,"sid":"new"}})", Outcome::Unchanged},
        {R"([1,2])", Outcome::Unchanged},
        {R"(<html>busy</html>)", Outcome::Unchanged},
    };

    auto& settings = MyUserDefault::standardUserDefaults();
    for (const Row& row : rows) {
        // All rows run inside one test, so this names the failing reply in gtest's output.
        SCOPED_TRACE(row.reply);
        // Every row starts from the same logged-in state, so Unchanged rows can check that each
        // setting survives and Locked rows that Logined is cleared.
        settings.setSid("old");
        settings.setUserNickname("旧名");
        settings.setUserId("7");
        settings.setLogined(true);
        // Clears the previous row's lock alert so that a leftover alert cannot satisfy this row's
        // checks.
        kit::AlertView::reset();
        const std::size_t loggedInBefore = postCount(AppNotifications::kLoggedInNotification);

        service.reply("LoginUI", "Login", row.reply);
        // A fresh delegate per row keeps one row's login state from reaching the next.
        auto subject = makeDelegate();
        subject->makeATest();
        waitForLoginsToEnd(subject);
        // Runs the remaining queued work so that any alert the reply leads to is on screen before
        // the checks.
        env.runUntilIdle();

        const auto alert = kit::AlertView::visibleAlert();
        switch (row.outcome) {
        case Outcome::Succeeded:
            EXPECT_EQ(settings.getSid(), kit::Value("new"));
            EXPECT_EQ(settings.getLogined(), kit::Value(true));
            EXPECT_FALSE(alert);
            EXPECT_EQ(postCount(AppNotifications::kLoggedInNotification), loggedInBefore + 1);
            break;
        case Outcome::Locked:
            EXPECT_EQ(settings.getSid(), kit::Value("old"));
            EXPECT_EQ(settings.getLogined(), kit::Value(false));
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->tag(), AppDelegate::kLockAlertTag);
            // A locked reply keeps the old sid but clears Logined and posts no LoggedIn.
            EXPECT_EQ(postCount(AppNotifications::kLoggedInNotification), loggedInBefore);
            break;
        case Outcome::Unchanged:
            EXPECT_EQ(settings.getSid(), kit::Value("old"));
            EXPECT_EQ(settings.getUserNickname(), "旧名");
            EXPECT_EQ(settings.getUserId(), kit::Value("7"));
            EXPECT_EQ(settings.getLogined(), kit::Value(true));
            EXPECT_FALSE(alert);
            EXPECT_EQ(postCount(AppNotifications::kLoggedInNotification), loggedInBefore);
            break;
        }
    }
}

TEST_F(AppDelegateLoginTest, LockedAccountExitsHalfASecondAfterTheButtonWithTheStoresWritten)
{
    // This failure reply brings up the lock alert, tag 10010, that the checks below expect.
    service.reply("LoginUI", "Login", ServiceReplies::failure(-1));
    launch(kit::kReachabilityFlagReachable);
    waitForLoginsToEnd(delegate);
    env.runUntilIdle();

    auto alert = kit::AlertView::visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "非常抱歉，您的账号已被锁定");
    ASSERT_EQ(alert->numberOfButtons(), 1);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "退出");
    EXPECT_EQ(alert->tag(), 10010);
    // The lock alert ends the loading animation the launch began.
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());

    std::optional<int> exitStatus;
    bool loginedOnDisk = true;
    std::optional<std::string> tokenOnDisk;
    // Replaces the real process exit; reading the stores back from their files shows what reached
    // disk before exit was called.
    auto exited = kit::Process::setExitHandlerForTesting([&](int status) {
        exitStatus = status;
        loginedOnDisk = kit::UserDefaults::create(directory / kit::UserDefaults::kFileName)->boolForKey("Logined");
        tokenOnDisk = kit::Keychain::create(directory / kit::Keychain::kFileName)
                          ->password(kSignKey, AppDelegate::kUserTokenAccount);
    });
    ASSERT_TRUE(touch.tapAlertButton("退出"));
    // 0.01 s short of kExitAnimationSeconds after the tap: no exit yet, but the window's width is
    // already 0.
    env.fastForwardBy(AppDelegate::kExitAnimationSeconds - 0.01);
    EXPECT_FALSE(exitStatus);
    EXPECT_EQ(delegate->window()->bounds().size.width, 0);

    // 0.02 s more passes the delay by 0.01 s, so the exit runs with status 0.
    env.fastForwardBy(0.02);
    EXPECT_EQ(exitStatus, 0);
    EXPECT_FALSE(loginedOnDisk);
    EXPECT_EQ(tokenOnDisk, kFirstToken);
}

TEST_F(AppDelegateLoginTest, ThreeTimeOutsBringUpTheNetworkAlertOnce)
{
    // One held reply per attempt, so each attempt times out instead of being answered.
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    for (int i = 0; i < 3; ++i)
        holds.push_back(service.replyHeld("LoginUI", "Login", R"({"flag":1,"body":{"sid":"late"}})"));
    launch(kit::kReachabilityFlagReachable);

    // Each attempt is awaited, then the clock moves a full kRequestTimeoutSeconds to time it out;
    // no alert shows after the first or second time-out.
    for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitForRequests("LoginUI", "Login", attempt));
        EXPECT_FALSE(kit::AlertView::visibleAlert());
        env.fastForwardBy(AppDelegate::kRequestTimeoutSeconds);
    }
    const auto attempts = service.requestsFor("LoginUI", "Login");
    ASSERT_EQ(attempts.size(), 3u);
    // Retries resend the identical body, token and sign included.
    EXPECT_EQ(attempts[1].body, attempts[0].body);
    EXPECT_EQ(attempts[2].body, attempts[0].body);

    auto alert = kit::AlertView::visibleAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->tag(), NetPrompt::kLoginTag);
    // With the alert up after the third time-out, the delegate's time-out count reads 0 again.
    EXPECT_EQ(delegate->timeOutCount(), 0);
    // The network alert stops the loading animation; tapping its button below starts it again.
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());

    // The button logs in afresh, now with the token the first attempt stored.
    service.reply("LoginUI", "Login", R"({"flag":1,"body":{"sid":"s-4"}})");
    ASSERT_TRUE(touch.tapAlertButton(NetPrompt::kButtonTitle));
    EXPECT_FALSE(NetPrompt::isInit());
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    ASSERT_TRUE(waitForRequests("LoginUI", "Login", 4));
    // The fourth request carries kFirstToken, the token the first attempt wrote to the keychain.
    EXPECT_EQ(service.paramsFor("LoginUI", "Login").back()["token"], kit::Value(kFirstToken));
    // The held first attempts answer at last; they belong to an older login.
    for (auto& hold : holds)
        hold->release();
    // The held "late" replies are released before s-4 is awaited; the final check shows that none
    // of them overwrote it.
    ASSERT_TRUE(env.runUntil([&] { return stored("sid") == kit::Value("s-4"); }));
    waitForLoginsToEnd(delegate);
    EXPECT_EQ(stored("sid"), kit::Value("s-4"));
}

// A login that ends in its network alert (after this many time-outs) or in
// a locked account (none) lets go its own loading animation only: an order
// confirmed meanwhile keeps its animation.
class AppDelegateLoginEndTest : public AppDelegateFixture, public ::testing::WithParamInterface<int> {};

TEST_P(AppDelegateLoginEndTest, ALoginThatEndsBadlyLeavesAnotherOwnersAnimation)
{
    // 3 ends the login with the network alert after three time-outs; 0 ends it with the
    // locked-account reply.
    const int timeOuts = GetParam();
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    for (int attempt = 0; attempt < timeOuts; ++attempt)
        holds.push_back(service.replyHeld("LoginUI", "Login", "{}"));
    const auto locked = service.replyHeld("LoginUI", "Login", ServiceReplies::failure(-1));
    launch(kit::kReachabilityFlagReachable);
    ASSERT_TRUE(waitForRequests("LoginUI", "Login"));
    // A second owner claims the animation while the login is in flight; its claim must outlive the
    // login's bad end.
    LoadingClaim order = LoadingView::showLoadingView().claim();
    for (int attempt = 1; attempt <= timeOuts; ++attempt) {
        ASSERT_TRUE(waitForRequests("LoginUI", "Login", std::size_t(attempt)));
        env.fastForwardBy(AppDelegate::kRequestTimeoutSeconds);
    }
    // With no time-outs the first reply to go is the held lock reply, released here.
    if (timeOuts == 0) {
        locked->release();
        waitForLoginsToEnd(delegate);
    }
    env.runUntilIdle();
    ASSERT_TRUE(kit::AlertView::visibleAlert());
    EXPECT_TRUE(LoadingView::showLoadingView().animationView()) << "the order's animation goes on";
    // Exactly one claim, the order's, is still held after the login has ended.
    EXPECT_EQ(LoadingView::showLoadingView().heldClaims(), 1);
    order.letGo();
    EXPECT_FALSE(LoadingView::showLoadingView().animationView());
    for (auto& hold : holds)
        hold->release();
    waitForLoginsToEnd(delegate);
}

INSTANTIATE_TEST_SUITE_P(NetworkAlertOrLock, AppDelegateLoginEndTest, ::testing::Values(3, 0));

TEST_F(AppDelegateLoginTest, TimeOutsWhileAnotherScreensAlertShowsAddNoAlert)
{
    // Another screen's alert, tagged kScreenRequestTag, is already up before the launch.
    auto screensAlert = NetPrompt::showNetAlert();
    screensAlert->setTag(NetPrompt::kScreenRequestTag);
    screensAlert->show();
    std::vector<std::shared_ptr<ScriptedServer::Hold>> holds;
    for (int i = 0; i < 3; ++i)
        holds.push_back(service.replyHeld("LoginUI", "Login", "{}"));
    launch(kit::kReachabilityFlagReachable);

    for (std::size_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_TRUE(waitForRequests("LoginUI", "Login", attempt));
        env.fastForwardBy(AppDelegate::kRequestTimeoutSeconds);
    }
    // The screen's alert stays visible with its tag and nothing waits behind it, yet the time-out
    // count still returns to 0.
    EXPECT_EQ(kit::AlertView::visibleAlert(), screensAlert);
    EXPECT_EQ(screensAlert->tag(), NetPrompt::kScreenRequestTag);
    EXPECT_TRUE(kit::AlertView::waitingAlerts().empty());
    EXPECT_EQ(delegate->timeOutCount(), 0);
    // No network alert takes over, so the loading animation keeps running.
    EXPECT_TRUE(LoadingView::showLoadingView().animationView());
    EXPECT_EQ(service.requestsFor("LoginUI", "Login").size(), 3u);

    // The attempts' connections end before the test does.
    for (auto& hold : holds)
        hold->release();
    waitForLoginsToEnd(delegate);
}

TEST_F(AppDelegateLoginTest, OnlyTheNewestOfOverlappingLoginsIsApplied)
{
    // Armed in order, so the first login's request gets the older reply and the second's the
    // newer.
    auto olderReply = service.replyHeld("LoginUI", "Login", R"({"flag":1,"body":{"sid":"older","UserId":"1"}})");
    auto newerReply = service.replyHeld("LoginUI", "Login", R"({"flag":1,"body":{"sid":"newer","UserId":"2"}})");
    auto subject = makeDelegate();
    subject->makeATest();
    ASSERT_TRUE(waitForRequests("LoginUI", "Login", 1));
    // A second login starts while the first is still waiting for its reply.
    subject->makeATest();
    ASSERT_TRUE(waitForRequests("LoginUI", "Login", 2));

    newerReply->release();
    // The newer reply is applied first; the older one, released afterwards, must not overwrite it.
    ASSERT_TRUE(env.runUntil([&] { return stored("sid") == kit::Value("newer"); }));
    olderReply->release();
    waitForLoginsToEnd(subject);
    env.runUntilIdle();

    EXPECT_EQ(stored("sid"), kit::Value("newer"));
    EXPECT_EQ(stored("UserId"), kit::Value("2"));
    // Only the newer login posts LoggedIn.
    EXPECT_EQ(postCount(AppNotifications::kLoggedInNotification), 1u);

    // The older login's time-out, long after, changes nothing either.
    env.fastForwardBy(3 * AppDelegate::kRequestTimeoutSeconds);
    // No retry follows: the superseded login sends nothing more after its time-out.
    EXPECT_EQ(service.requestsFor("LoginUI", "Login").size(), 2u);
    EXPECT_FALSE(kit::AlertView::visibleAlert());
}

TEST_F(AppDelegateLoginTest, MacAddressFailuresPrintTheirLine)
{
    kit::Device device = kit::Device::current();
    // Without a fixed hardware address, macaddress looks up the named interface; an unknown
    // interface prints the error line and returns nothing.
    device.setHardwareAddress(std::nullopt);
    device.setHardwareAddressInterface("zz-no-such-if0");
    kit::Device::setCurrent(device);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(AppDelegate::macaddress());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: if_nametoindex error\n");

    // On the loopback interface the address comes out as twelve zero digits.
    device.setHardwareAddressInterface("lo");
    kit::Device::setCurrent(device);
    EXPECT_EQ(AppDelegate::macaddress(), "000000000000");
}

}
