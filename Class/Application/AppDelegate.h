#pragma once

#include "Base/Reachability.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/Value.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "Presentation/LoadingClaim.h"
#include "Services/PushChannelDelegate.h"
#include "UI/AlertView.h"
#include "UI/Animation.h"
#include "UI/ApplicationDelegate.h"
#include "UI/Window.h"
#include "Wire/LoginUI.h"
#include "Wire/ServiceRequest.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class RVViewController;

namespace kit {
class NavigationController;
}

// The application itself: it builds the window and the root tab bar at
// launch, sets up the outside clients (push channel, analytics, sharing),
// watches the network, logs the device in and keeps the session, registers
// for pushes after each login and turns an opened push into the notification
// its screen waits for. It lives, owned by kit::Application, for the whole run.
//
// The session follows the network: the watch's first report of a working
// network logs in, and so does every later such report, every return from
// the background and the network alert's button; with no network the shared
// network alert (NetPrompt, tag 300001) offers to restart the watch. A login
// that times out is sent again as TimeoutRetry allows, then the network
// alert (tag 300002) offers to log in again. A refused login locks the application: an alert
// whose one button ends the process once the stores are written.
//
// A session the service ended is renewed by the same login: the delegate is
// the login SessionRenewal starts when a request meets the end of its
// session, and tells it every login's start and end, so that the requests
// waiting are sent again under the new session, or read their refusal when
// the login brought none (given up after its time-outs, a locked account,
// an unreadable reply).
//
// Either alert's button shows the loading animation until the login it leads
// to has ended, by a reply of any kind or by giving up after its time-outs;
// the screens' own loads start and stop the animation for themselves.
//
// Logins may overlap (a network report while a return from the background
// is still waiting): only the newest login counts, and the first reply to it
// is the one applied; an older login's late reply or time-out is dropped.
//
// A push that started the application is handled after a pause of
// kLaunchPushDelaySeconds; until then network reports wait, so no login is
// sent before the push has been handled.
//
// Main thread only, like everything it drives.
class AppDelegate : public kit::ApplicationDelegate,
                    public kit::AlertViewDelegate,
                    public kit::PushChannelDelegate,
                    public kit::AnimationDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr long kRequestTimeoutSeconds = 10;
    static constexpr double kWatchRestartDelaySeconds = 10.0;
    static constexpr double kLaunchPushDelaySeconds = 1.0;
    static constexpr double kExitAnimationSeconds = 0.5;

    static constexpr int kLockAlertTag = 10010;
    static constexpr const char* kLockAlertTitle = "温馨提示";
    static constexpr const char* kLockAlertMessage = "非常抱歉，您的账号已被锁定";
    static constexpr const char* kLockAlertButton = "退出";
    static constexpr const char* kExitAnimationName = "exitApplication";

    // The model identifier of the simulator, which cannot receive pushes.
    static constexpr const char* kSimulatorModel = "x86_64";

    // Keychain accounts, under AppConfig::keychainService().
    static constexpr const char* kUserTokenAccount = "userToken";
    static constexpr const char* kPushTokenAccount = "pushToken";
    static constexpr const char* kMd5TokenAccount = "md5Token";


    AppDelegate();
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // --- Application lifecycle --------------------------------------------
    bool willFinishLaunching(kit::Application& application, const kit::Value& options) override;
    bool didFinishLaunching(kit::Application& application, const kit::Value& options) override;
    void didEnterBackground(kit::Application& application) override;
    void willEnterForeground(kit::Application& application) override;
    bool openURL(kit::Application& application, const std::string& url, const std::string& sourceApplication,
                 const kit::Value& annotation) override;

    void initSharePlatform();
    // Badge 1, then 0, then no local notifications.
    void initBadgeNumber();

    // --- Network watch ---------------------------------------------------------
    void checkNetwork();
    void reachabilityChanged(const kit::Notification& notification);
    void updateInterfaceWithReachability(Reachability& reachability);
    // Drops the watch and starts a new one kWatchRestartDelaySeconds later.
    void onClickNetCheckBtn();

    // --- Device login ------------------------------------------------------------
    // Makes this delegate's login the one that renews an ended session.
    void renewEndedSessionsByLogin();
    void makeATest();
    // A fresh login token, stored in the keychain.
    std::string getUserToken();
    void requestToLoginWithoutToken(const ServiceRequest& request);
    void requestToLoginWithToken(const ServiceRequest& request);
    void requestToLogin(const ServiceRequest& request);
    // The hardware model identifier of the device profile.
    static std::string getDeviceModel();
    // The profile's network interface's hardware address as 12 upper-case
    // hexadecimal digits; nothing (and one line on stdout) when unreadable.
    static std::optional<std::string> macaddress();
    // "requestToSpecialMisson", then the scene report.
    void requestToSendLastTime();
    void showLoackingView();
    // Shrinks the window away and ends the process when that is done.
    void exitApplication();
    void animationDidStop(const std::string& name, bool finished) override;

    // --- Push notifications -------------------------------------------------
    void registRemoteNotification();
    void didRegisterForRemoteNotifications(kit::Application& application, const kit::Bytes& deviceToken) override;
    void onMethod(const std::string& method, const kit::Value& response) override;
    void sendBDPushIdToService();
    void sendTokenToService(const std::string& token, const std::string& md5Token, const std::string& userPushId);
    void requestToSetToken(const ServiceRequest& request);
    void didReceiveRemoteNotification(kit::Application& application, const kit::Value& payload) override;
    // Posts the notification of the payload's first known key and reports it.
    void receivePushMessage(const kit::Value& payload);
    void sendAPushMakerToService(const kit::Value& value);

    // --- Alerts ----------------------------------------------------------------------
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // --- State, for the shell and tests ------------------------------------------
    const std::shared_ptr<kit::Window>& window() const { return window_; }
    const std::shared_ptr<RVViewController>& wel() const { return wel_; }
    // The navigation controller at the window's root, on which every screen
    // is pushed; nullptr before the launch has made it.
    std::shared_ptr<kit::NavigationController> rootNavigation() const;
    const std::shared_ptr<Reachability>& hostReach() const { return hostReach_; }
    int timeOutCount() const { return loginTimeouts_.count(); }
    bool enterForward() const { return enterForward_; }
    // Login requests whose connection is still open, answered or not by the
    // client's time-out.
    int loginRequestsInFlight() const { return loginRequestsInFlight_; }

