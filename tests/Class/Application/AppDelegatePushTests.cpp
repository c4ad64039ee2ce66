/*
 * Tests how the application delegate handles remote pushes: one that launched the application,
 * ones opened or received while it runs, and the device-token registration after each login. Each
 * test scripts replies on the service, the push service and the push channel before calling
 * launch. It then drives the simulated clock through env and checks posted notifications, stored
 * settings, keychain items and the requests the service saw. The helpers build an alert payload, a
 * fixed device token and that token's hex text, so that expected values are computed rather than
 * typed in.
 */
#include "AppDelegateFixture.h"

#include "Base/MyUserDefault.h"
#include "Device/Device.h"
#include "Device/PushService.h"
#include "LB_Utilities/md5Code.h"
#include "Services/PushChannel.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "Wire/MoneyMoved.h"
#include "support/Wire/LoginReplies.h"

#include <algorithm>

namespace {

// A successful login reply, built once and scripted before each launch that has to log in.
const std::string kLoginReply = LoginReplies::login();
// The push user id that the channel's bind answers with; the tests expect it to be stored and sent
// back as bPushId.
constexpr const char* kPushUserId = "6100000000000000001";

using AppDelegatePushTest = AppDelegateFixture;

// The notifications that open a screen for a push. Checks count only these among everything
// posted, so other notifications do not disturb them.
const std::vector<std::string> kPushNotifications{"PushRewardList", "PushLottery", "PushReward", "PushHuoDong",
                                                  "PushShow"};

// The aps dictionary always carries an alert, and the given entries go at the top level beside it,
// where the routing keys jp, fh, lt, hd and sd are read.
kit::Value payload(std::initializer_list<std::pair<const char*, kit::Value>> entries)
{
    kit::Value value = kit::Value::dictionary();
    kit::Value aps = kit::Value::dictionary();
    aps.set("alert", "您有新消息");
    value.set("aps", aps);
    for (const auto& [key, entry] : entries)
        value.set(key, entry);
    return value;
}

kit::Bytes sequentialToken()
{
    // Sized to kDeviceTokenLength. Byte i holds i*9 cut to eight bits: byte 2 is 18 and byte 30 is
    // 270-256 = 14. Neighbours always differ by 9 modulo 256, so the byte order shows in the text.
    kit::Bytes token(kit::PushService::kDeviceTokenLength);
    for (std::size_t i = 0; i < token.size(); ++i)
        token[i] = static_cast<std::uint8_t>(i * 9);
    return token;
}

// Two lowercase hex digits per byte, high nibble first, so byte 18 becomes "12" and byte 14
// becomes "0e".
std::string sequentialTokenText()
{
    static constexpr const char* kDigits = "0123456789abcdef";
    std::string text;
    for (std::uint8_t byte : sequentialToken()) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xf];
    }
    return text;
}

// True when any recorded push-channel call used the given method; order and repeats are ignored.
bool hasCall(const std::vector<kit::ServiceCall>& calls, const std::string& method)
{
    return std::any_of(calls.begin(), calls.end(), [&](const auto& call) { return call.method == method; });
}

// The launch options carry a push opened with jp. The observer records how many logins were in
// flight at the moment PushReward was posted, to show that the push is handled before any login.
TEST_F(AppDelegatePushTest, LaunchPushIsHandledAfterThePauseBeforeAnyLogin)
{
    service.reply("LoginUI", "Login", kLoginReply);
    kit::Value options = kit::Value::dictionary();
    const kit::Value opened = payload({{"jp", "42"}});
    options.set(kit::kLaunchOptionsRemoteNotificationKey, opened);
    int loginsAtPush = -1;
    launch(kit::kReachabilityFlagReachable, options);
    // Adding the observer after launch is enough, because the posting waits for the delay.
    kit::NotificationCenter::defaultCenter().addObserver(
        delegate, "PushReward", [&](const kit::Notification&) { loginsAtPush = delegate->loginRequestsInFlight(); });

    // Stopping 0.01 s short of the delay shows the push is not handled early; the next 0.01 s must
    // post it exactly once.
    env.fastForwardBy(AppDelegate::kLaunchPushDelaySeconds - 0.01);
    EXPECT_EQ(postCount("PushReward"), 0u);
    EXPECT_EQ(delegate->loginRequestsInFlight(), 0);

    env.fastForwardBy(0.01);
    ASSERT_EQ(postCount("PushReward"), 1u);
    EXPECT_EQ(loginsAtPush, 0);
    const auto& notification = *std::find_if(posted().begin(), posted().end(),
                                              [](const auto& n) { return n.name == "PushReward"; });
    EXPECT_EQ(notification.userInfo, opened);
    EXPECT_EQ(notification.sender, nullptr);

    // The deferred network report logs in once the push has been handled.
    ASSERT_TRUE(waitForRequests("LoginUI", "Login", 1));
    // The click report carries the jp value as Act, a count of 1 and the click operation. A badge
    // history of 1 then 0 means the badge was set and then cleared.
    ASSERT_TRUE(waitForRequests("OtherUI", "BaiduPush", 1));
    const kit::Value report = service.paramsFor("OtherUI", "BaiduPush").front();
    EXPECT_EQ(report["Act"], kit::Value("42"));
    EXPECT_EQ(report["Num"], kit::Value(1));
    EXPECT_EQ(report["Operate"], kit::Value("click"));
    EXPECT_EQ(kit::Application::shared().badgeNumberHistory(), (std::vector<int>{1, 0}));
    waitForLoginsToEnd(delegate);
    // Only one login goes out, although both the push handling and the deferred report follow the
    // launch.
    EXPECT_EQ(service.requestsFor("LoginUI", "Login").size(), 1u);

    // The prize's detail the push opened covers the task hall, whose load
    // after the login goes out once the user is back on it.
    EXPECT_TRUE(service.requestsFor("QuenmoorUI", "GetApps1").empty());
    // Exactly one controller is popped: the detail the push opened over the task hall.
    ASSERT_EQ(delegate->rootNavigation()->popToRootViewControllerAnimated(false).size(), 1u);
}

