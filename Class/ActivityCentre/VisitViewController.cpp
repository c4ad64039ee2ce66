/*
 * Runs the invitation screen. A head bar with back and QR-code buttons sits over a two-page pager:
 * the methods page (VisitMethodView in a scroll view) and a guide page whose web view loads from
 * the service on its first visit. Views are built on load, built again on appear after a release,
 * and torn down on disappearance. Callbacks are wrapped by requests_.guard; requests_ opens with
 * each build and ends on release. The methods request retries on time-out and shows the network
 * prompt when it gives up. Copying, sharing and saving the QR card use platform services, and
 * share starts and successes are reported to the service.
 */
#include "ActivityCentre/VisitViewController.h"

#include "Base/AppConfig.h"
#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Device/Pasteboard.h"
#include "Device/PhotoLibrary.h"
#include "Foundation/Bundle.h"
#include "Foundation/Random.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Net/URLCache.h"
#include "Net/URLRequest.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/QRCodeGenerator.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/SignedInAvatar.h"
#include "Presentation/StatusBar.h"
#include "Presentation/TMAlertView.h"
#include "Rendering/ViewSnapshot.h"
#include "UI/ImageView.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/ScreenEdgePanGestureRecognizer.h"

#include <filesystem>
#include <map>
#include <utility>

namespace {

constexpr double kStatusBarHeight = 20;
constexpr double kCardScale = 1;
constexpr kit::Rect kCardCodeFrame{40, 175, 320, 320};
constexpr kit::Rect kCardAvatarBackFrame{171, 301, 58, 58};
constexpr kit::Rect kCardAvatarFrame{175, 305, 50, 50};
constexpr std::uint32_t kArcNumDivisor = 1000000;
constexpr const char* kShareImageName = "share";
constexpr const char* kShareImageType = "png";
constexpr const char* kRemoteAddressStart = "http";
// The share content types the platforms take: 0 a plain message, 2 a news item with a link.
constexpr int kPlainMessage = 0;
constexpr int kNewsMessage = 2;
constexpr int kAuthViewStyle = 2;

std::shared_ptr<const kit::Image> picture(const std::string& name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

// The stored avatar bytes, or empty bytes when what is stored is not data; shown in the QR panel.
kit::Bytes userPicture()
{
    const kit::Value stored = MyUserDefault::standardUserDefaults().getUserPic();
    return stored.isData() ? stored.dataValue() : kit::Bytes{};
}

// What each platform gets in place of the common content.
std::map<kit::SharePlatform, kit::Value> platformContents(const std::string& text, const std::string& image,
                                                           const std::string& link)
{
    using kit::SharePlatform;
    // Sina Weibo takes a remote picture address as it is. Otherwise it gets the bundled share.png
    // path, or an empty string when the bundle has no such file.
    const std::string sinaImage = image.starts_with(kRemoteAddressStart)
                                      ? image
                                      : kit::Bundle::mainBundle()
                                            .pathForResource(kShareImageName, kShareImageType)
                                            .value_or(std::filesystem::path())
                                            .string();
    // A lambda, so the WeChat session and timeline entries each get their own copy of the same
    // dictionary.
    const auto wechat = [&] {
        kit::Value content = kit::Value::dictionary();
        content.set("type", kPlainMessage);
        content.set("content", text);
        content.set("title", VisitViewController::kShareTitle);
        content.set("url", link);
        content.set("image", image);
        return content;
    };
    kit::Value sina = kit::Value::dictionary();
    sina.set("content", text);
    sina.set("image", sinaImage);
    kit::Value qzone = kit::Value::dictionary();
    qzone.set("title", VisitViewController::kShareTitle);
    qzone.set("url", link);
    qzone.set("summary", text);
    qzone.set("image", image);
    qzone.set("type", kNewsMessage);
    qzone.set("noCopyToWeibo", 1);
    kit::Value qq = kit::Value::dictionary();
    qq.set("type", kNewsMessage);
    qq.set("content", text);
    qq.set("title", VisitViewController::kShareTitle);
    qq.set("url", link);
    qq.set("image", image);
    kit::Value tencent = kit::Value::dictionary();
    tencent.set("content", text);
    tencent.set("image", image);
    // Six entries, one per platform that platformName also knows. Both WeChat targets get
    // identical content.
    return {
        {SharePlatform::WeChatSession, wechat()}, {SharePlatform::WeChatTimeline, wechat()},
        {SharePlatform::SinaWeibo, sina},         {SharePlatform::QZone, qzone},
        {SharePlatform::QQ, qq},                  {SharePlatform::TencentWeibo, tencent},
    };
}

kit::Value authorisationOptions()
{
    kit::Value options = kit::Value::dictionary();
    options.set("autoAuth", true);
    options.set("allowCallback", false);
    options.set("authViewStyle", kAuthViewStyle);
    options.set("powerByHidden", true);
    options.set("statusBarTips", true);
    return options;
}

}

std::shared_ptr<VisitViewController> VisitViewController::create()
{
    return std::make_shared<VisitViewController>();
}

std::shared_ptr<VisitViewController> VisitViewController::self()
{
    return std::static_pointer_cast<VisitViewController>(shared_from_this());
}

std::string VisitViewController::guideAddress()
{
    return AppConfig::serviceBaseURL() + kGuideQuery;
}

// The names the service receives with share reports. A platform outside these six gives nothing,
// and the report is still sent, with no type.
std::optional<std::string> VisitViewController::platformName(kit::SharePlatform platform)
{
    switch (platform) {
    case kit::SharePlatform::SinaWeibo:
        return "sinaweibo";
    case kit::SharePlatform::TencentWeibo:
        return "tencentweibo";
    case kit::SharePlatform::QZone:
        return "qqzone";
    case kit::SharePlatform::WeChatSession:
        return "weixinfriend";
    case kit::SharePlatform::WeChatTimeline:
        return "weixintimeline";
    case kit::SharePlatform::QQ:
        return "qqfriend";
    }
    return std::nullopt;
}

void VisitViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    // Only a count the opener was given is a count of invitees the user has
    // seen; without one the stored count stays as it was.
    if (inviteCount_)
        MyUserDefault::standardUserDefaults().setUserInviteCount(*inviteCount_);
    buildViews();
}

