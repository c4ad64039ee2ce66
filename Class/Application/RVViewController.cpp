/*
 * Runs the app's main four-tab screen on a custom bar of its own: icons and titles drawn in one
 * image view, with a transparent button over each tab. A tap goes clickBtn → chooseTab, which
 * updates the highlights, runs the tab's show method and then selectTab. Each show method reads
 * marviktype_ as the tab being left, decides whether to refresh that tab's list, and then records
 * its own tab. Separately, checkUpdate reads a stored update offer, schedules a delayed prompt,
 * and its alert's buttons either store the declined version or open the offer's address.
 */
#include "Application/RVViewController.h"

#include "ActivityCentre/ActivityCenterViewController.h"
#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Device/Device.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/URLScheme.h"
#include "LB_Utilities/nowTime.h"
#include "MyAccount/NewUserCenterController.h"
#include "Presentation/LoadingView.h"
#include "Presentation/ScreenMetrics.h"
#include "PrizeExchange/RewardViewController.h"
#include "TaskHall/TaskViewController.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/View.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The kinds of update offer ("Type").
constexpr int kForcedUpdate = 0;
constexpr int kOptionalUpdate = 1;
constexpr int kNoUpdate = 2;

constexpr const char* kUpdateButtonTitle = "立即更新";

// The addresses an update may open: web pages and the store's own.
constexpr std::array<const char*, 5> kUpdateAddressSchemes{"http", "https", "itms-apps", "itms-services", "itms"};

// What a tab visit does to its list: leave it, reload it, or clear the controller's requesting
// flag before reloading.
enum class Refresh { Nothing, Reload, ClearFlagAndReload };

// The pictures of the first frame, the tab bar's and the task hall's loading
// animation's, decoded into the named pictures' cache before the tabs'
// screens are made: at launch the first text those screens measure waits for
// the fonts a worker prepares, and the pictures are decoded during that wait
// instead of after it.
void decodeFirstFramePictures()
{
    const double scale = kit::Screen::main().scale();
    // Both pictures of each tab are decoded at the screen's scale, the same scale updateTabbarView
    // later asks for.
    for (const auto& names : {RVViewController::kTabImages, RVViewController::kTabHighlightedImages})
        for (const char* name : names)
            kit::Image::named(name, scale);
    // Called only to load the animation's pictures; the returned list is not kept.
    LoadingView::animationImages();
}

// now − then, held at the ends of the range when a stored time is so far off
// that the difference does not fit.
std::int64_t secondsSince(std::int64_t now, std::int64_t then)
{
    std::int64_t difference = 0;
    // Example: now 100 and then INT64_MIN overflow, and since then is negative the result is
    // INT64_MAX, which reads as very stale. A huge positive then gives INT64_MIN instead, which
    // reads as fresh.
    if (__builtin_sub_overflow(now, then, &difference)) {
        return then < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return difference;
}

// The task hall's and the prize tab's rule; `lastLoad` is the stored time of
// their last load, when there is one.
Refresh refreshOfListTab(bool listEmpty, bool enteredFromAnotherTab, bool requesting,
                         const std::optional<std::int64_t>& lastLoad, std::int64_t now, std::int64_t period)
{
    // Trace with period 300, now 1000 and lastLoad 600, so 400 seconds have passed. Entering from
    // another tab while idle gives Reload. Re-tapping the same tab while idle gives Nothing.
    // Re-tapping while a request is under way gives ClearFlagAndReload.
    if (listEmpty) {
        return Refresh::Reload;
    }
    if (enteredFromAnotherTab && !requesting && (!lastLoad || secondsSince(now, *lastLoad) >= period)) {
        return Refresh::Reload;
    }
    // A missing lastLoad counts as time 0 here. A lastLoad later than now gives a negative
    // difference, which counts as fresh.
    if (secondsSince(now, lastLoad.value_or(0)) < period) {
        return Refresh::Nothing;
    }
    // Only a stale list reached from the same tab, or one with a request under way, gets here; a
    // reload happens only in the second case.
    return requesting ? Refresh::ClearFlagAndReload : Refresh::Nothing;
}

std::optional<std::int64_t> storedTime(const kit::Value& stored)
{
    // A key never written gives nullopt. Any stored value, even text, is read with longLongValue.
    if (stored.isNothing()) {
        return std::nullopt;
    }
    return stored.longLongValue();
}

bool isEmptyList(const kit::Value& list)
{
    return list.size() == 0;
}

// Two versions are the same only when both are there and read alike; a
// version that is missing differs from every other.
bool sameVersion(const std::optional<std::string>& a, const kit::Value& b)
{
    // Example: an optional "2.1" against a stored "2.1" is the same, but nullopt against anything,
    // or "2.1" against a null Value, differs.
    return a && !b.isNothing() && !b.isNull() && *a == b.description();
}

std::optional<std::string> versionText(const kit::Value& version)
{
    if (version.isNothing() || version.isNull()) {
        return std::nullopt;
    }
    return version.description();
}

bool isUpdateAddress(const std::string& address)
{
    // Only the scheme is checked: an address whose scheme is not in kUpdateAddressSchemes, or one
    // with no scheme, is refused.
    const auto scheme = kit::URLScheme::of(address);
    return scheme && std::find(kUpdateAddressSchemes.begin(), kUpdateAddressSchemes.end(), *scheme) !=
                         kUpdateAddressSchemes.end();
}

// The alert's message: a text as it is, a number as its digits, nothing as
// no message.
std::string messageText(const kit::Value& content)
{
    return content.isNothing() || content.isNull() ? std::string() : content.description();
}

// "Delay" in seconds; what is not a finite, non-negative number waits not at all.
double delayOf(const kit::Value& offer)
{
    // "Delay" 2.5 gives 2.5. A negative value, NaN or infinity gives 0, so the prompt is scheduled
    // at once.
    const double delay = offer["Delay"].doubleValue();
    return std::isfinite(delay) && delay > 0 ? delay : 0;
}

}

