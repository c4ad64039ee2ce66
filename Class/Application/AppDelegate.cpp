/*
 * Runs the application's launch, its network watch, the device login, push handling and the alerts
 * it raises itself. willFinishLaunching installs the login used for session renewal and starts the
 * reachability watch. didFinishLaunching then builds the window and the outside services, and
 * handles a launch push after a delay that holds back reachability reports. A reachable report
 * starts a device login (makeATest). Each login is numbered, and isCurrentLogin drops the replies
 * and time-outs of any login but the newest unanswered one. A success stores the session and
 * starts the follow-ups, push registration among them. Prompt buttons show loading until the next
 * login ends, and the lock alert exits through an animation.
 */
#include "Application/AppDelegate.h"

#include "Application/RVViewController.h"
#include "Application/RvNavigationController.h"
#include "Base/AppConfig.h"
#include "Base/AppNotifications.h"
#include "Base/AsynURLConnection.h"
#include "Base/LoginRequest.h"
#include "Base/MyUserDefault.h"
#include "Base/SharedDeviceIdentifier.h"
#include "Device/Device.h"
#include "Foundation/Clock.h"
#include "Foundation/Keychain.h"
#include "Foundation/Process.h"
#include "Foundation/RunLoop.h"
#include "LB_Utilities/IsEmply.h"
#include "LB_Utilities/md5Code.h"
#include "LB_Utilities/nowTime.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/LoadingView.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/ScreenMetrics.h"
#include "PrizeExchange/OrderPayment.h"
#include "Services/Analytics.h"
#include "Services/PushChannel.h"
#include "Services/SocialSharing.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "Wire/LoginUI.h"
#include "Wire/MoneyMoved.h"
#include "Wire/OtherUI.h"
#include "Wire/SessionRenewal.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

// Status given to kit::Process::exit once the exit animation has ended.
constexpr int kProcessExitStatus = 0;

// A push's payload keys, in the order they are tested, with the notification
// each one posts.
struct PushRoute {
    const char* key;
    const char* notification;
};
// receivePushMessage posts only the first key found in this order. For example, a payload holding
// both "fh" and "lt" posts only the reward-list notification.
constexpr std::array<PushRoute, 5> kPushRoutes{{
    {"fh", AppNotifications::kPushRewardListNotification},
    {"lt", AppNotifications::kPushLotteryNotification},
    {"jp", AppNotifications::kPushRewardNotification},
    {"hd", AppNotifications::kPushHuoDongNotification},
    {"sd", AppNotifications::kPushShowNotification},
}};


// Writes two characters per byte, high nibble first, taken from the 16-character digits alphabet.
// For example, byte 0xA3 with upper-case digits gives "A3". An empty input gives an empty string.
std::string hexText(const kit::Bytes& bytes, const char* digits)
{
    std::string text;
    text.reserve(bytes.size() * 2);
    for (std::uint8_t byte : bytes) {
        text += digits[byte >> 4];
        text += digits[byte & 0xf];
    }
    return text;
}

// Posts with no sender; userInfo defaults to an empty value.
void post(const char* name, const kit::Value& userInfo = {})
{
    kit::NotificationCenter::defaultCenter().post(name, nullptr, userInfo);
}

}

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    // Removes the reachability observer that checkNetwork registers.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// --- Application lifecycle ---------------------------------------------------

bool AppDelegate::willFinishLaunching(kit::Application&, const kit::Value& options)
{
    // enterForward_ stays true until the first return from the background, and runUpdateCheck
    // reads it. isFrist_ lets only the first requestToLogin show the loading view.
    enterForward_ = true;
    isFrist_ = true;
    // The launch push's pause holds back the network reports, so it is known
    // before the watch starts.
    launchPushPending_ = options[kit::kLaunchOptionsRemoteNotificationKey].isDictionary();
    // SessionRenewal gets its login callback before any report of the watch can start a login.
    renewEndedSessionsByLogin();
    checkNetwork();
    return true;
}

