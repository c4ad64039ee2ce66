/*
 * Runs the application's life cycle as a state machine of Active, Inactive and Background, calling
 * the delegate and posting the matching notification at each step, and records badge numbers,
 * opened URLs, installed URL schemes and remote-notification registration. All mutable state lives
 * in a shared Data block that resetShared() swaps for a fresh one; methods that call out copy the
 * pointer first, so their block outlives whatever the delegate does. Until launch(), and after
 * terminate(), the lifecycle methods and the handlers of incoming URLs and notifications do
 * nothing. Incoming events pass through Inactive before the app becomes Active.
 */
#include "UI/Application.h"

#include "Device/PushService.h"
#include "Foundation/Dispatch.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/StoreFile.h"
#include "Foundation/Text.h"
#include "Foundation/URLScheme.h"
#include "Foundation/UserDefaults.h"
#include "UI/Window.h"

#include <cassert>
#include <optional>

namespace kit {

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> terminationRequested{false};
// Fails the build where the flag would need a lock.
static_assert(std::atomic<bool>::is_always_lock_free);

}

struct Application::Data {
    std::shared_ptr<ApplicationDelegate> delegate;
    bool launched = false;
    bool terminated = false;

    int badgeNumber = 0;
    // Every value set, in order and with repeats.
    std::vector<int> badgeNumberHistory;
    int cancelAllLocalNotificationsCount = 0;

    std::set<std::string> installedSchemes;
    // Engaged only by keepInstalledSchemesIn(); without it installed schemes live in memory only.
    std::optional<StoreFile> installedSchemesFile;
    OtherApplicationOpening otherApplicationOpening = OtherApplicationOpening::StaysInFront;
    std::vector<std::string> openedURLs;
    WebURLHandler webURLHandler;

    RemoteNotificationTypes remoteNotificationTypes = RemoteNotificationTypes::None;

    // Each Data gets its own task registry, so a reset starts with no open tasks.
    std::shared_ptr<BackgroundTasks> backgroundTasks = BackgroundTasks::create();
};

Application& Application::shared()
{
    static Application application;
    return application;
}

void Application::resetShared()
{
    Application& application = shared();
    // The delegate, schemes, history and tasks start empty and launch() may run again; the old
    // block lives on only while a running method holds a copy of the pointer.
    application.data_ = std::make_shared<Data>();
    application.state_ = ApplicationState::Inactive;
    terminationRequested = false;
}

Application::Application()
    : data_(std::make_shared<Data>())
{
}

Application::~Application() = default;

// --- Lifecycle -------------------------------------------------------------

void Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const Value& options)
{
    assert(dispatch::isMainThread());
    // A second launch is ignored and keeps the first delegate.
    if (data_->launched)
        return;
    data_->launched = true;
    data_->delegate = std::move(delegate);
    setState(ApplicationState::Inactive);

    // Keep the delegate alive through its own calls, whatever it does to us.
    auto delegateHeld = data_->delegate;
    bool accepted = true;
    if (delegateHeld) {
        accepted = delegateHeld->willFinishLaunching(*this, options);
        // didFinishLaunching is the left operand so it runs even when willFinishLaunching refused;
        // either refusal stops the launch URL from being opened.
        accepted = delegateHeld->didFinishLaunching(*this, options) && accepted;
    }
    // Posted whether or not the delegate accepted.
    post(kApplicationDidFinishLaunchingNotification, options);

    const Value url = options[kLaunchOptionsURLKey];
    // Only a text URL option is passed on, with source and annotation taken from the same options.
    if (delegateHeld && accepted && url.isText()) {
        delegateHeld->openURL(*this, url.stringValue(), options[kLaunchOptionsSourceApplicationKey].stringValue(),
                              options[kLaunchOptionsAnnotationKey]);
    }
    // Launch ends Active, through the Inactive state set above.
    becomeActive();
}

bool Application::isLaunched() const
{
    return data_->launched;
}

bool Application::isTerminated() const
{
    return data_->terminated;
}

std::shared_ptr<ApplicationDelegate> Application::delegate() const
{
    return data_->delegate;
}

void Application::resignActive()
{
    // Only a running Active app resigns; the delegate and observers are told while the state still
    // reads Active.
    if (!isRunning() || state() != ApplicationState::Active)
        return;
    if (auto delegate = data_->delegate)
        delegate->willResignActive(*this);
    post(kApplicationWillResignActiveNotification);
    setState(ApplicationState::Inactive);
}

void Application::becomeActive()
{
    if (!isRunning() || state() != ApplicationState::Inactive)
        return;
    // Here the state turns Active before anyone is told, the reverse of resignActive.
    setState(ApplicationState::Active);
    if (auto delegate = data_->delegate)
        delegate->didBecomeActive(*this);
    post(kApplicationDidBecomeActiveNotification);
}

