#pragma once

#include "Foundation/Value.h"
#include "Services/ServiceCall.h"
#include "Services/ShareContent.h"
#include "Services/ShareSheetView.h"
#include "UI/ViewController.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Stand-in for the client of an outside social-sharing service. The program
// registers it with its key, connects the platforms it shares to (each with
// the keys that platform issued), hands it the URLs that open the
// application, and asks it to share content to one platform or to show a
// share sheet from which the user picks one.
//
// Each connected platform claims URL schemes by which it returns to the
// application after a share or a sign-in; handleOpenURL() accepts exactly
// those (without regard to case):
//   Sina Weibo, Tencent Weibo   "wb" + the application key
//   WeChat chat, WeChat moments the WeChat application id
//   QQ                          "tencent" + the id, "qq" + the id as 8 hex digits
//   QZone                       "tencent" + the application key (the QQ id)
//
// There is no network: a share reports ShareState::Begin and then a scripted
// final state (Success unless the test says otherwise), each on a later turn
// of the main loop; a share to a platform that was not connected reports
// Fail. The sheet is a model a test or the shell picks from
// (chooseShareSheetItem, dismissShareSheet); given a container screen, it
// also shows over that screen's view as a ShareSheetView, whose buttons pick
// and cancel the same way, so a person in the window can use it. Every call is recorded; keys and
// secrets are kept for inspection and never printed. Main thread only.
namespace kit {

// The platforms, by the codes the sharing service gives them.
enum class SharePlatform : int {
    SinaWeibo = 1,
    TencentWeibo = 2,
    QZone = 6,
    WeChatSession = 22,
    WeChatTimeline = 23,
    QQ = 24,
};

// The states a share reports, by the service's codes.
enum class ShareState : int { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

class SocialSharing {
public:
    static constexpr const char* kMethodRegisterApp = "registerApp";
    static constexpr const char* kMethodConnect = "connect";
    static constexpr const char* kMethodHandleOpenURL = "handleOpenURL";
    static constexpr const char* kMethodSetSingleSignOnEnabled = "setSingleSignOnEnabled";
    static constexpr const char* kMethodShare = "share";
    static constexpr const char* kMethodShowShareSheet = "showShareSheet";

    using ResultHandler = std::function<void(SharePlatform platform, ShareState state)>;

    // What a platform was connected with; fields a platform does not use stay empty.
    struct Connection {
        SharePlatform platform;
        std::string appKey;
        std::string appSecret;
        std::string redirectURL;
    };

    // One entry of a share sheet. Without an action, choosing it shares the
    // sheet's content to its platform and reports to the sheet's handler.
    struct SheetItem {
        SharePlatform platform;
        std::string title;
        std::string iconName;
        std::function<void()> action;
    };

    static SocialSharing& shared();
    static void resetShared();

    // --- Set-up --------------------------------------------------------------
    void registerApp(const std::string& appKey);
    void connectSinaWeibo(const std::string& appKey, const std::string& appSecret, const std::string& redirectURL);
    void connectTencentWeibo(const std::string& appKey, const std::string& appSecret,
                             const std::string& redirectURL);
    void connectWeChatSession(const std::string& appId);
    void connectWeChatTimeline(const std::string& appId);
    void connectQQ(const std::string& appId);
    void connectQZone(const std::string& appKey, const std::string& appSecret);
    // Sign-in through the platforms' own applications where installed.
    void setSingleSignOnEnabled(bool enabled);

    // True when the URL's scheme belongs to a connected platform.
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication = {},
                       const Value& annotation = {});

    // --- Sharing -------------------------------------------------------------
    // `options` are the authorisation and display options, recorded as given.
    void share(SharePlatform platform, const ShareContent& content, const Value& options, ResultHandler handler);
    // Shows the sheet with `items`, or with one item per connected platform
    // when `items` is empty, laid over the window of `container` when one is
    // given (over its view while it is in none). A sheet already showing is
    // replaced.
    void showShareSheet(std::vector<SheetItem> items, const ShareContent& content, const Value& options,
                        ResultHandler handler, const std::shared_ptr<ViewController>& container = nullptr);

    bool isShareSheetShowing() const { return sheet_.has_value(); }
    // The sheet's view while it shows over a container.
    std::shared_ptr<ShareSheetView> shareSheetView() const { return sheet_ ? sheet_->view : nullptr; }
    std::vector<SheetItem> shareSheetItems() const;
    // The user taps item `index` (ignored when out of range): the sheet closes and the item acts.
    void chooseShareSheetItem(std::size_t index);
    // The user closes the sheet; nothing is shared and nothing reported.
    void dismissShareSheet();

    // --- Scripting -------------------------------------------------------------
    // The final state of the shares that follow, for every platform or one.
    void setShareResult(ShareState state);
    void setShareResult(SharePlatform platform, ShareState state);

    // --- What it was given -------------------------------------------------------
    const std::vector<ServiceCall>& calls() const { return calls_; }
    const std::string& appKey() const { return appKey_; }
    bool isSingleSignOnEnabled() const { return singleSignOn_; }
    // In the order connected; connecting a platform again replaces its keys.
    std::vector<SharePlatform> connectedPlatforms() const;
    std::optional<Connection> connection(SharePlatform platform) const;
    // The URL schemes the platform claims while connected (lower case).
    std::vector<std::string> urlSchemes(SharePlatform platform) const;

private:
    struct Sheet {
        std::vector<SheetItem> items;
        ShareContent content;
        Value options;
        ResultHandler handler;
        std::shared_ptr<ShareSheetView> view;
    };

    void connect(Connection connection);
    std::shared_ptr<ShareSheetView> showSheetView(const std::vector<SheetItem>& items,
                                                  const std::shared_ptr<ViewController>& container);
    // Forgets the sheet and takes its view off the screen.
    void closeSheet();
    void record(const char* method, Value arguments);
    ShareState resultFor(SharePlatform platform) const;

    std::vector<ServiceCall> calls_;
    std::string appKey_;
    bool singleSignOn_ = false;
    std::vector<Connection> connections_;
    std::optional<Sheet> sheet_;
    ShareState result_ = ShareState::Success;
    std::map<SharePlatform, ShareState> platformResults_;
};

}