bool AppDelegate::didFinishLaunching(kit::Application&, const kit::Value& options)
{
    loginTimeouts_.reset();
    window_ = kit::Window::create(kit::Screen::main().bounds());
    window_->setBackgroundColor(kit::Color::white());
    const bool modernSystem = ScreenMetrics::isModernSystem();
    // The status bar style follows the same system check that picks the navigation controller.
    kit::Application::shared().setStatusBarStyle(modernSystem ? kit::StatusBarStyle::LightContent
                                                              : kit::StatusBarStyle::BlackOpaque);
    setUpPushChannel(options);
    buildRootControllers(modernSystem);
    setUpAnalytics();
    initSharePlatform();

    // With a launch push, the badge is cleared only after the delayed handling; otherwise it is
    // cleared at once.
    if (launchPushPending_)
        handleLaunchPush(options[kit::kLaunchOptionsRemoteNotificationKey]);
    else
        initBadgeNumber();
    return true;
}

// The tab bar under a navigation controller, the window's root; the swipe-back
// navigation only where the system has it.
void AppDelegate::buildRootControllers(bool modernSystem)
{
    wel_ = RVViewController::create();
    wel_->setViews();

    // The swipe-back controller is used only on a modern system. It is cast up to the base type so
    // that both branches give one type.
    std::shared_ptr<kit::NavigationController> navigation = modernSystem
        ? std::static_pointer_cast<kit::NavigationController>(RvNavigationController::create(wel_))
        : kit::NavigationController::create(wel_);
    navigation->showAsRootOf(window_);
    window_->makeKeyAndVisible();
}

void AppDelegate::setUpPushChannel(const kit::Value& options)
{
    auto& channel = kit::PushChannel::shared();
    channel.setupWithOptions(options);
    // The channel gets only a weak reference to the delegate.
    channel.setDelegate(weak_from_this());
    channel.setTags({kit::Device::current().buildVersion()});
}

void AppDelegate::setUpAnalytics()
{
    auto& analytics = kit::Analytics::shared();
    analytics.start(AppConfig::analyticsKey(), kit::AnalyticsReportPolicy::BatchAtLaunch, "");
    analytics.setLogEnabled(true);
}

void AppDelegate::initSharePlatform()
{
    auto& sharing = kit::SocialSharing::shared();
    sharing.registerApp(AppConfig::shareAppKey());
    sharing.connectSinaWeibo(AppConfig::sinaWeiboAppKey(), AppConfig::sinaWeiboAppSecret(),
                             AppConfig::shareRedirectURL());
    sharing.connectTencentWeibo(AppConfig::tencentWeiboAppKey(), AppConfig::tencentWeiboAppSecret(),
                                AppConfig::shareRedirectURL());
    sharing.connectWeChatSession(AppConfig::weChatAppId());
    sharing.connectWeChatTimeline(AppConfig::weChatAppId());
    sharing.connectQQ(AppConfig::qqAppId());
    sharing.connectQZone(AppConfig::qqAppId(), AppConfig::qZoneAppSecret());
}

// The push is handled after a pause, and the badge cleared after it. The
// pause must not block the main thread; a delayed block keeps the loop
// running, and the network reports (so the first login) wait for it instead,
// as they would behind a blocked thread.
void AppDelegate::handleLaunchPush(const kit::Value& payload)
{
    // The block runs after kLaunchPushDelaySeconds. If the delegate is gone by then, it does
    // nothing.
    kit::RunLoop::main().perform(
        [weak = weak_from_this(), payload] {
            auto self = weak.lock();
            if (!self)
                return;
            self->receivePushMessage(payload);
            self->initBadgeNumber();
            self->launchPushPending_ = false;
            // Any reports that came during the pause are replayed once, with the watcher's status
            // read now rather than the status they carried.
            if (self->reportDeferred_ && self->hostReach_) {
                self->reportDeferred_ = false;
                self->updateInterfaceWithReachability(*self->hostReach_);
            }
        },
        kLaunchPushDelaySeconds);
}

void AppDelegate::initBadgeNumber()
{
    auto& application = kit::Application::shared();
    application.setApplicationIconBadgeNumber(1);
    application.setApplicationIconBadgeNumber(0);
    application.cancelAllLocalNotifications();
}