void VisitViewController::viewWillAppear(bool /*animated*/)
{
    // viewDidDisappear releases the views, so coming back builds them again. viewsBuilt_ stops a
    // second build on the first appearance right after viewDidLoad.
    if (!viewsBuilt_)
        buildViews();
}

void VisitViewController::viewDidDisappear(bool /*animated*/)
{
    releaseViews();
}

void VisitViewController::buildViews()
{
    viewsBuilt_ = true;
    // Opened before anything is built, because the request scheduled at the end and all its
    // callbacks go through requests_.guard.
    requests_.open();
    if (ScreenMetrics::isModernSystem()) {
        statusBarBackground_ = kit::View::create({0, 0, ScreenMetrics::screenWidth(), kStatusBarHeight});
        statusBarBackground_->setBackgroundColor(kit::Color::black());
        view()->addSubview(statusBarBackground_);
    }
    initHeadBar();
    // On modern systems this screen takes over the swipe-back gesture's delegate. The old one is
    // kept and given back in releaseViews.
    if (const auto navigation = navigationController(); navigation && ScreenMetrics::isModernSystem()) {
        const auto& swipe = navigation->interactivePopGestureRecognizer();
        previousSwipeDelegate_ = swipe->delegate();
        swipe->setDelegate(std::static_pointer_cast<kit::GestureRecognizerDelegate>(self()));
    }
    // Order matters. The methods page and the guide scroll view must exist before initScrollView
    // hands both to the pager, and all of them read headBar_'s frame, so the head bar comes first.
    initVisitMethodView();
    initVisitHistoryTable();
    initScrollView();
    // The request goes out right after the current work, not from within
    // the building of the views.
    std::weak_ptr<VisitViewController> weak = self();
    // The closure holds the screen weakly, so a pending run does nothing once the screen is gone.
    kit::RunLoop::main().perform(requests_.guard([weak] {
        if (const auto screen = weak.lock())
            screen->requestToGetVisitMethod();
    }));
}

void VisitViewController::requestToGetVisitMethod()
{
    // The loading handle is held until a reply, or the last time-out, lets it go. Each retry
    // claims it again.
    inviteLoading_ = requests_.claimLoading();
    const auto screen = self();
    // The reply is parsed by readGetInviteInfo before the result closure runs. Unlike the weak
    // captures elsewhere, both result closures hold the screen strongly.
    MyCenterUI::getInviteInfo().sendReadInBackground(
        [](const ServiceReply& reply) { return MyCenterUI::readGetInviteInfo(reply); },
        requests_.guard(
            [screen](const std::optional<MyCenterUI::InviteInfo>& info) { screen->visitMethodReplied(info); }),
        requests_.guard([screen](const kit::Error& error) { screen->visitMethodFailed(error); }));
}