void Application::enterBackground()
{
    if (!isRunning() || state() == ApplicationState::Background)
        return;
    // From Active this first resigns, so observers see will-resign before did-enter-background;
    // from Inactive it goes straight to Background.
    resignActive();
    setState(ApplicationState::Background);
    // If the delegate resets the application, the background tasks told below are those of the
    // block current on entry.
    auto data = data_;
    if (auto delegate = data->delegate)
        delegate->didEnterBackground(*this);
    post(kApplicationDidEnterBackgroundNotification);
    data->backgroundTasks->didEnterBackground();
    // User defaults are written out each time the app goes to the background.
    UserDefaults::standardUserDefaults().synchronize();
}

void Application::enterForeground()
{
    if (!isRunning() || state() != ApplicationState::Background)
        return;
    // Background to Inactive, with willEnterForeground, then Active.
    comeForwardInactive();
    becomeActive();
}

void Application::requestTermination() noexcept
{
    // Only sets the flag; the lifecycle change is terminate()'s work.
    terminationRequested = true;
}

bool Application::isTerminationRequested() noexcept
{
    return terminationRequested;
}

void Application::terminate()
{
    if (!isRunning())
        return;
    // Termination is also requested, so isTerminationRequested() reports it afterwards.
    requestTermination();
    // Resigns only if Active; a backgrounded app goes straight to willTerminate.
    resignActive();
    auto data = data_;
    if (auto delegate = data->delegate)
        delegate->willTerminate(*this);
    post(kApplicationWillTerminateNotification);
    // From here isRunning() is false, so later lifecycle calls return at once and launch() does
    // not start again.
    data->terminated = true;
    // Open background tasks are ended before defaults are synced.
    data->backgroundTasks->endAll();
    UserDefaults::standardUserDefaults().synchronize();
}

bool Application::isRunning() const
{
    assert(dispatch::isMainThread());
    return data_->launched && !data_->terminated;
}

void Application::setState(ApplicationState state)
{
    state_.store(state);
}

void Application::post(const char* name, const Value& userInfo)
{
    NotificationCenter::defaultCenter().post(name, this, userInfo);
}

void Application::comeForwardInactive()
{
    // From Background: willEnterForeground, then Inactive. From Active: resigns. From Inactive:
    // nothing. Callers follow with becomeActive(), so the delegate handles the event while
    // Inactive.
    if (state() == ApplicationState::Background) {
        auto data = data_;
        if (auto delegate = data->delegate)
            delegate->willEnterForeground(*this);
        post(kApplicationWillEnterForegroundNotification);
        data->backgroundTasks->willEnterForeground();
        setState(ApplicationState::Inactive);
    } else {
        resignActive();
    }
}

// --- Windows, status bar, badge, local notifications --------------------------

int Application::applicationIconBadgeNumber() const
{
    return data_->badgeNumber;
}

void Application::setApplicationIconBadgeNumber(int number)
{
    data_->badgeNumber = number;
    data_->badgeNumberHistory.push_back(number);
}

std::vector<int> Application::badgeNumberHistory() const
{
    return data_->badgeNumberHistory;
}

void Application::cancelAllLocalNotifications()
{
    ++data_->cancelAllLocalNotificationsCount;
}

int Application::cancelAllLocalNotificationsCount() const
{
    return data_->cancelAllLocalNotificationsCount;
}

std::vector<std::shared_ptr<Window>> Application::windows() const
{
    return Screen::main().windows();
}

std::shared_ptr<Window> Application::keyWindow() const
{
    return Screen::main().keyWindow();
}

StatusBarStyle Application::statusBarStyle() const
{
    return Screen::main().statusBarStyle();
}

void Application::setStatusBarStyle(StatusBarStyle style)
{
    Screen::main().setStatusBarStyle(style);
}

// --- URLs --------------------------------------------------------------------

bool Application::canOpenURL(const std::string& url) const
{
    const auto scheme = URLScheme::of(url);
    if (!scheme)
        return false;
    // Web schemes can always be opened, any other scheme only when installed; a URL without a
    // scheme never can.
    return URLScheme::isWeb(*scheme) || data_->installedSchemes.contains(*scheme);
}

bool Application::openURL(const std::string& url)
{
    if (!canOpenURL(url))
        return false;
    auto data = data_;
    // Every URL that can be opened is recorded, web or not.
    data->openedURLs.push_back(url);
    // canOpenURL has found a scheme, so the optional holds a value.
    const bool isWeb = URLScheme::isWeb(*URLScheme::of(url));
    if (isWeb && data->webURLHandler) {
        // The handler may replace itself; call a copy.
        auto handler = data->webURLHandler;
        handler(url);
    }
    if (!isWeb && data->otherApplicationOpening == OtherApplicationOpening::GoesToBackground) {
        // Posted to the main queue, so the app goes to the background after openURL returns, not
        // inside it.
        dispatch::main([] { Application::shared().enterBackground(); });
    }
    // True once the URL could be opened, with or without a web handler.
    return true;
}