void AppDelegate::didEnterBackground(kit::Application&)
{
    // The login on the return asks again about the orders still in doubt.
    OrderPayment::stopWatching();
    auto& settings = MyUserDefault::standardUserDefaults();
    const kit::Value loginTime = settings.getLoginTime();
    // With no stored login time, nothing is written and the previous use time stays.
    if (loginTime.isNothing())
        return;
    // The use time is now minus the login time, in nowTime's units. For example, a login at 1000
    // and a move to the background at 1600 stores 600.
    settings.setAppUseTime(static_cast<double>(nowTime::getNowTime() - loginTime.longLongValue()));
}

void AppDelegate::willEnterForeground(kit::Application&)
{
    // From now on, runUpdateCheck shows only forced updates. The return also starts a fresh login.
    enterForward_ = false;
    makeATest();
}

bool AppDelegate::openURL(kit::Application&, const std::string& url, const std::string& sourceApplication,
                          const kit::Value& annotation)
{
    return kit::SocialSharing::shared().handleOpenURL(url, sourceApplication, annotation);
}

// --- Network watch -----------------------------------------------------------

void AppDelegate::checkNetwork()
{
    // Each call replaces the watcher. If creation fails, hostReach_ is null and
    // reachabilityChanged ignores every report.
    hostReach_ = Reachability::reachabilityWithHostName(AppConfig::watchedHost());
    if (hostReach_)
        hostReach_->startNotifier();
    // The observer is added only once, although onClickNetCheckBtn calls this again after each
    // restart.
    if (observesReachability_)
        return;
    observesReachability_ = true;
    kit::NotificationCenter::defaultCenter().addObserver(
        weak_from_this(), Reachability::kReachabilityChangedNotification,
        [this](const kit::Notification& notification) { reachabilityChanged(notification); });
}

void AppDelegate::reachabilityChanged(const kit::Notification& notification)
{
    // Only the watcher held now can be read safely: the sender is just an
    // address, and a watcher that was dropped has stopped reporting.
    if (!hostReach_ || notification.sender != hostReach_.get())
        return;
    // While the launch push waits, only a flag is set; handleLaunchPush applies the status
    // afterwards.
    if (launchPushPending_) {
        reportDeferred_ = true;
        return;
    }
    updateInterfaceWithReachability(*hostReach_);
}

void AppDelegate::updateInterfaceWithReachability(Reachability& reachability)
{
    const NetworkStatus status = reachability.currentReachabilityStatus();
    switch (status) {
    case NetworkStatus::NotReachable:
        // The status is stored as an int; sendScene reports it with the login.
        MyUserDefault::standardUserDefaults().setNetWork(static_cast<int>(status));
        // The prompt is tagged so that its button restarts the watch rather than retrying the
        // login.
        NetPrompt::showUnlessShowing(weak_from_this(), NetPrompt::kNetworkWatchTag);
        post(AppNotifications::kHideKeyboardsNotification);
        return;
    case NetworkStatus::ReachableViaWiFi:
    case NetworkStatus::ReachableViaWWAN:
    // A required WWAN connection also counts as reachable and starts a login.
    case NetworkStatus::WWANConnectionRequired:
        MyUserDefault::standardUserDefaults().setNetWork(static_cast<int>(status));
        // Each reachable report starts a new login, which makes any login still in flight stale.
        makeATest();
        return;
    }
}

void AppDelegate::onClickNetCheckBtn()
{
    // The old watcher is stopped and dropped at once, and the new one starts after
    // kWatchRestartDelaySeconds. Reports in between are ignored, because hostReach_ is null.
    if (hostReach_)
        hostReach_->stopNotifier();
    hostReach_.reset();
    kit::RunLoop::main().perform(
        [weak = weak_from_this()] {
            if (auto self = weak.lock())
                self->checkNetwork();
        },
        kWatchRestartDelaySeconds);
}

// --- Device login --------------------------------------------------------------

void AppDelegate::renewEndedSessionsByLogin()
{
    // SessionRenewal calls this to log in again. It returns whether a login was started, which is
    // false once the delegate is gone.
    SessionRenewal::shared().setLogIn([weak = weak_from_this()] {
        const auto self = weak.lock();
        if (self)
            self->makeATest();
        return self != nullptr;
    });
}

