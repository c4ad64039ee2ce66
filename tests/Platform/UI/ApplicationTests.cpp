/*
 * Drives the shared Application through its lifecycle and checks each step against a single log. A
 * recording delegate and observers of six application notifications both append to that log, and
 * the delegate adds the state the application reports during each call. This lets the tests assert
 * the exact order of delegate calls and notifications. Further tests cover launch options and URLs
 * from other applications, and push registration answered on later turns of the test clock. Others
 * cover which URL schemes open, how installed schemes are stored in a file, and background tasks
 * that expire only while in the background.
 */
#include "UI/Application.h"

#include "Device/PushService.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/UserDefaults.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/TemporaryDirectory.h"
#include "Testing/TemporaryStores.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

namespace {

using kit::Application;
using kit::ApplicationState;
using kit::Bytes;
using kit::Value;

// Turns a state into the word used in log lines; "?" appears only for a value outside the three
// named states.
std::string stateName(ApplicationState state)
{
    switch (state) {
    case ApplicationState::Active:
        return "active";
    case ApplicationState::Inactive:
        return "inactive";
    case ApplicationState::Background:
        return "background";
    }
    return "?";
}

// Writes every call, with the state the application reports during it, into
// one log that the test's notification observers share.
class RecordingDelegate : public kit::ApplicationDelegate {
public:
    // Holds the fixture's log by reference, the same vector the notification observers append to.
    explicit RecordingDelegate(std::vector<std::string>& log)
        : log_(log)
    {
    }

    // Keeps the options for later checks and answers with acceptLaunch, which decides whether a
    // launch URL is opened.
    bool willFinishLaunching(Application& app, const Value& options) override
    {
        note("willFinishLaunching", app);
        willFinishOptions = options;
        return acceptLaunch;
    }
    bool didFinishLaunching(Application& app, const Value& options) override
    {
        note("didFinishLaunching", app);
        didFinishOptions = options;
        return acceptLaunch;
    }
    void willResignActive(Application& app) override { note("willResignActive", app); }
    void didEnterBackground(Application& app) override { note("didEnterBackground", app); }
    void willEnterForeground(Application& app) override { note("willEnterForeground", app); }
    void didBecomeActive(Application& app) override { note("didBecomeActive", app); }
    void willTerminate(Application& app) override { note("willTerminate", app); }
    // Logs the URL and source application and answers with handlesURLs, which handleOpenURL passes
    // back to its caller.
    bool openURL(Application& app, const std::string& url, const std::string& source, const Value&) override
    {
        note("openURL " + url + " from " + source, app);
        return handlesURLs;
    }
    void didRegisterForRemoteNotifications(Application& app, const Bytes& token) override
    {
        note("didRegister", app);
        tokens.push_back(token);
    }
    void didFailToRegisterForRemoteNotifications(Application& app, const kit::Error& error) override
    {
        note("didFail", app);
        errors.push_back(error);
    }
    void didReceiveRemoteNotification(Application& app, const Value& payload) override
    {
        // Logs only the "jp" entry of the payload, which is enough to tell the payloads apart.
        note("didReceive " + payload["jp"].stringValue(), app);
    }

    // Answers the tests can switch, and what the delegate was handed, read back after the calls.
    bool acceptLaunch = true;
    bool handlesURLs = true;
    Value willFinishOptions;
    Value didFinishOptions;
    std::vector<Bytes> tokens;
    std::vector<kit::Error> errors;

private:
    void note(const std::string& call, Application& app) { log_.push_back(call + " (" + stateName(app.state()) + ")"); }
    std::vector<std::string>& log_;
};

class ApplicationTest : public testing::Test {
protected:
    // The fields are already built when this runs, so the observers and the delegate share one
    // log; owner serves as the observer token for every registration.
    void SetUp() override
    {
        owner = std::make_shared<int>(0);
        for (const char* name :
             {kit::kApplicationDidFinishLaunchingNotification, kit::kApplicationWillResignActiveNotification,
              kit::kApplicationDidEnterBackgroundNotification, kit::kApplicationWillEnterForegroundNotification,
              kit::kApplicationDidBecomeActiveNotification, kit::kApplicationWillTerminateNotification}) {
            // Each of the six notifications only appends its name, so it sits in the log between
            // the delegate calls around it.
            kit::NotificationCenter::defaultCenter().addObserver(
                owner, name, [this](const kit::Notification& n) { log.push_back("notification " + n.name); });
        }
        delegate = std::make_shared<RecordingDelegate>(log);
    }