void Application::setOtherApplicationOpening(OtherApplicationOpening opening)
{
    data_->otherApplicationOpening = opening;
}

std::vector<std::string> Application::openedURLs() const
{
    return data_->openedURLs;
}

void Application::setInstalledSchemes(std::set<std::string> schemes)
{
    // The file, if kept, is not rewritten.
    data_->installedSchemes.clear();
    for (const auto& scheme : schemes)
        addInstalledScheme(scheme);
}

void Application::addInstalledScheme(const std::string& scheme)
{
    // Stored lowercased, so "Foo" and "foo" count as one scheme.
    data_->installedSchemes.insert(URLScheme::lowercased(scheme));
}

void Application::keepInstalledSchemesIn(const std::filesystem::path& file)
{
    constexpr auto kPermissions = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    // Readable and writable by the owner only.
    data_->installedSchemesFile.emplace(file, "installed applications", kPermissions);
    const auto contents = data_->installedSchemesFile->load();
    // Nothing stored: the schemes in memory stay as they are.
    if (!contents)
        return;
    for (const auto& line : Text::lines(*contents)) {
        // A line counts only if it parses as a scheme once a colon is added; others are skipped,
        // and valid ones join the schemes already set.
        if (URLScheme::of(line + ":"))
            addInstalledScheme(line);
    }
}

bool Application::installApplication(const std::string& scheme)
{
    // False for a name that is not a scheme, or for one already installed in any letter case.
    if (!URLScheme::of(scheme + ":") || data_->installedSchemes.contains(URLScheme::lowercased(scheme)))
        return false;
    addInstalledScheme(scheme);
    if (data_->installedSchemesFile) {
        std::string contents;
        // Rewrites the whole set, one scheme a line in sorted order: installing "Foo" beside "bar"
        // writes "bar\nfoo\n".
        for (const auto& installed : data_->installedSchemes)
            contents += installed + "\n";
        data_->installedSchemesFile->write(contents);
    }
    return true;
}

std::set<std::string> Application::installedSchemes() const
{
    return data_->installedSchemes;
}

void Application::setWebURLHandler(WebURLHandler handler)
{
    data_->webURLHandler = std::move(handler);
}

bool Application::handleOpenURL(const std::string& url, const std::string& sourceApplication,
                                const Value& annotation)
{
    if (!isRunning())
        return false;
    // The URL is handled in Inactive, then the app becomes Active; without a delegate the answer
    // is false.
    comeForwardInactive();
    bool handled = false;
    if (auto delegate = data_->delegate)
        handled = delegate->openURL(*this, url, sourceApplication, annotation);
    becomeActive();
    return handled;
}

// --- Remote notifications ------------------------------------------------------

void Application::registerForRemoteNotifications(RemoteNotificationTypes types)
{
    assert(dispatch::isMainThread());
    // The requested types are recorded at once, before any answer.
    data_->remoteNotificationTypes = types;
    // The answer goes to the application as it is when it comes; after a
    // reset it goes nowhere.
    std::weak_ptr<Data> weakData = data_;
    PushService::shared().requestDeviceToken(
        [this, weakData](const Bytes& token) {
            auto data = weakData.lock();
            if (auto delegate = data ? data->delegate : nullptr)
                delegate->didRegisterForRemoteNotifications(*this, token);
        },
        [this, weakData](const Error& error) {
            auto data = weakData.lock();
            if (auto delegate = data ? data->delegate : nullptr)
                delegate->didFailToRegisterForRemoteNotifications(*this, error);
        });
}

RemoteNotificationTypes Application::registeredRemoteNotificationTypes() const
{
    return data_->remoteNotificationTypes;
}

void Application::receiveRemoteNotification(const Value& payload)
{
    // Delivered in whatever state the app is in, without moving it.
    if (!isRunning())
        return;
    if (auto delegate = data_->delegate)
        delegate->didReceiveRemoteNotification(*this, payload);
}

void Application::openRemoteNotification(const Value& payload)
{
    if (!isRunning())
        return;
    // As in handleOpenURL: brought forward to Inactive, handled, then made Active.
    comeForwardInactive();
    if (auto delegate = data_->delegate)
        delegate->didReceiveRemoteNotification(*this, payload);
    becomeActive();
}

// --- Background tasks ------------------------------------------------------------

Application::BackgroundTaskIdentifier Application::beginBackgroundTask(std::function<void()> expirationHandler)
{
    // Background task calls go to the current Data's registry, so after resetShared() they reach
    // the new one.
    return data_->backgroundTasks->begin(std::move(expirationHandler));
}

void Application::endBackgroundTask(BackgroundTaskIdentifier identifier)
{
    data_->backgroundTasks->end(identifier);
}

double Application::backgroundTimeRemaining() const
{
    return data_->backgroundTasks->timeRemaining();
}

std::size_t Application::openBackgroundTaskCount() const
{
    return data_->backgroundTasks->openTaskCount();
}

}