void AppDelegate::makeATest()
{
    const kit::Device device = kit::Device::current();
    // A device with no readable hardware address sends an empty string for it.
    LoginRequest::Device facts{
        .hardwareAddress = macaddress().value_or(""),
        .buildVersion = device.buildVersion(),
        .model = getDeviceModel(),
        .vendorIdentifier = device.identifierForVendor(),
        .systemVersion = device.systemVersion(),
        .advertisingIdentifier = device.advertisingIdentifier(),
        .sharedIdentifier = SharedDeviceIdentifier::value(),
    };
    const std::string signKey = AppConfig::signKey();
    const auto storedToken = kit::Keychain::shared().password(AppConfig::keychainService(), kUserTokenAccount);

    // Each login gets a new number and clears loginAnswered_, so replies and time-outs of earlier
    // logins fail isCurrentLogin and are dropped. Each login also gets the full time-out retry
    // budget.
    ++loginNumber_;
    loginAnswered_ = false;
    loginTimeouts_.reset();
    SessionRenewal::shared().loginStarted();
    // With no stored token, or an empty one, a new token is made and stored. The signature then
    // uses the advertising identifier in place of the token.
    if (!storedToken || IsEmply::isEmply(*storedToken)) {
        const std::string sign = LoginRequest::signatureForNewDevice(facts.advertisingIdentifier, facts.model, signKey);
        const std::string token = getUserToken();
        requestToLoginWithoutToken(LoginUI::login(facts, AppConfig::loginChannel(), sign, token));
        return;
    }
    const std::string sign = LoginRequest::signatureForToken(*storedToken, facts.model, signKey);
    requestToLoginWithToken(LoginUI::login(facts, AppConfig::loginChannel(), sign, *storedToken));
}

std::string AppDelegate::getUserToken()
{
    // The token is built from the current time and stored in the keychain before it is sent, so
    // the next login finds it as the stored token.
    std::string token = LoginRequest::makeToken(kit::Clock::now());
    kit::Keychain::shared().setPassword(token, AppConfig::keychainService(), kUserTokenAccount);
    return token;
}

void AppDelegate::requestToLoginWithoutToken(const ServiceRequest& request)
{
    requestToLogin(request);
}

// Both entry points send in the same way. loginFailed retries through this one whichever kind the
// login was.
void AppDelegate::requestToLoginWithToken(const ServiceRequest& request)
{
    requestToLogin(request);
}

void AppDelegate::requestToLogin(const ServiceRequest& request)
{
    // Only the first login of the run shows this loading view. firstLoginLoading_ holds it until a
    // success, a lock or a login prompt.
    if (isFrist_) {
        firstLoginLoading_ = LoadingView::showLoadingView().claim();
        isFrist_ = false;
    }
    // The login's number is captured so that a late reply can be checked against loginNumber_.
    const std::uint64_t login = loginNumber_;
    std::weak_ptr<AppDelegate> weak = weak_from_this();
    auto client = request.sendReadInBackground(
        &LoginUI::readLogin,
        [weak, login](const LoginUI::LoginResult& reply) {
            if (auto self = weak.lock()) {
                --self->loginRequestsInFlight_;
                self->loginReplied(login, reply);
            }
        },
        [weak, login, request](const kit::Error& error) {
            if (auto self = weak.lock()) {
                // Only the network's own error ends the connection; the
                // client's time-out leaves it open.
                if (!AsynURLConnection::isTimeout(error))
                    --self->loginRequestsInFlight_;
                self->loginFailed(login, request, error);
            }
        },
        kRequestTimeoutSeconds);
    // A request that could not be sent adds nothing in flight. If it is still the current login,
    // the renewal ends at once with no session.
    if (client)
        ++loginRequestsInFlight_;
    else if (isCurrentLogin(login))
        SessionRenewal::shared().loginEnded(SessionRenewal::LoginEnd::NoSession);
}

bool AppDelegate::isCurrentLogin(std::uint64_t login) const
{
    // A login is current only while it is the newest one and no reply has been accepted. After the
    // first reply, its later replies and time-outs are ignored.
    return login == loginNumber_ && !loginAnswered_;
}