    Application& app() { return Application::shared(); }

    // Launches with the given options and then empties the log, so a test sees only what its own
    // calls cause.
    void launch(const Value& options = Value::dictionary())
    {
        app().launch(delegate, options);
        log.clear();
    }

    // Order matters here: directory is read from temporary, and stores is built from directory,
    // since members initialize in declaration order.
    kit::TestEnvironment env;
    kit::ApplicationTestScope scope;
    kit::TemporaryDirectory temporary{"application-test"};
    const std::filesystem::path directory = temporary.path();
    kit::TemporaryStores stores{directory};
    std::shared_ptr<int> owner;
    std::vector<std::string> log;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(ApplicationTest, LaunchFinishesThenBecomesActive)
{
    // Both launch callbacks run while inactive, and each comes before its notification; the
    // application becomes active only after launching finishes.
    app().launch(delegate);

    EXPECT_EQ(log, (std::vector<std::string>{
                       "willFinishLaunching (inactive)",
                       "didFinishLaunching (inactive)",
                       "notification kit.ApplicationDidFinishLaunching",
                       "didBecomeActive (active)",
                       "notification kit.ApplicationDidBecomeActive",
                   }));
    EXPECT_EQ(app().state(), kit::ApplicationState::Active);
    EXPECT_EQ(app().delegate(), delegate);
}

TEST_F(ApplicationTest, BackgroundForegroundAndTerminateCallTheDelegateInOrder)
{
    launch();

    app().enterBackground();
    // Repeating a move to the state already reached logs nothing, so each block below shows a
    // single sequence.
    app().enterBackground();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "willResignActive (active)",
                       "notification kit.ApplicationWillResignActive",
                       "didEnterBackground (background)",
                       "notification kit.ApplicationDidEnterBackground",
                   }));

    log.clear();
    app().enterForeground();
    app().enterForeground();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "willEnterForeground (background)",
                       "notification kit.ApplicationWillEnterForeground",
                       "didBecomeActive (active)",
                       "notification kit.ApplicationDidBecomeActive",
                   }));

    log.clear();
    // Terminating from active resigns first, then calls willTerminate while inactive without
    // passing through the background; the later enterBackground adds nothing once terminated.
    app().terminate();
    app().enterBackground();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "willResignActive (active)",
                       "notification kit.ApplicationWillResignActive",
                       "willTerminate (inactive)",
                       "notification kit.ApplicationWillTerminate",
                   }));
    EXPECT_TRUE(app().isTerminated());
}

TEST_F(ApplicationTest, NothingHappensBeforeLaunch)
{
    // Before launch, transitions, push opening and URL handling are all ignored, and handleOpenURL
    // answers false without asking a delegate.
    app().enterBackground();
    app().enterForeground();
    app().openRemoteNotification(Value::dictionary());
    EXPECT_FALSE(app().handleOpenURL("marvik://x"));

    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app().state(), kit::ApplicationState::Inactive);
}

TEST_F(ApplicationTest, EnteringTheBackgroundWritesTheSettingsStore)
{
    launch();
    kit::UserDefaults::standardUserDefaults().setObject(Value("kept"), "LoginTime");

    // Going to the background writes the settings store, so a new UserDefaults opened on the file
    // in the test directory reads the value back.
    app().enterBackground();

    auto reopened = kit::UserDefaults::create(directory / kit::UserDefaults::kFileName);
    EXPECT_EQ(reopened->stringForKey("LoginTime"), "kept");
}

TEST_F(ApplicationTest, StateIsReadableFromAnotherThread)
{
    // std::async with launch::async runs the read on a separate thread and get() waits for it, so
    // state() is checked off the calling thread.
    auto readElsewhere = [this] { return std::async(std::launch::async, [this] { return app().state(); }).get(); };
    launch();
    EXPECT_EQ(readElsewhere(), ApplicationState::Active);
    app().enterBackground();
    EXPECT_EQ(readElsewhere(), ApplicationState::Background);
    app().resignActive();
    app().enterForeground();
    // Resigning from the active state leaves the application inactive rather than in the
    // background.
    app().resignActive();
    EXPECT_EQ(readElsewhere(), ApplicationState::Inactive);
}