void VisitViewController::visitMethodReplied(const std::optional<MyCenterUI::InviteInfo>& info)
{
    // A reply resets the time-out count, so the next request starts its retries afresh.
    timeOuts_.reset();
    inviteLoading_.letGo();
    // vm_ is null once the views are released. A reply without info still reaches showInfo, which
    // ignores it.
    if (vm_)
        vm_->showInfo(info);
}

void VisitViewController::visitMethodFailed(const kit::Error& error)
{
    // Errors other than a time-out end here, with neither a retry nor a prompt.
    if (!AsynURLConnection::isTimeout(error))
        return;
    // While the retry rule allows, the same request goes out again. Once it refuses, the loading
    // is let go and the network prompt shows, unless one is already showing.
    if (timeOuts_.shouldRetryAfterTimeout()) {
        requestToGetVisitMethod();
        return;
    }
    inviteLoading_.letGo();
    NetPrompt::showUnlessShowing(std::static_pointer_cast<kit::AlertViewDelegate>(self()),
                                 NetPrompt::kScreenRequestTag);
}

void VisitViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int /*buttonIndex*/)
{
    // Only the prompt raised by this screen's request leads to a retry, and only while the views
    // are still built.
    if (alert.tag() != NetPrompt::kScreenRequestTag)
        return;
    NetPrompt::resetNetAlertNil();
    if (requests_.isOpen())
        requestToGetVisitMethod();
}