void AppDelegate::loginReplied(std::uint64_t login, const LoginUI::LoginResult& reply)
{
    if (!isCurrentLogin(login))
        return;
    loginAnswered_ = true;
    loginTimeouts_.reset();
    // Stopped before the outcome is applied: a screen that reloads at the
    // login's notification starts the animation again for its own load.
    stopLoadingIfAwaitedBy(login);
    switch (reply.outcome) {
    case LoginUI::LoginOutcome::Succeeded:
        loginSucceeded(reply.body);
        return;
    case LoginUI::LoginOutcome::Locked:
        accountLocked();
        SessionRenewal::shared().loginEnded(SessionRenewal::LoginEnd::NoSession);
        return;
    case LoginUI::LoginOutcome::Ignored:
        SessionRenewal::shared().loginEnded(SessionRenewal::LoginEnd::NoSession);
        return;
    }
}

void AppDelegate::loginFailed(std::uint64_t login, const ServiceRequest& request, const kit::Error& error)
{
    // Errors other than time-outs stop here and leave the login unanswered. A time-out retries
    // while loginTimeouts_ allows it, and then gives up.
    if (!AsynURLConnection::isTimeout(error) || !isCurrentLogin(login))
        return;
    if (loginTimeouts_.shouldRetryAfterTimeout()) {
        requestToLoginWithToken(request);
        return;
    }
    // The first-login loading view is let go only when showUnlessShowing reports that it put up
    // the prompt.
    if (NetPrompt::showUnlessShowing(weak_from_this(), NetPrompt::kLoginTag))
        firstLoginLoading_.letGo();
    stopLoadingIfAwaitedBy(login);
    SessionRenewal::shared().loginEnded(SessionRenewal::LoginEnd::NoSession);
}

void AppDelegate::showLoadingUntilTheNextLoginEnds()
{
    // This waits for the next login, not the current one, because the alert buttons call it just
    // before that login starts. For example, with loginNumber_ at 4, logins 5 and later end the
    // wait.
    alertLoading_ = LoadingView::showLoadingView().claim();
    loadingAwaitsLogin_ = loginNumber_ + 1;
}

// Only the newest login gets here, so any login from the awaited one on
// ends the wait.
void AppDelegate::stopLoadingIfAwaitedBy(std::uint64_t login)
{
    // For example, if login 5 is awaited, a reply to login 4 leaves the loading view up, while
    // login 5 or 6 lets it go.
    if (!loadingAwaitsLogin_ || login < *loadingAwaitsLogin_)
        return;
    loadingAwaitsLogin_.reset();
    alertLoading_.letGo();
}

void AppDelegate::loginSucceeded(const kit::Value& body)
{
    // The session is stored before SessionRenewal hears that a new session exists.
    storeSession(body);
    SessionRenewal::shared().loginEnded(SessionRenewal::LoginEnd::NewSession);
    OrderPayment::resumePending();
    ActionNotice::resumePending();
    runUpdateCheck();
    requestToSendLastTime();
    firstLoginLoading_.letGo();
    registRemoteNotification();
    // The banner notification is posted only when BannerAD is exactly 1.
    if (body["BannerAD"].intValue() == 1)
        post(AppNotifications::kBannerNotification);
}

void AppDelegate::storeSession(const kit::Value& body)
{
    auto& settings = MyUserDefault::standardUserDefaults();
    settings.setSid(body["sid"]);
    // The token is stored only when the reply carries text or a number, so a missing Token keeps
    // the stored one.
    if (const kit::Value token = body["Token"]; token.isText() || token.isNumber())
        kit::Keychain::shared().setPassword(token.description(), AppConfig::keychainService(), kUserTokenAccount);

    settings.setUserNickname(body["UserNickname"]);
    if (IsEmply::isEmply(body["UserNickname"]))
        post(AppNotifications::kNicknameMissingNotification);
    settings.setInviteGold(body["InviteGold"].intValue());
    settings.setUserSetNameGold(body["SetNameGold"].intValue());
    settings.setUserId(body["UserId"]);
    settings.setUserInvcode(body["invcode"]);

    const kit::Value offer = body["Update"];
    // An offer that is not a dictionary, or is an empty one, clears the stored update offer.
    if (offer.isDictionary() && !offer.keys().empty()) {
        settings.setUpdate(offer);
        settings.setUpdateDelayTime(offer["Delay"].intValue());
    } else {
        settings.setUpdate(kit::Value());
    }

    // didEnterBackground and sendScene both read this login time.
    settings.setLoginTime(nowTime::getNowTime());
    settings.setLogined(true);
    settings.setSignFreshTime(body["signFreshTime"]);
    settings.setViewFreshTime(body["viewFreshTime"]);
    settings.setUserIconUrlStr(body["userIconUrl"]);
}