private:
    void buildRootControllers(bool modernSystem);
    void setUpPushChannel(const kit::Value& options);
    void setUpAnalytics();
    void handleLaunchPush(const kit::Value& payload);

    void sendLogin(const kit::Value& request);
    void loginReplied(std::uint64_t login, const LoginUI::LoginResult& reply);
    void loginFailed(std::uint64_t login, const ServiceRequest& request, const kit::Error& error);
    bool isCurrentLogin(std::uint64_t login) const;
    void loginSucceeded(const kit::Value& body);
    void storeSession(const kit::Value& body);
    void runUpdateCheck();
    void accountLocked();
    // The loading animation shows until the next login to start has ended.
    void showLoadingUntilTheNextLoginEnds();
    void stopLoadingIfAwaitedBy(std::uint64_t login);
    void sendScene();

    std::shared_ptr<Reachability> hostReach_;
    std::shared_ptr<RVViewController> wel_;
    TimeoutRetry loginTimeouts_;
    bool enterForward_ = true;
    bool isFrist_ = true;
    std::shared_ptr<kit::Window> window_;

    bool observesReachability_ = false;
    // While a launch push waits for its pause, network reports wait too.
    bool launchPushPending_ = false;
    bool reportDeferred_ = false;
    // The newest login, and whether a reply to it has been applied.
    std::uint64_t loginNumber_ = 0;
    bool loginAnswered_ = false;
    int loginRequestsInFlight_ = 0;
    // The loading animation of the first login, held until a login succeeds
    // (the task hall, loading then, holds its own until its list has come),
    // the account is locked or the login gives up with the network alert.
    LoadingClaim firstLoginLoading_;
    // The loading animation an alert's button started, held until the end
    // of the login loadingAwaitsLogin_ names.
    LoadingClaim alertLoading_;
    std::optional<std::uint64_t> loadingAwaitsLogin_;
};