// Each row opens a push while the application runs. The rows show that keys are tried in a fixed
// order, whatever their order in the payload: jp beats hd, fh beats sd, lt beats hd and hd beats
// sd. Act reports the chosen key's value, e.g. 34 for the jp of the first row.
TEST_F(AppDelegatePushTest, TheFirstKnownKeyOfAnOpenedPushDecides)
{
    struct Row {
        kit::Value payload;
        // Nothing means that no screen opens, as for the unknown key xx.
        std::optional<std::string> notification;
        kit::Value act;
    };
    const std::vector<Row> rows{
        {payload({{"hd", 12}, {"jp", 34}}), "PushReward", kit::Value(34)},
        {payload({{"sd", "s"}, {"fh", "f"}}), "PushRewardList", kit::Value("f")},
        {payload({{"hd", "h"}, {"lt", "l"}}), "PushLottery", kit::Value("l")},
        {payload({{"sd", "9"}, {"hd", "8"}}), "PushHuoDong", kit::Value("8")},
        {payload({{"sd", "9"}}), "PushShow", kit::Value("9")},
        {payload({{"xx", "1"}}), std::nullopt, kit::Value()},
    };
    launch(std::nullopt);
    env.runUntilIdle();

    // A running total of click reports, because only rows that open a screen send one.
    std::size_t reports = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.payload.jsonText());
        // Posts and badge changes are measured from here, so those of earlier rows do not count.
        const std::size_t postsBefore = posted().size();
        const std::size_t badgesBefore = kit::Application::shared().badgeNumberHistory().size();
        kit::Application::shared().openRemoteNotification(row.payload);

        std::vector<std::string> pushes;
        for (std::size_t i = postsBefore; i < posted().size(); ++i) {
            if (std::count(kPushNotifications.begin(), kPushNotifications.end(), posted()[i].name))
                pushes.push_back(posted()[i].name);
        }
        // Every opened push, even one with no known key, adds two badge entries.
        EXPECT_EQ(kit::Application::shared().badgeNumberHistory().size(), badgesBefore + 2);
        if (!row.notification) {
            EXPECT_TRUE(pushes.empty());
            continue;
        }
        EXPECT_EQ(pushes, std::vector<std::string>{*row.notification});
        // Waits for the running total, because reports of earlier rows stay in the service's log;
        // the last one must carry this row's Act.
        ASSERT_TRUE(waitForRequests("OtherUI", "BaiduPush", ++reports));
        EXPECT_EQ(service.paramsFor("OtherUI", "BaiduPush").back()["Act"], row.act);
    }

    // A push that arrives while the application is in use only clears the badge.
    const std::size_t postsBefore = posted().size();
    // Received while in use, even a jp push posts no screen notification, leaves the badge at 0
    // and sends no report.
    kit::Application::shared().receiveRemoteNotification(payload({{"jp", "1"}}));
    EXPECT_EQ(kit::Application::shared().badgeNumberHistory().back(), 0);
    for (std::size_t i = postsBefore; i < posted().size(); ++i)
        EXPECT_EQ(std::count(kPushNotifications.begin(), kPushNotifications.end(), posted()[i].name), 0);
    env.runUntilIdle();
    EXPECT_EQ(service.requestsFor("OtherUI", "BaiduPush").size(), reports);

    // A delivery's push in use opens nothing either, but tells whoever shows
    // the orders that they changed.
    const std::size_t before = posted().size();
    // An fh push received in use must post exactly one MoneyMoved notification that marks the
    // orders as changed, and still no screen notification.
    kit::Application::shared().receiveRemoteNotification(payload({{"fh", "7"}}));
    std::vector<std::string> told;
    for (std::size_t i = before; i < posted().size(); ++i) {
        if (posted()[i].name == MoneyMoved::kNotification && MoneyMoved::changeOf(posted()[i]).ordersChanged)
            told.push_back(posted()[i].name);
        EXPECT_EQ(std::count(kPushNotifications.begin(), kPushNotifications.end(), posted()[i].name), 0);
    }
    EXPECT_EQ(told.size(), 1u);
}