void VisitViewController::initHeadBar()
{
    headBar_ = HeadToolBar::create(kTitle, kBackTitle, picture("back"), picture("back_sel"), kCodeTitle,
                                   picture("icon_code1"), picture("icon_code2"), kBarColor);
    if (const auto& back = headBar_->leftBtn()) {
        // Both head-bar buttons go to onClickBackBtn, which tells them apart by these tags.
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn", &VisitViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    if (const auto& code = headBar_->rightBtn()) {
        code->setTag(kCodeButtonTag);
        code->addTarget(self(), "onClickBackBtn", &VisitViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
}

void VisitViewController::initVisitMethodView()
{
    const double width = ScreenMetrics::screenWidth();
    const double height = ScreenMetrics::screenHeight() - headBar_->frame().maxY();
    visitSV_ = kit::ScrollView::create({0, 0, width, height});
    // Screens shorter than kShortScreenHeight get extra scroll room below the page's frame height.
    if (ScreenMetrics::screenHeight() < kShortScreenHeight)
        visitSV_->setContentSize({width, height + kShortScreenExtraScroll});
    vm_ = VisitMethodView::create({0, 0, width, height});
    std::weak_ptr<VisitViewController> weak = self();
    vm_->setShareCallBack([weak](const std::string& text, const std::optional<std::string>& imageUrl,
                                 const std::optional<std::string>& webUrl) {
        if (const auto screen = weak.lock())
            screen->share(text, imageUrl, webUrl);
    });
    vm_->setCopyCallBack([weak](const std::string& text) {
        if (const auto screen = weak.lock())
            screen->copy(text);
    });
    visitSV_->addSubview(vm_);
}

void VisitViewController::initVisitHistoryTable()
{
    // Built at most once per set of views; releaseViews resets it.
    if (scrollView_)
        return;
    const double width = ScreenMetrics::screenWidth();
    // Placed one screen width to the right, and handed to the pager as its second page.
    scrollView_ = kit::ScrollView::create(
        {width, 0, width, ScreenMetrics::screenHeight() - headBar_->frame().maxY()});
}

void VisitViewController::initScrollView()
{
    const double top = headBar_->frame().maxY();
    std::weak_ptr<VisitViewController> weak = self();
    tjView_ = MarvikScrollView::create(
        {0, top, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight() - top}, {kMethodsTab, kGuideTab},
        [weak](const std::shared_ptr<kit::Button>& button) {
            const auto screen = weak.lock();
            // The guide loads only on the first tap on its tab. webViewReload_ stays true until
            // the views are released.
            if (screen && button && button->tag() == kGuideTabTag && !screen->webViewReload_)
                screen->startReloadWeb();
        },
        kBarColor, {visitSV_, scrollView_});
    tjView_->scrollView()->setDelaysContentTouches(false);
    view()->addSubview(tjView_);
}

void VisitViewController::releaseViews()
{
    if (!viewsBuilt_)
        return;
    viewsBuilt_ = false;
    requests_.end();
    if (headBar_)
        headBar_->removeFromSuperview();
    if (vm_)
        vm_->removeFromSuperview();
    if (visitSV_)
        visitSV_->removeFromSuperview();
    if (webView_) {
        // The delegate is cleared first, so no load callbacks reach the screen while the page is
        // emptied and stopped.
        webView_->setDelegate({});
        webView_->loadHTMLString("", "");
        webView_->stopLoading();
        webView_->removeFromSuperview();
    }
    // Every teardown drops all cached responses.
    kit::URLCache::sharedURLCache()->removeAllCachedResponses();
    if (scrollView_)
        scrollView_->removeFromSuperview();
    if (tjView_)
        tjView_->removeFromSuperview();
    if (statusBarBackground_)
        statusBarBackground_->removeFromSuperview();
    if (const auto navigation = navigationController(); navigation && ScreenMetrics::isModernSystem())
        navigation->interactivePopGestureRecognizer()->setDelegate(previousSwipeDelegate_);
    headBar_.reset();
    vm_.reset();
    visitSV_.reset();
    webView_.reset();
    scrollView_.reset();
    tjView_.reset();
    statusBarBackground_.reset();
    oriCodeImg_.reset();
    // Views built again start the guide page again on their first visit.
    webViewReload_ = false;
    webErrorCount_ = 0;
}

void VisitViewController::onClickBackBtn(kit::Control& sender)
{
    if (sender.tag() == kBackButtonTag) {
        if (const auto navigation = navigationController())
            navigation->popViewControllerAnimated(true);
    } else if (sender.tag() == kCodeButtonTag) {
        showCodePanel();
    }
}

void VisitViewController::showCodePanel()
{
    // Without the methods page, or before a link has arrived, the code encodes an empty string.
    const std::string link = vm_ ? vm_->codeUrl().value_or("") : "";
    // Kept in oriCodeImg_ because makeCardView draws the saved card from it.
    oriCodeImg_ = QRCodeGenerator::qrImageForString(link, kCodeImageSide, kit::Screen::main().scale());
    auto panel = TMAlertView::create(kCodePanelTitle, userPicture(), oriCodeImg_, kCodePanelIntroduction, kSaveTitle,
                                     kCancelTitle);
    panel->setTMAlertDelegate(std::static_pointer_cast<TMAlertViewDelegate>(self()));
    panel->showCodeView();
}

void VisitViewController::startReloadWeb()
{
    const double width = ScreenMetrics::screenWidth();
    // Starts zero high and takes no touches. webViewDidFinishLoad sizes it to its content, and the
    // outer scroll view does the scrolling.
    webView_ = kit::WebView::create({0, 0, width, 0});
    webView_->setUserInteractionEnabled(false);
    webView_->setAutoresizingMask(kit::Autoresizing::FlexibleHeight);
    webView_->setDelegate(std::static_pointer_cast<kit::WebViewDelegate>(self()));
    scrollView_->addSubview(webView_);
    // The reload count starts over for each new web view.
    webErrorCount_ = 0;
    loadGuide();
    webViewReload_ = true;
}

void VisitViewController::loadGuide()
{
    if (webView_)
        webView_->loadRequest(kit::URLRequest(guideAddress()));
}

void VisitViewController::reloadGuideOrGiveUp()
{
    // With a limit of n, a page that keeps failing is loaded again n times. The next failure lets
    // the loading go and leaves the page as it is.
    if (webErrorCount_ < kMostGuideReloads) {
        ++webErrorCount_;
        loadGuide();
        return;
    }
    guideLoading_.letGo();
}

void VisitViewController::webViewDidStartLoad(kit::WebView& /*webView*/)
{
    // Every start, reloads included, claims the loading handle again.
    guideLoading_ = requests_.claimLoading();
}

void VisitViewController::webViewDidFailLoadWithError(kit::WebView& /*webView*/, const kit::Error& /*error*/)
{
    reloadGuideOrGiveUp();
}

void VisitViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    const kit::Point origin = webView.frame().origin;
    // Shrunk to 1 point high first, so the fitted size reflects the content and not the old frame
    // height.
    webView.setFrame({origin, {webView.frame().width(), 1}});
    const kit::Size fitted = webView.sizeThatFits({0, 0});
    webView.setFrame({origin, fitted});
    if (scrollView_)
        scrollView_->setContentSize({ScreenMetrics::screenWidth(), fitted.height});
    // A fitted height of 1 or less means nothing rendered, so it counts as a failure and goes
    // through the reload limit.
    if (fitted.height > 1)
        guideLoading_.letGo();
    else
        reloadGuideOrGiveUp();
    // Runs after every finished load, whether or not the page counted as loaded.
    turnWebCachingOff();
}

void VisitViewController::turnWebCachingOff()
{
    // Zeroes the web cache settings in user defaults, then replaces the shared URL cache with one
    // of zero capacity.
    auto& defaults = kit::UserDefaults::standardUserDefaults();
    defaults.setInteger(0, kCacheModelKey);
    defaults.setBool(false, kDiskImageCacheKey);
    defaults.setBool(false, kOfflineCacheKey);
    defaults.synchronize();
    kit::URLCache::sharedURLCache()->setMemoryCapacity(0);
    kit::URLCache::setSharedURLCache(kit::URLCache::create(0, 0, {}));
}

bool VisitViewController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    kit::GestureRecognizer& /*recognizer*/, kit::GestureRecognizer& /*other*/)
{
    // Every pair of gestures may run together; this screen is the delegate only of the swipe-back
    // gesture it took over.
    return true;
}

