#pragma once

#include "ActivityCentre/VisitMethodView.h"
#include "Graphics/Color.h"
#include "Graphics/Image.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/MarvikScrollView.h"
#include "Presentation/ScreenRequests.h"
#include "Presentation/TMAlertViewDelegate.h"
#include "Services/SocialSharing.h"
#include "UI/AlertView.h"
#include "UI/GestureRecognizer.h"
#include "UI/ScrollView.h"
#include "UI/ViewController.h"
#include "UI/WebView.h"

#include <memory>
#include <optional>
#include <string>

// The invitation-reward screen, "邀请奖励": under its top bar a pager with
// "邀请方法" (the methods view: texts to send and the user's statistics) and
// "邀请攻略" (the service's guide page in a web view, loaded on the first
// visit of that tab). The bar's right button "二维码" shows the user's
// invitation link as a QR code in the QR panel, whose "保存" saves a card
// with the code and the avatar to the saved-photos album; the methods view's
// share opens the share sheet, and each share's start and success is
// reported to the service (MyCenterUI/SetInviteShare).
//
// The ways to invite are asked for (MyCenterUI/GetInviteInfo) right after the
// views are built, and handed to the methods view. Time-outs follow
// TimeoutRetry; when it gives up, the shared network alert shows, whose
// button asks once more. Other failures leave the methods view empty.
//
// The guide page is loaded again after a failure or a load that shows no
// height, three times at most in all; then the loading animation stops.
// The loading animation runs from a sending (or a load of the guide) until
// its reply (or its last time-out or failed load); the ways and the guide
// each hold a claim of their own on it, so the end of one leaves the
// animation running while the other still waits. The screen's requests
// end when its views are released: a reply that comes later changes nothing
// and shows no alert, and the animation stops with the views.
// The screen stores the invitee count its opener handed over (the account
// tab's reply carries one), and stores nothing when it was given none.
//
// The screen releases its views whenever it disappears and builds them
// again when it shows again (after the share sheet or a pushed screen
// covered it). While its views exist it is the swipe-back gesture's
// delegate, and gives the gesture its previous delegate back when it
// releases them.
//
// Made by its opener with create() and pushed on the root navigation
// controller. Main thread.
class VisitViewController : public kit::ViewController,
                            public kit::WebViewDelegate,
                            public kit::GestureRecognizerDelegate,
                            public TMAlertViewDelegate,
                            public kit::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "邀请奖励";
    static constexpr const char* kBackTitle = "返回";
    static constexpr const char* kCodeTitle = "二维码";
    static constexpr const char* kCopiedToast = "复制成功";
    static constexpr const char* kMethodsTab = "邀请方法";
    static constexpr const char* kGuideTab = "邀请攻略";
    static constexpr const char* kCodePanelTitle = "我的二维码";
    static constexpr const char* kCodePanelIntroduction = "扫描上方二维码，进入zoMarvik官网，即可下载专属安装包";
    static constexpr const char* kSaveTitle = "保存";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kSavedToast = "已成功保存到相册";
    static constexpr const char* kShareTitle = "zoMarvik";
    static constexpr const char* kGuideQuery = "?d=admin&c=page&m=detail&id=6";
    static constexpr int kBackButtonTag = 1;
    static constexpr int kCodeButtonTag = 2;
    static constexpr int kGuideTabTag = 2;
    static constexpr int kMostGuideReloads = 3;
    static constexpr double kCodeImageSide = 160;
    static constexpr double kShortScreenHeight = 568;
    static constexpr double kShortScreenExtraScroll = 45;
    static constexpr kit::Color kBarColor = kit::Color::rgb(255, 170, 25);

    // What the web view reads of its caching, turned off after each guide load.
    static constexpr const char* kCacheModelKey = "WebKitCacheModelPreferenceKey";
    static constexpr const char* kDiskImageCacheKey = "WebKitDiskImageCacheEnabled";
    static constexpr const char* kOfflineCacheKey = "WebKitOfflineWebApplicationCacheEnabled";

    static std::shared_ptr<VisitViewController> create();

    std::optional<int> inviteCount() const { return inviteCount_; }
    void setInviteCount(int count) { inviteCount_ = count; }

    // The guide page's address: the service's base address and kGuideQuery.
    static std::string guideAddress();
    // The name the share report gives a platform; nothing outside the six.
    static std::optional<std::string> platformName(kit::SharePlatform platform);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void onClickBackBtn(kit::Control& sender);
    void requestToGetVisitMethod();
    void startReloadWeb();
    void sendShareState(int state, kit::SharePlatform platform);
    void requestToSetInviteShare(const std::optional<std::string>& type, int shareState);
    // The card with the code and the avatar, as saved to the album.
    std::shared_ptr<kit::View> makeCardView() const;
    static std::shared_ptr<const kit::Image> getResultImageFrom(kit::View& view);

    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void webViewDidFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(kit::GestureRecognizer& recognizer,
                                                                           kit::GestureRecognizer& other) override;
    void onClickedSaveCodeImage() override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<MarvikScrollView>& tjView() const { return tjView_; }
    const std::shared_ptr<kit::ScrollView>& visitSV() const { return visitSV_; }
    const std::shared_ptr<VisitMethodView>& vm() const { return vm_; }
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::WebView>& webView() const { return webView_; }
    const std::shared_ptr<const kit::Image>& oriCodeImg() const { return oriCodeImg_; }
    int webErrorCount() const { return webErrorCount_; }

private:
    std::shared_ptr<VisitViewController> self();
    void buildViews();
    void releaseViews();
    void initHeadBar();
    void initVisitMethodView();
    void initVisitHistoryTable();
    void initScrollView();
    void showCodePanel();
    void visitMethodReplied(const std::optional<MyCenterUI::InviteInfo>& info);
    void visitMethodFailed(const kit::Error& error);
    void loadGuide();
    void reloadGuideOrGiveUp();
    void turnWebCachingOff();
    void copy(const std::string& text);
    void share(const std::string& text, const std::optional<std::string>& imageUrl,
               const std::optional<std::string>& webUrl);

    std::optional<int> inviteCount_;
    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MarvikScrollView> tjView_;
    std::shared_ptr<kit::ScrollView> visitSV_;
    std::shared_ptr<VisitMethodView> vm_;
    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<kit::WebView> webView_;
    std::shared_ptr<kit::View> statusBarBackground_;
    std::shared_ptr<const kit::Image> oriCodeImg_;
    std::weak_ptr<kit::GestureRecognizerDelegate> previousSwipeDelegate_;
    bool webViewReload_ = false;
    int webErrorCount_ = 0;
    bool viewsBuilt_ = false;
    TimeoutRetry timeOuts_;
    ScreenRequests requests_;
    LoadingClaim inviteLoading_;
    LoadingClaim guideLoading_;
};