// Before the first return from the background every login shows the offer;
// after it only a forced update (type 0) does.
void AppDelegate::runUpdateCheck()
{
    if (!wel_)
        return;
    if (enterForward_ || MyUserDefault::standardUserDefaults().getUpdate()["Type"].intValue() == 0)
        wel_->checkUpdate();
}

void AppDelegate::accountLocked()
{
    // A locked account counts as logged out, and both loading claims are let go before the alert
    // whose button exits.
    MyUserDefault::standardUserDefaults().setLogined(false);
    firstLoginLoading_.letGo();
    alertLoading_.letGo();
    showLoackingView();
}

void AppDelegate::showLoackingView()
{
    auto alert = kit::AlertView::create(kLockAlertTitle, kLockAlertMessage, weak_from_this(),
                                        std::string(kLockAlertButton));
    alert->setTag(kLockAlertTag);
    alert->show();
}

void AppDelegate::exitApplication()
{
    // Animates the window down to an empty rect; animationDidStop exits the process when this
    // named animation ends.
    kit::Animation::beginAnimations(kExitAnimationName);
    kit::Animation::setAnimationDuration(kExitAnimationSeconds);
    kit::Animation::setAnimationDelegate(weak_from_this());
    if (window_)
        window_->setBounds(kit::Rect{});
    kit::Animation::commitAnimations();
}

void AppDelegate::animationDidStop(const std::string& name, bool)
{
    // Only the exit animation ends the process; other animations are ignored.
    if (name == kExitAnimationName)
        kit::Process::exit(kProcessExitStatus);
}

void AppDelegate::requestToSendLastTime()
{
    // The logged-in notification goes out before the scene report.
    post(AppNotifications::kLoggedInNotification);
    sendScene();
}

// The previous run's use time, the network type (0 before the watch has
// reported), this login's time and the session.
void AppDelegate::sendScene()
{
    auto& settings = MyUserDefault::standardUserDefaults();
    LoginUI::scene(settings.getAppUseTime(), settings.getNetWork(), settings.getLoginTime()).sendAndForget();
}

std::string AppDelegate::getDeviceModel()
{
    return kit::Device::current().modelIdentifier();
}

std::optional<std::string> AppDelegate::macaddress()
{
    // On failure, the kind of failure decides which line goes to stdout, and the login then sends
    // an empty address.
    kit::Device::HardwareAddressFailure failure{};
    const auto address = kit::Device::current().hardwareAddress(&failure);
    if (!address) {
        const char* line = failure == kit::Device::HardwareAddressFailure::UnknownInterface
            ? "Error: if_nametoindex error\n"
            : "Error: sysctl, take 1\n";
        std::fputs(line, stdout);
        std::fflush(stdout);
        return std::nullopt;
    }
    // Upper-case hex of the address; for example, bytes 00 1A give "001A".
    return hexText(kit::Bytes(address->begin(), address->end()), "0123456789ABCDEF");
}

// --- Push notifications --------------------------------------------------------

void AppDelegate::registRemoteNotification()
{
    using Types = kit::RemoteNotificationTypes;
    kit::Application::shared().registerForRemoteNotifications(Types::Badge | Types::Sound | Types::Alert);
}

void AppDelegate::didRegisterForRemoteNotifications(kit::Application&, const kit::Bytes& deviceToken)
{
    // The device token is written as lower-case hex. It and its MD5 go to both the user defaults
    // and the keychain.
    const std::string token = hexText(deviceToken, "0123456789abcdef");
    const std::string digest = md5Code::md5Code(token);
    auto& settings = MyUserDefault::standardUserDefaults();
    settings.setUserDeviceToken(token);
    settings.setUserMd5DeveiceToken(digest);
    auto& keychain = kit::Keychain::shared();
    keychain.setPassword(token, AppConfig::keychainService(), kPushTokenAccount);
    keychain.setPassword(digest, AppConfig::keychainService(), kMd5TokenAccount);

    // On the simulator the token is stored but not registered with the push channel, so no bind
    // and no service report follow.
    if (getDeviceModel() == kSimulatorModel)
        return;
    auto& channel = kit::PushChannel::shared();
    channel.registerDeviceToken(deviceToken);
    channel.bindChannel();
}