TEST_F(ApplicationTest, LaunchFromAPushCarriesThePayloadInTheOptions)
{
    Value payload = Value::dictionary();
    payload.set("jp", "88");
    Value options = Value::dictionary();
    options.set(kit::kLaunchOptionsRemoteNotificationKey, payload);
    Value posted;
    kit::NotificationCenter::defaultCenter().addObserver(
        owner, kit::kApplicationDidFinishLaunchingNotification,
        [&](const kit::Notification& n) { posted = n.userInfo; });

    // The payload under the remote-notification key reaches both delegate callbacks and the
    // userInfo of the finish-launching notification unchanged.
    app().launch(delegate, options);

    EXPECT_EQ(delegate->willFinishOptions[kit::kLaunchOptionsRemoteNotificationKey]["jp"].stringValue(), "88");
    EXPECT_EQ(delegate->didFinishOptions[kit::kLaunchOptionsRemoteNotificationKey], payload);
    EXPECT_EQ(posted[kit::kLaunchOptionsRemoteNotificationKey], payload);
}

TEST_F(ApplicationTest, LaunchFromAURLOpensItOnlyWhenTheLaunchAccepts)
{
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        // Each pass opens its own scope, which lasts until the end of that pass, and clears the
        // log, so the two launches are checked apart.
        kit::ApplicationTestScope fresh;
        log.clear();
        delegate->acceptLaunch = accept;
        Value options = Value::dictionary();
        options.set(kit::kLaunchOptionsURLKey, "wb1234567890://response");
        options.set(kit::kLaunchOptionsSourceApplicationKey, "com.example.weibo");

        app().launch(delegate, options);

        // The launch URL goes to openURL after the finish-launching notification and before the
        // application becomes active, and only when the launch callbacks returned true.
        std::vector<std::string> expected = {"willFinishLaunching (inactive)", "didFinishLaunching (inactive)",
                                             "notification kit.ApplicationDidFinishLaunching"};
        if (accept)
            expected.push_back("openURL wb1234567890://response from com.example.weibo (inactive)");
        expected.push_back("didBecomeActive (active)");
        expected.push_back("notification kit.ApplicationDidBecomeActive");
        EXPECT_EQ(log, expected);
    }
}

TEST_F(ApplicationTest, PushOpenedFromOutsideArrivesInactiveAndPushInUseArrivesActive)
{
    launch();
    app().enterBackground();
    log.clear();
    Value payload = Value::dictionary();
    payload.set("jp", "7");

    // Opening a push from the background brings the application forward and delivers the payload
    // while inactive, before didBecomeActive.
    app().openRemoteNotification(payload);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "willEnterForeground (background)",
                       "notification kit.ApplicationWillEnterForeground",
                       "didReceive 7 (inactive)",
                       "didBecomeActive (active)",
                       "notification kit.ApplicationDidBecomeActive",
                   }));

    log.clear();
    // A push received while active is delivered at once, with no transitions.
    app().receiveRemoteNotification(payload);
    EXPECT_EQ(log, (std::vector<std::string>{"didReceive 7 (active)"}));
}

TEST_F(ApplicationTest, URLFromAnotherApplicationBringsItForwardAndReturnsTheDelegatesAnswer)
{
    launch();
    app().enterBackground();
    log.clear();
    delegate->handlesURLs = false;

    // The URL arrives in the background: the application comes forward, the delegate is asked
    // while inactive, and its false answer is returned.
    EXPECT_FALSE(app().handleOpenURL("wx0123456789abcdef://pay", "com.example.wechat"));
    EXPECT_EQ(log, (std::vector<std::string>{
                       "willEnterForeground (background)",
                       "notification kit.ApplicationWillEnterForeground",
                       "openURL wx0123456789abcdef://pay from com.example.wechat (inactive)",
                       "didBecomeActive (active)",
                       "notification kit.ApplicationDidBecomeActive",
                   }));
    delegate->handlesURLs = true;
    // Called while already active and with no source; the delegate's true answer is returned.
    EXPECT_TRUE(app().handleOpenURL("wx0123456789abcdef://pay"));
}