// After login the token is expected in settings and in the keychain, both as hex text and as its
// md5 digest, and in the push channel as raw bytes. setToken must then report these with the
// session id, the bound push user id and the channel name.
TEST_F(AppDelegatePushTest, EachLoginRegistersAndTheBoundTokenIsReported)
{
    kit::PushService::shared().answerWithToken(sequentialToken());
    kit::PushChannel::shared().answerBindWith(0, kPushUserId, "4000000000000000001");
    service.reply("LoginUI", "Login", kLoginReply);
    service.reply("LoginUI", "setToken", LoginReplies::setToken(0));
    launch(kit::kReachabilityFlagReachable);
    ASSERT_TRUE(waitForRequests("LoginUI", "setToken", 1));

    const std::string token = sequentialTokenText();
    const std::string digest = md5Code::md5Code(token);
    auto& settings = MyUserDefault::standardUserDefaults();
    EXPECT_EQ(settings.getUserDeviceToken(), kit::Value(token));
    EXPECT_EQ(settings.getUserMd5DeveiceToken(), kit::Value(digest));
    EXPECT_EQ(keychainItem(AppDelegate::kPushTokenAccount), token);
    EXPECT_EQ(keychainItem(AppDelegate::kMd5TokenAccount), digest);
    EXPECT_EQ(kit::PushChannel::shared().deviceToken(), sequentialToken());
    EXPECT_EQ(settings.getBDUserPushId(), kit::Value(kPushUserId));

    const kit::Value report = service.paramsFor("LoginUI", "setToken").front();
    EXPECT_EQ(report["sid"], kit::Value("s-1"));
    EXPECT_EQ(report["token"], kit::Value(token));
    EXPECT_EQ(report["zotoken"], kit::Value(digest));
    EXPECT_EQ(report["bPushId"], kit::Value(kPushUserId));
    EXPECT_EQ(report["chanal"], kit::Value("appstore"));
    // The registration flag is set only once the setToken reply has been handled, so the test
    // waits for it instead of reading it at once.
    ASSERT_TRUE(env.runUntil([&] { return settings.getIsRegistRemotion() == kit::Value(true); }));

    // A garbled answer is no acceptance.
    service.reply("LoginUI", "Login", kLoginReply);
    // Going to the background and back leads to a second setToken; its reply, which is not JSON,
    // must turn the flag back to false.
    service.replyNotJSON("LoginUI", "setToken", "<html>502</html>");
    kit::Application::shared().enterBackground();
    kit::Application::shared().enterForeground();
    ASSERT_TRUE(waitForRequests("LoginUI", "setToken", 2));
    ASSERT_TRUE(env.runUntil([&] { return settings.getIsRegistRemotion() == kit::Value(false); }));
}

// With the simulator model, the token still reaches the keychain and the settings, but the push
// channel is never asked to register or bind, so no push user id is stored.
TEST_F(AppDelegatePushTest, TheSimulatorStoresTheTokenButNeverBinds)
{
    kit::Device device = kit::Device::current();
    device.setModelIdentifier(AppDelegate::kSimulatorModel);
    kit::Device::setCurrent(device);
    kit::PushService::shared().answerWithToken(sequentialToken());
    service.reply("LoginUI", "Login", kLoginReply);
    launch(kit::kReachabilityFlagReachable);
    waitForLoginsToEnd(delegate);
    // The keychain write comes after the logins, so the test waits for it. It then lets all
    // remaining work run before checking what must not have happened.
    ASSERT_TRUE(env.runUntil([&] { return keychainItem(AppDelegate::kPushTokenAccount).has_value(); }));
    env.runUntilIdle();

    EXPECT_EQ(keychainItem(AppDelegate::kPushTokenAccount), sequentialTokenText());
    EXPECT_EQ(MyUserDefault::standardUserDefaults().getUserDeviceToken(), kit::Value(sequentialTokenText()));
    const auto& calls = kit::PushChannel::shared().calls();
    EXPECT_FALSE(hasCall(calls, kit::PushChannel::kMethodRegisterDeviceToken));
    EXPECT_FALSE(hasCall(calls, kit::PushChannel::kMethodBind));
    EXPECT_TRUE(MyUserDefault::standardUserDefaults().getBDUserPushId().isNothing());
}

TEST_F(AppDelegatePushTest, AFailedBindStoresNothingAndReportsNothing)
{
    // A bind answered with a nonzero code, where the success test uses 0.
    kit::PushChannel::shared().answerBindWith(30607, kPushUserId, "4000000000000000001");
    service.reply("LoginUI", "Login", kLoginReply);
    launch(kit::kReachabilityFlagReachable);
    waitForLoginsToEnd(delegate);
    // Waits for the bind call itself and then for idle, so the checks that nothing happened run
    // after the answer was handled.
    ASSERT_TRUE(env.runUntil([] { return hasCall(kit::PushChannel::shared().calls(), kit::PushChannel::kMethodBind); }));
    env.runUntilIdle();

    EXPECT_TRUE(MyUserDefault::standardUserDefaults().getBDUserPushId().isNothing());
    EXPECT_EQ(service.requestsFor("LoginUI", "setToken").size(), 0u);
}

}