void AppDelegate::onMethod(const std::string& method, const kit::Value& response)
{
    // Only a successful bind reply is handled. It stores the channel's user id and then sends the
    // whole token set to the service.
    if (method != kit::PushChannel::kMethodBind
        || response[kit::PushChannel::kResponseErrorCodeKey].intValue() != kit::PushChannel::kErrorCodeNone)
        return;
    MyUserDefault::standardUserDefaults().setBDUserPushId(response[kit::PushChannel::kResponseUserIdKey]);
    sendBDPushIdToService();
}

void AppDelegate::sendBDPushIdToService()
{
    auto& settings = MyUserDefault::standardUserDefaults();
    sendTokenToService(settings.getUserDeviceToken().description(), settings.getUserMd5DeveiceToken().description(),
                       settings.getBDUserPushId().description());
}

void AppDelegate::sendTokenToService(const std::string& token, const std::string& md5Token,
                                     const std::string& userPushId)
{
    requestToSetToken(LoginUI::setToken(token, md5Token, userPushId, AppConfig::tokenChannel()));
}

// The service accepted the token only when its reply says so: a reply that
// is not JSON or has no "State" leaves the flag at NO.
void AppDelegate::requestToSetToken(const ServiceRequest& request)
{
    // A failed request is ignored and leaves the stored flag as it was.
    request.sendReadInBackground(
        &LoginUI::readSetTokenAccepted,
        [](bool accepted) { MyUserDefault::standardUserDefaults().setIsRegistRemotion(accepted); },
        [](const kit::Error&) {}, kRequestTimeoutSeconds);
}

void AppDelegate::didReceiveRemoteNotification(kit::Application& application, const kit::Value& payload)
{
    initBadgeNumber();
    MoneyMoved::noticePush(payload);
    // Every push clears the badge and goes to MoneyMoved. Only a push with a payload that arrives
    // while inactive, as when opened from the background, is routed.
    if (application.state() == kit::ApplicationState::Inactive && !payload.isNothing() && !payload.isNull())
        receivePushMessage(payload);
}

void AppDelegate::receivePushMessage(const kit::Value& payload)
{
    for (const PushRoute& route : kPushRoutes) {
        if (!payload.contains(route.key))
            continue;
        post(route.notification, payload);
        // The service gets the value stored under the key that matched.
        sendAPushMakerToService(payload[route.key]);
        return;
    }
}

void AppDelegate::sendAPushMakerToService(const kit::Value& value)
{
    OtherUI::baiduPush(value).sendAndForget();
}

// --- Alerts ------------------------------------------------------------------------

void AppDelegate::alertViewClickedButtonAtIndex(kit::AlertView& alert, int)
{
    switch (alert.tag()) {
    case NetPrompt::kNetworkWatchTag:
        // Both prompts close without animation and reset NetPrompt's record, so a later failure
        // can show a prompt again.
        alert.dismissWithClickedButtonIndex(0, false);
        NetPrompt::resetNetAlertNil();
        // The loading view goes up before the watch restarts; the login it waits for starts when
        // the new watcher reports reachable.
        showLoadingUntilTheNextLoginEnds();
        onClickNetCheckBtn();
        return;
    case NetPrompt::kLoginTag:
        alert.dismissWithClickedButtonIndex(0, false);
        NetPrompt::resetNetAlertNil();
        showLoadingUntilTheNextLoginEnds();
        makeATest();
        return;
    case kLockAlertTag:
        // Any button of the lock alert exits the application.
        exitApplication();
        return;
    default:
        return;
    }
}

std::shared_ptr<kit::NavigationController> AppDelegate::rootNavigation() const
{
    // Null when there is no window or its root controller is not a navigation controller.
    return window_ ? std::dynamic_pointer_cast<kit::NavigationController>(window_->rootController()) : nullptr;
}