TEST_F(ApplicationTest, RemoteRegistrationAnswersOnALaterTurn)
{
    // A token of the service's length filled with one byte value, so it can be told apart from the
    // default token.
    const Bytes scripted(kit::PushService::kDeviceTokenLength, 0xab);
    const kit::Error failure(kit::PushService::kErrorDomain, kit::PushService::NoConnection);
    struct Case {
        const char* name;
        std::function<void()> script;
        std::vector<std::string> expected;
    };
    // Each case scripts the push service before registering: no script gives the default token,
    // the others give the scripted token, a failure, or no answer at all, which leaves the log
    // empty.
    const std::vector<Case> cases = {
        {"default token", [] {}, {"didRegister (active)"}},
        {"scripted token", [&] { kit::PushService::shared().answerWithToken(scripted); }, {"didRegister (active)"}},
        {"failure", [&] { kit::PushService::shared().answerWithFailure(failure); }, {"didFail (active)"}},
        {"never", [] { kit::PushService::shared().neverAnswer(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scope and delegate per case keep tokens, errors and the service's request count
        // of one case out of the next; each case expects exactly one request.
        kit::ApplicationTestScope fresh;
        delegate = std::make_shared<RecordingDelegate>(log);
        launch();
        c.script();

        app().registerForRemoteNotifications();
        // Registration never answers in the same turn, and the hour-long advance gives any
        // scripted answer time to arrive.
        EXPECT_TRUE(log.empty()) << "answered in the same turn";
        env.fastForwardBy(3600);

        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(kit::PushService::shared().requestCount(), 1u);
        if (!delegate->tokens.empty()) {
            // The token handed to the delegate is the one the service reports as the device token.
            EXPECT_EQ(delegate->tokens[0], kit::PushService::shared().deviceToken());
        }
        if (!delegate->errors.empty()) {
            EXPECT_EQ(delegate->errors[0], failure);
        }
    }
}

TEST_F(ApplicationTest, DefaultDeviceTokenStaysTheSameForTheRun)
{
    launch();
    app().registerForRemoteNotifications();
    // This turn must run so that the first answer arrives before the second registration.
    env.runUntilIdle();
    app().registerForRemoteNotifications();
    env.runUntilIdle();

    ASSERT_EQ(delegate->tokens.size(), 2u);
    EXPECT_EQ(delegate->tokens[0].size(), kit::PushService::kDeviceTokenLength);
    EXPECT_EQ(delegate->tokens[0], delegate->tokens[1]);
    // The default token has the service's length, repeats across registrations within the run, and
    // is not all zero bytes.
    EXPECT_NE(delegate->tokens[0], Bytes(kit::PushService::kDeviceTokenLength, 0));
}

TEST_F(ApplicationTest, AnAnswerAfterAResetReachesNoOne)
{
    launch();
    app().registerForRemoteNotifications();
    // Resetting the shared application before the answer arrives leaves the old delegate uncalled
    // when the turn runs.
    Application::resetShared();
    env.runUntilIdle();
    EXPECT_TRUE(delegate->tokens.empty());
}

TEST_F(ApplicationTest, OpensWebAddressesAndInstalledSchemesOnly)
{
    std::vector<std::string> handedToBrowser;
    app().setWebURLHandler([&](const std::string& url) { handedToBrowser.push_back(url); });
    // Scheme matching ignores case: installed in mixed case, the scheme opens in both lower and
    // upper case.
    app().addInstalledScheme("WeiXin");
    struct Case {
        const char* url;
        bool opens;
    };
    // Only http and https in any case, plus installed schemes, open; an uninstalled scheme, text
    // without "://", an empty string, an empty scheme and a scheme starting with a digit do not.
    const std::vector<Case> cases = {
        {"http://example.com/a", true},  {"HTTPS://example.com", true}, {"weixin://", true},
        {"WEIXIN://dl/chat", true},      {"mqq://", false},             {"no scheme here", false},
        {"", false},                     {"://nothing", false},         {"1abc://digit-first", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(app().canOpenURL(c.url), c.opens);
        EXPECT_EQ(app().openURL(c.url), c.opens);
    }

    // openedURLs lists every URL that opened, in order, while only the web ones reach the handler
    // set above.
    EXPECT_EQ(app().openedURLs(), (std::vector<std::string>{"http://example.com/a", "HTTPS://example.com",
                                                            "weixin://", "WEIXIN://dl/chat"}));
    EXPECT_EQ(handedToBrowser, (std::vector<std::string>{"http://example.com/a", "HTTPS://example.com"}));
}

TEST_F(ApplicationTest, InstalledApplicationsAreKeptInTheirFileAcrossARestart)
{
    const auto file = directory / "installed-apps.txt";
    // The file is attached first, so the installs below are kept in it.
    app().keepInstalledSchemesIn(file);
    // The scheme is stored in lower case, so a second install differing only in case is refused,
    // as is a name that is not a valid scheme.
    EXPECT_TRUE(app().installApplication("XingKong"));
    EXPECT_FALSE(app().installApplication("xingkong")) << "already installed";
    EXPECT_FALSE(app().installApplication("not a scheme"));
    EXPECT_TRUE(app().canOpenURL("xingkong://"));

    Application::resetShared();
    // After a reset the installed scheme is forgotten until the same file is attached again, which
    // brings it back.
    EXPECT_FALSE(app().canOpenURL("xingkong://"));
    app().keepInstalledSchemesIn(file);
    EXPECT_EQ(app().installedSchemes(), (std::set<std::string>{"xingkong"}));
    EXPECT_TRUE(app().canOpenURL("xingkong://"));
}

TEST_F(ApplicationTest, OpeningAnotherApplicationSendsThisOneToTheBackgroundAfterTheCallerIsDone)
{
    launch();
    app().installApplication("other");
    app().setWebURLHandler([](const std::string&) {});
    // By default, opening another application leaves this one active, even after the loop runs.
    app().openURL("other://");
    EXPECT_EQ(app().state(), kit::ApplicationState::Active) << "stays in front unless asked";
    env.runUntilIdle();
    EXPECT_EQ(app().state(), kit::ApplicationState::Active);

    app().setOtherApplicationOpening(kit::OtherApplicationOpening::GoesToBackground);
    // In GoesToBackground mode a web URL still keeps the application active, because the browser
    // does not count as another application.
    app().openURL("http://example.com");
    env.runUntilIdle();
    EXPECT_EQ(app().state(), kit::ApplicationState::Active) << "the browser is not another application here";
    // An installed scheme opens at once while the application stays active; the move to the
    // background waits for the next turn and posts the usual notification.
    ASSERT_TRUE(app().openURL("other://"));
    EXPECT_EQ(app().state(), kit::ApplicationState::Active) << "the caller still acts in front";
    env.runUntilIdle();
    EXPECT_EQ(app().state(), kit::ApplicationState::Background);
    EXPECT_NE(std::find(log.begin(), log.end(), "notification " + std::string(kit::kApplicationDidEnterBackgroundNotification)),
              log.end());
}

TEST_F(ApplicationTest, BackgroundTaskExpiresAtTheTimeLimitOnlyInTheBackground)
{
    launch();
    int expired = 0;
    Application::BackgroundTaskIdentifier task = Application::kInvalidBackgroundTask;
    // The handler captures task by reference, so it ends the identifier that was assigned once
    // beginBackgroundTask returned.
    task = app().beginBackgroundTask([&] {
        ++expired;
        app().endBackgroundTask(task);
    });
    ASSERT_NE(task, Application::kInvalidBackgroundTask);
    // While active the remaining time reads as unlimited; entering the background starts a count
    // from kTimeLimitSeconds.
    EXPECT_EQ(app().backgroundTimeRemaining(), kit::BackgroundTasks::kUnlimitedSeconds);

    app().enterBackground();
    EXPECT_DOUBLE_EQ(app().backgroundTimeRemaining(), kit::BackgroundTasks::kTimeLimitSeconds);
    env.fastForwardBy(kit::BackgroundTasks::kTimeLimitSeconds - 1);
    EXPECT_EQ(expired, 0);
    EXPECT_DOUBLE_EQ(app().backgroundTimeRemaining(), 1);

    // At the limit the handler runs once and ends the task, the remaining time drops to zero, and
    // no new task can begin during this stay in the background.
    env.fastForwardBy(1);
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(app().openBackgroundTaskCount(), 0u);
    EXPECT_EQ(app().backgroundTimeRemaining(), 0);
    EXPECT_EQ(app().beginBackgroundTask({}), Application::kInvalidBackgroundTask);

    // Back in front the count stops; a new stay grants a fresh limit.
    app().enterForeground();
    auto second = app().beginBackgroundTask([&] { ++expired; });
    ASSERT_NE(second, Application::kInvalidBackgroundTask);
    app().enterBackground();
    // The expected count of 1 needs kTimeLimitSeconds to be above these 100 s; back in front,
    // twice the limit then passes without the task expiring, and it stays open.
    env.fastForwardBy(100);
    app().enterForeground();
    env.fastForwardBy(2 * kit::BackgroundTasks::kTimeLimitSeconds);
    EXPECT_EQ(expired, 1);
    EXPECT_EQ(app().openBackgroundTaskCount(), 1u);

    // A task ended in time never hears of the limit.
    app().enterBackground();
    app().endBackgroundTask(second);
    env.fastForwardBy(kit::BackgroundTasks::kTimeLimitSeconds);
    EXPECT_EQ(expired, 1);
}

}
