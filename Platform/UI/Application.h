#pragma once

#include "Device/BackgroundTasks.h"
#include "Foundation/Value.h"
#include "UI/ApplicationDelegate.h"
#include "UI/Screen.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The running application as the system sees it: its delegate, its state,
// its icon badge, the URLs it opens and receives, its pushes and its
// background work. There is one, Application::shared(); the shell drives it
// from outside (launch, home key, a push, a URL) and tests do the same.
//
// Lifecycle, with the delegate's calls and the notifications posted (sender:
// the application, user information: none unless said):
//
//   launch       state Inactive; willFinishLaunching, didFinishLaunching,
//                kApplicationDidFinishLaunchingNotification (the options),
//                openURL when the options carry one and both accepted;
//                then state Active, didBecomeActive,
//                kApplicationDidBecomeActiveNotification.
//   resign       willResignActive, kApplicationWillResignActiveNotification,
//                state Inactive (a call or the notification list in front).
//   background   resign if active; state Background, didEnterBackground,
//                kApplicationDidEnterBackgroundNotification; the background
//                stay starts (BackgroundTasks) and the settings store is
//                written to disk.
//   foreground   willEnterForeground, kApplicationWillEnterForegroundNotification,
//                state Inactive, then as becoming active above.
//   terminate    resign if active; willTerminate,
//                kApplicationWillTerminateNotification; open background tasks
//                end and the settings store is written. The caller (the
//                shell) then ends the process.
//
// A close is asked for (requestTermination) before the application is
// terminated: the moment the window's close button is pressed or the
// program is sent SIGTERM, while the work of that moment may still run.
// From then on isTerminationRequested() is true, so that nothing the user
// could have seen only after the close counts as seen.
//
// A push or a URL from outside brings the application forward: it comes to
// the Inactive state (with willEnterForeground when it was in the background,
// willResignActive when it was active), the delegate gets the push or the URL,
// and then the application becomes active. A push that starts the application
// comes in the launch options instead.
//
// Everything but state() is for the main thread; state() is safe from any.
// Every change made before launch, and the delegate, stay until resetShared().
// The windows and the status bar belong to Screen::main(); the application
// only shows them the way the platform's application object does.
namespace kit {

enum class ApplicationState { Active, Inactive, Background };

// What opening another installed application (a scheme that is not a web
// address) does to this one. On the phone the other application takes the
// screen and this one goes to the background; tests usually want it to
// stay in front and play the switch themselves.
enum class OtherApplicationOpening { StaysInFront, GoesToBackground };

// The ways a push may show itself; combine with |.
enum class RemoteNotificationTypes : unsigned { None = 0, Badge = 1, Sound = 2, Alert = 4 };
constexpr RemoteNotificationTypes operator|(RemoteNotificationTypes a, RemoteNotificationTypes b)
{
    return static_cast<RemoteNotificationTypes>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

inline constexpr const char* kApplicationDidFinishLaunchingNotification = "kit.ApplicationDidFinishLaunching";
inline constexpr const char* kApplicationWillResignActiveNotification = "kit.ApplicationWillResignActive";
inline constexpr const char* kApplicationDidEnterBackgroundNotification = "kit.ApplicationDidEnterBackground";
inline constexpr const char* kApplicationWillEnterForegroundNotification = "kit.ApplicationWillEnterForeground";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "kit.ApplicationDidBecomeActive";
inline constexpr const char* kApplicationWillTerminateNotification = "kit.ApplicationWillTerminate";

// Keys of the launch options dictionary.
// The payload (a dictionary) of the push the user opened to start the application.
inline constexpr const char* kLaunchOptionsRemoteNotificationKey = "kit.LaunchOptionsRemoteNotification";
// The URL (text) that started the application, who asked (text) and what it added.
inline constexpr const char* kLaunchOptionsURLKey = "kit.LaunchOptionsURL";
inline constexpr const char* kLaunchOptionsSourceApplicationKey = "kit.LaunchOptionsSourceApplication";
inline constexpr const char* kLaunchOptionsAnnotationKey = "kit.LaunchOptionsAnnotation";

class Application {
public:
    using BackgroundTaskIdentifier = BackgroundTasks::Identifier;
    static constexpr BackgroundTaskIdentifier kInvalidBackgroundTask = BackgroundTasks::kInvalidIdentifier;

    // Receives the web addresses (http, https) the application opens; the
    // shell hands them to the desktop's browser.
    using WebURLHandler = std::function<void(const std::string& url)>;

    static Application& shared();
    // Forgets everything: not launched, no delegate, badge 0, nothing opened,
    // no schemes installed, no background tasks. For tests, between cases.
    static void resetShared();

    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // --- Lifecycle -------------------------------------------------------
    // Starts the application once; the application owns the delegate from
    // then on. `options` is a dictionary (see the kLaunchOptions keys).
    void launch(std::shared_ptr<ApplicationDelegate> delegate, const Value& options = Value::dictionary());
    bool isLaunched() const;
    bool isTerminated() const;
    std::shared_ptr<ApplicationDelegate> delegate() const;

    // Safe from any thread.
    ApplicationState state() const { return state_.load(); }

    // Each does nothing unless the application is launched, not terminated,
    // and in a state it leaves (see above).
    void resignActive();
    void becomeActive();
    void enterBackground();
    void enterForeground();
    void terminate();

    // Notes that the program has been asked to end (terminate() notes it
    // too). Safe from any thread and from a signal handler.
    static void requestTermination() noexcept;
    // Whether the program has been asked to end since the launch (or the
    // last resetShared()). Safe from any thread.
    static bool isTerminationRequested() noexcept;

    // --- Windows and status bar (kept by the main screen) ---------------
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const;
    StatusBarStyle statusBarStyle() const;
    void setStatusBarStyle(StatusBarStyle style);

    // --- Badge and local notifications -----------------------------------
    int applicationIconBadgeNumber() const;
    void setApplicationIconBadgeNumber(int number);
    // Every number set, in order.
    std::vector<int> badgeNumberHistory() const;

    // There are no local notifications to cancel; the calls are counted.
    void cancelAllLocalNotifications();
    int cancelAllLocalNotificationsCount() const;

    // --- URLs to other applications --------------------------------------
    // Web addresses can always be opened (the phone has its browser); other
    // schemes only when an installed application claims them.
    bool canOpenURL(const std::string& url) const;
    // Opens `url` when it can: records it, hands a web address to the web
    // URL handler if one is set, and returns true. For another application's
    // scheme, what happens to this one is set by setOtherApplicationOpening():
    // it stays in front (the default; whoever plays the switch calls
    // enterBackground() and enterForeground()), or it enters the background
    // on the next turn of the main loop, after the caller has done what it
    // does upon opening, and stays there until someone brings it forward.
    bool openURL(const std::string& url);
    void setOtherApplicationOpening(OtherApplicationOpening opening);
    // Every URL opened, in order.
    std::vector<std::string> openedURLs() const;

    // The schemes of the applications installed on the device (any case).
    void setInstalledSchemes(std::set<std::string> schemes);
    void addInstalledScheme(const std::string& scheme);
    // Keeps the installed schemes in `file` (one a line), so that what a
    // user installs survives a restart: reads the schemes it holds now, and
    // writes the file again at each later installApplication(). Without a
    // file, installs last as long as the process.
    void keepInstalledSchemesIn(const std::filesystem::path& file);
    // The user installs an application that claims `scheme` (the store
    // sheet's install button); true when it was not installed before.
    bool installApplication(const std::string& scheme);
    std::set<std::string> installedSchemes() const;
    void setWebURLHandler(WebURLHandler handler);

    // --- URLs from outside -----------------------------------------------
    // Another application asks this one to open `url`: brings the application
    // forward and returns the delegate's answer (false before launch).
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication = {},
                       const Value& annotation = {});

    // --- Remote notifications --------------------------------------------
    // Asks PushService for the device token; the delegate's
    // didRegisterForRemoteNotifications or didFailToRegisterForRemoteNotifications
    // gets the answer on a later loop turn (or never, as the service decides).
    void registerForRemoteNotifications(RemoteNotificationTypes types = RemoteNotificationTypes::Badge |
                                                                        RemoteNotificationTypes::Sound |
                                                                        RemoteNotificationTypes::Alert);
    // The types of the last registration.
    RemoteNotificationTypes registeredRemoteNotificationTypes() const;

    // A push arrives while the application runs, in whatever state it is.
    void receiveRemoteNotification(const Value& payload);
    // The user opens a push from outside the application: it is brought
    // forward and receives the push in the Inactive state.
    void openRemoteNotification(const Value& payload);

    // --- Background tasks (see BackgroundTasks) -------------------------
    BackgroundTaskIdentifier beginBackgroundTask(std::function<void()> expirationHandler);
    void endBackgroundTask(BackgroundTaskIdentifier identifier);
    double backgroundTimeRemaining() const;
    std::size_t openBackgroundTaskCount() const;

private:
    Application();

    struct Data;

    bool isRunning() const;
    void setState(ApplicationState state);
    void post(const char* name, const Value& userInfo = {});
    void comeForwardInactive();

    std::shared_ptr<Data> data_;
    std::atomic<ApplicationState> state_{ApplicationState::Inactive};
};

}