std::shared_ptr<kit::View> VisitViewController::makeCardView() const
{
    // The card is drawn off screen from the background image, the QR code, a white back and the
    // avatar at fixed frames. Horizontally, the avatar is centred on the code (175 + 25 = 200 = 40
    // + 160), and the 58-point white back leaves a 4-point ring around the 50-point avatar.
    auto card = kit::ImageView::create(kit::Image::named("codeBg", kit::Screen::main().scale()));
    auto code = kit::ImageView::create(kCardCodeFrame);
    code->setImage(oriCodeImg_);
    card->addSubview(code);
    auto avatarBack = kit::View::create(kCardAvatarBackFrame);
    avatarBack->setBackgroundColor(kit::Color::white());
    card->addSubview(avatarBack);
    auto avatar = kit::ImageView::create(kCardAvatarFrame);
    SignedInAvatar::showIn(*avatar, {.placeholder = picture("touxiang2")});
    card->addSubview(avatar);
    return card;
}

std::shared_ptr<const kit::Image> VisitViewController::getResultImageFrom(kit::View& view)
{
    const auto drawn = kit::ViewSnapshot::imageOfView(view, kCardScale);
    // The snapshot is decoded again from its PNG bytes; a failed snapshot gives null.
    return drawn ? kit::Image::decode(drawn->pngData()) : nullptr;
}

void VisitViewController::onClickedSaveCodeImage()
{
    const auto card = makeCardView();
    kit::PhotoLibrary::shared().writeImageToSavedPhotosAlbum(
        getResultImageFrom(*card), kit::Value::dictionary(),
        [](const std::string& /*assetURL*/, const std::optional<kit::Error>& error) {
            // Only a successful save shows a toast; a failed save shows nothing.
            if (!error)
                StatusBar::showTipMessageWithStatus(kSavedToast, picture("icon_yes"));
        });
}

void VisitViewController::copy(const std::string& text)
{
    kit::Pasteboard::generalPasteboard().setString(text);
    StatusBar::showTipMessageWithStatus(kCopiedToast, picture("laba"));
}

void VisitViewController::share(const std::string& text, const std::optional<std::string>& imageUrl,
                                const std::optional<std::string>& webUrl)
{
    // A missing picture or link becomes an empty string for every platform.
    const std::string image = imageUrl.value_or("");
    const std::string link = webUrl.value_or("");
    kit::ShareContent content;
    content.text = text;
    content.defaultText = text;
    content.image = image;
    content.title = kShareTitle;
    content.url = link;
    content.description = text;
    content.mediaType = kPlainMessage;
    content.platformContents = platformContents(text, image, link);

    auto& sharing = kit::SocialSharing::shared();
    sharing.setSingleSignOnEnabled(true);
    std::weak_ptr<VisitViewController> weak = self();
    sharing.showShareSheet({}, content, authorisationOptions(), [weak](kit::SharePlatform platform, kit::ShareState state) {
        const auto screen = weak.lock();
        if (!screen)
            return;
        // Only the start (0) and the success (1) of a share are reported; every other state sends
        // nothing.
        if (state == kit::ShareState::Begin)
            screen->sendShareState(0, platform);
        else if (state == kit::ShareState::Success)
            screen->sendShareState(1, platform);
    });
}

void VisitViewController::sendShareState(int state, kit::SharePlatform platform)
{
    requestToSetInviteShare(platformName(platform), state);
}

void VisitViewController::requestToSetInviteShare(const std::optional<std::string>& type, int shareState)
{
    // Each report carries the platform name, the state and a random number divided by
    // kArcNumDivisor. Nothing is done with the reply.
    MyCenterUI::setInviteShare(type, shareState, kit::Random::next() / kArcNumDivisor).sendAndForget();
}