std::shared_ptr<RVViewController> RVViewController::create()
{
    // self() calls shared_from_this, which needs the object to be owned by a shared_ptr; making it
    // here ensures that.
    return std::make_shared<RVViewController>();
}

RVViewController::~RVViewController()
{
    // Stops a scheduled update prompt; the timer's callback holds only a weak pointer anyway.
    if (updateTimer_) {
        updateTimer_->invalidate();
    }
    // Drops the observer added in viewDidLoad.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<RVViewController> RVViewController::self()
{
    return std::static_pointer_cast<RVViewController>(shared_from_this());
}

void RVViewController::setViews()
{
    // Runs before the four tab controllers are made, so decoding overlaps the font wait described
    // above.
    decodeFirstFramePictures();
    task_ = TaskViewController::create();
    active_ = ActivityCenterViewController::create();
    reward_ = RewardViewController::create();
    user_ = NewUserCenterController::create();
    // The controllers' order must match the button indices 0 to 3 that chooseTab switches on.
    setViewControllers({kit::NavigationController::create(task_), kit::NavigationController::create(active_),
                        kit::NavigationController::create(reward_), kit::NavigationController::create(user_)});
}

void RVViewController::viewDidLoad()
{
    kit::TabBarController::viewDidLoad();
    // The built-in bar is hidden; updateTabbarView draws the visible one.
    tabBar()->setHidden(true);
    updateTabbarView();
    // Starting on the task hall means the first showTaskView call counts as a visit from the same
    // tab.
    marviktype_ = Tab::TaskHall;
    const std::weak_ptr<RVViewController> weak = self();
    // The closure holds only a weak pointer, so the notification center does not keep the
    // controller alive.
    kit::NotificationCenter::defaultCenter().addObserver(self(), AppNotifications::kGoBackToMarvikNotification,
                                                         [weak](const kit::Notification&) {
                                                             if (const auto strong = weak.lock()) {
                                                                 strong->changeButtonPosition();
                                                             }
                                                         });
}

void RVViewController::updateTabbarView()
{
    const double screenWidth = ScreenMetrics::screenWidth();
    const double scale = kit::Screen::main().scale();
    const double barTop = ScreenMetrics::screenHeight() - kBarHeight;
    // For example, a 320-point screen with kTabCount 4 gives 80-point tabs, and the third tab
    // starts at x 160.
    const double tabWidth = screenWidth / kTabCount;
    const auto followBottom = kit::Autoresizing::FlexibleTopMargin;

    tabbarView_ = kit::ImageView::create({0, barTop, screenWidth, kBarHeight});
    tabbarView_->setBackgroundColor(kBarColor);
    tabbarView_->setAutoresizingMask(followBottom | kit::Autoresizing::FlexibleWidth);
    const auto line = kit::View::create({0, 0, screenWidth, kBarLineHeight});
    line->setBackgroundColor(kBarLineColor);
    line->setAutoresizingMask(kit::Autoresizing::FlexibleWidth);
    tabbarView_->addSubview(line);

    for (int index = 0; index < kTabCount; ++index) {
        auto& tab = tabs_[std::size_t(index)];
        const double x = index * tabWidth;
        // Only the first tab starts highlighted, matching the marviktype_ set in viewDidLoad.
        const bool selected = index == 0;

        tab.icon = kit::ImageView::create({x, 0, kIconWidth, kIconHeight});
        tab.icon->setImage(kit::Image::named(kTabImages[std::size_t(index)], scale));
        tab.icon->setHighlightedImage(kit::Image::named(kTabHighlightedImages[std::size_t(index)], scale));
        tab.icon->setHighlighted(selected);
        tabbarView_->addSubview(tab.icon);

        tab.title = kit::Label::create({x, kTitleTop, kIconWidth, kTitleHeight});
        tab.title->setText(kTabTitles[std::size_t(index)]);
        tab.title->setFont(kit::Font::systemFont(kTitleFontSize));
        tab.title->setTextColor(selected ? kSelectedTitleColor : kTitleColor);
        tab.title->setTextAlignment(kit::TextAlignment::Center);
        tab.title->setBackgroundColor(kit::Color::clear());
        tabbarView_->addSubview(tab.title);
    }
    // The bar goes in before the buttons, so the buttons lie on top of it and receive the touches.
    view()->addSubview(tabbarView_);

    for (int index = 0; index < kTabCount; ++index) {
        auto& tab = tabs_[std::size_t(index)];
        // Each button covers its whole tab in view() coordinates. Its tag is the index that
        // clickBtn passes to chooseTab.
        tab.button = kit::Button::create({index * tabWidth, barTop, tabWidth, kBarHeight});
        tab.button->setTag(index);
        tab.button->setAutoresizingMask(followBottom);
        tab.button->addTarget(self(), "clickBtn:", &RVViewController::clickBtn, kit::ControlEvents::TouchUpInside);
        view()->addSubview(tab.button);
    }
}

std::shared_ptr<kit::Button> RVViewController::tabButton(int index) const
{
    // Out-of-range indices give nullptr rather than touching the array.
    return index >= 0 && index < kTabCount ? tabs_[std::size_t(index)].button : nullptr;
}

std::shared_ptr<kit::Button> RVViewController::tabButton(Tab tab) const
{
    // The tabs count from 1, the bar's buttons from 0.
    return tabButton(static_cast<int>(tab) - static_cast<int>(Tab::TaskHall));
}

std::shared_ptr<kit::ImageView> RVViewController::tabIcon(int index) const
{
    return index >= 0 && index < kTabCount ? tabs_[std::size_t(index)].icon : nullptr;
}

std::shared_ptr<kit::Label> RVViewController::tabTitle(int index) const
{
    return index >= 0 && index < kTabCount ? tabs_[std::size_t(index)].title : nullptr;
}

void RVViewController::changeButtonHighlighted(bool one, bool two, bool three, bool four)
{
    const std::array<bool, kTabCount> highlighted{one, two, three, four};
    for (std::size_t index = 0; index < tabs_.size(); ++index) {
        const auto& tab = tabs_[index];
        // Tabs without an icon, before updateTabbarView has run, are skipped, as are tabs already
        // in the wanted state, so their title colour is not reset.
        if (!tab.icon || tab.icon->isHighlighted() == highlighted[index]) {
            continue;
        }
        tab.icon->setHighlighted(highlighted[index]);
        tab.title->setTextColor(highlighted[index] ? kSelectedTitleColor : kTitleColor);
    }
}

void RVViewController::clickBtn(kit::Control& sender)
{
    chooseTab(sender.tag());
}

void RVViewController::changeButtonPosition()
{
    // Sent by kGoBackToMarvikNotification; it behaves as a tap on the first tab.
    chooseTab(0);
}

void RVViewController::chooseTab(int index)
{
    if (index < 0 || index >= kTabCount) {
        return;
    }
    // The show methods run before selectTab. They compare marviktype_, which still holds the
    // previous tab, to tell a tab change from a re-tap.
    changeButtonHighlighted(index == 0, index == 1, index == 2, index == 3);
    switch (index) {
    case 0:
        showTaskView();
        break;
    case 1:
        showActivityCenter();
        break;
    case 2:
        showRewardView();
        break;
    default:
        showUserView();
        break;
    }
    selectTab(index);
}

void RVViewController::selectTab(int index)
{
    const auto controllers = viewControllers();
    // A re-tap on the selected tab, or an index without a controller, changes nothing here.
    if (std::size_t(index) >= controllers.size() || std::size_t(index) == selectedIndex()) {
        return;
    }
    const auto leaving = selectedViewController();
    const auto coming = controllers[std::size_t(index)];
    // Appearance calls go to the children by hand, and only while this screen is in a window: the
    // "will" calls before the switch and the "did" calls after it.
    const bool onScreen = isViewLoaded() && viewIfLoaded()->window();
    if (onScreen) {
        if (leaving) {
            leaving->viewWillDisappear(false);
        }
        coming->viewWillAppear(false);
    }
    setSelectedIndex(std::size_t(index));
    if (onScreen) {
        if (leaving) {
            leaving->viewDidDisappear(false);
        }
        coming->viewDidAppear(false);
    }
}

std::int64_t RVViewController::refreshPeriod() const
{
    const kit::Value stored = MyUserDefault::standardUserDefaults().getViewFreshTime();
    // Returns the default only when the setting was never written; a stored value is used even if
    // it reads as 0.
    return stored.isNothing() ? kDefaultRefreshPeriodSeconds : stored.intValue();
}

void RVViewController::showTaskView()
{
    if (task_) {
        // The task hall counts as empty when either of its two lists is empty.
        const auto decision = refreshOfListTab(
            isEmptyList(task_->jifenAry()) || task_->appAry().empty(), marviktype_ != Tab::TaskHall,
            task_->isRequesting(), storedTime(MyUserDefault::standardUserDefaults().getDaTingRefreshTime()),
            nowTime::getNowTime(), refreshPeriod());
        if (decision == Refresh::ClearFlagAndReload) {
            task_->setIsRequesting(false);
        }
        if (decision != Refresh::Nothing) {
            task_->initWithObjects();
        }
    }
    marviktype_ = Tab::TaskHall;
}

void RVViewController::showRewardView()
{
    if (reward_) {
        const auto decision = refreshOfListTab(
            reward_->allGoodsAry().empty(), marviktype_ != Tab::Prize, reward_->isRequesting(),
            storedTime(MyUserDefault::standardUserDefaults().getRewordRefreshTime()), nowTime::getNowTime(),
            refreshPeriod());
        // A reload starts the prize list's paging again, which ends a request
        // left under way.
        if (decision != Refresh::Nothing) {
            reward_->initWithObjects();
        }
        // The user's bean count is requested on every visit to the prize tab unless a gold request
        // is under way, whatever the refresh decision.
        if (!reward_->isRequestingWithGold()) {
            reward_->requestForUserBeans();
        }
    }
    marviktype_ = Tab::Prize;
}

void RVViewController::showActivityCenter()
{
    // Reloads only on arrival from another tab, not on a re-tap.
    if (active_ && marviktype_ != Tab::ActivityCentre) {
        active_->reloadIdleLists();
    }
    marviktype_ = Tab::ActivityCentre;
}

void RVViewController::showUserView()
{
    // Reloads on arrival from another tab and only while no request is under way.
    if (user_ && !user_->isRequesting() && marviktype_ != Tab::Account) {
        user_->initWithObjects();
    }
    marviktype_ = Tab::Account;
}

void RVViewController::viewWillAppear(bool animated)
{
    kit::TabBarController::viewWillAppear(animated);
    if (const auto navigation = navigationController()) {
        // Hides the bar of the navigation controller holding this screen.
        navigation->setNavigationBarHidden(true);
    }
    // Each appearance call is forwarded to the selected child, matching the calls selectTab makes
    // when the tab changes.
    if (const auto selected = selectedViewController()) {
        selected->viewWillAppear(animated);
    }
}

void RVViewController::viewDidAppear(bool animated)
{
    kit::TabBarController::viewDidAppear(animated);
    if (const auto selected = selectedViewController()) {
        selected->viewDidAppear(animated);
    }
}

void RVViewController::viewWillDisappear(bool animated)
{
    kit::TabBarController::viewWillDisappear(animated);
    if (const auto selected = selectedViewController()) {
        selected->viewWillDisappear(animated);
    }
}

void RVViewController::viewDidDisappear(bool animated)
{
    kit::TabBarController::viewDidDisappear(animated);
    if (const auto selected = selectedViewController()) {
        selected->viewDidDisappear(animated);
    }
}

void RVViewController::checkUpdate()
{
    showUpdateOrUserLockingTip();
}

void RVViewController::showUpdateOrUserLockingTip()
{
    auto& settings = MyUserDefault::standardUserDefaults();
    const kit::Value offer = settings.getUpdate();
    // No stored offer, or an empty one, schedules nothing.
    if (offer.isNothing() || offer.keys().empty()) {
        return;
    }
    // ver_ is updated before the type check, so even a no-update offer refreshes the remembered
    // version.
    ver_ = versionText(settings.getAppVersion());
    if (offer["Type"].intValue() == kNoUpdate) {
        return;
    }
    // A second check replaces any prompt still waiting, so at most one timer from here is pending.
    if (updateTimer_) {
        updateTimer_->invalidate();
    }
    const std::weak_ptr<RVViewController> weak = self();
    // The weak capture lets the controller be freed while the timer waits; the prompt is then
    // skipped.
    updateTimer_ = kit::Timer::create(delayOf(offer), false, [weak](kit::Timer&) {
        if (const auto strong = weak.lock()) {
            strong->showUpdateTip();
        }
    });
    kit::RunLoop::main().addTimer(updateTimer_, kit::Mode::Default);
}

bool RVViewController::hasPendingUpdatePrompt() const
{
    return updateTimer_ && updateTimer_->isValid();
}

void RVViewController::showUpdateTip()
{
    // The offer is read again when the timer fires, so a change stored during the delay is what
    // gets judged.
    const kit::Value offer = MyUserDefault::standardUserDefaults().getUpdate();
    if (offer.isNothing() || offer.keys().empty()) {
        return;
    }
    const int type = offer["Type"].intValue();
    // An optional update is shown unless its "Ver" equals the version the user declined (ver_); a
    // forced one unless it equals the build version. For example, a forced "2.1" on build "2.0" is
    // shown, and an optional "2.1" after declining "2.1" is not. Other types show nothing.
    const bool show = (type == kOptionalUpdate && !sameVersion(ver_, offer["Ver"])) ||
                      (type == kForcedUpdate &&
                       !sameVersion(kit::Device::current().buildVersion(), offer["Ver"]));
    if (show) {
        showUpdateAlert(offer, type);
    }
}

void RVViewController::showUpdateAlert(const kit::Value& offer, int type)
{
    // The earlier alert loses its delegate before being dismissed, so its dismissal does not reach
    // alertViewClickedButtonAtIndex.
    if (const auto earlier = updateTip_.lock()) {
        earlier->setDelegate({});
        earlier->dismissWithClickedButtonIndex(earlier->cancelButtonIndex(), false);
    }
    const std::string content = messageText(offer["Content"]);
    // A forced update has no cancel button, so its only choice is the update button.
    const auto alert =
        type == kForcedUpdate
            ? kit::AlertView::create(kForcedUpdateTitle, content, self(), std::nullopt, {kUpdateButtonTitle})
            : kit::AlertView::create(kOptionalUpdateTitle, content, self(), kDeclineUpdateTitle, {kUpdateButtonTitle});
    // The shown offer is kept so the buttons act on it even if the stored offer changes while the
    // alert is up.
    shownOffer_ = offer;
    updateTip_ = alert;
    alert->show();
}

std::shared_ptr<kit::AlertView> RVViewController::updateTip() const
{
    return updateTip_.lock();
}

void RVViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex)
{
    // Ignores alerts other than the current update alert, including an earlier one that has been
    // replaced.
    if (&alert != updateTip_.lock().get()) {
        return;
    }
    if (buttonIndex == alert.cancelButtonIndex()) {
        // Declining stores the offer's version. The next check reads it into ver_, and
        // showUpdateTip then skips the same optional offer.
        MyUserDefault::standardUserDefaults().setAppVersion(shownOffer_["Ver"]);
    } else if (buttonIndex == alert.firstOtherButtonIndex()) {
        // The update button opens the offer's "Apk" address.
        openUpdateAddress(shownOffer_["Apk"]);
    }
}

void RVViewController::openUpdateAddress(const kit::Value& address)
{
    // Only a text address with an allowed scheme is opened; anything else is silently dropped.
    if (address.isText() && isUpdateAddress(address.stringValue())) {
        kit::Application::shared().openURL(address.stringValue());
    }
}
