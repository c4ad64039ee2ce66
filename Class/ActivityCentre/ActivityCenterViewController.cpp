/*
 * Builds the activity centre screen and routes what happens on it. On view load it makes a top
 * bar, an optional launcher row and a three-page tab view; each page holds a list paired with a
 * feed, and all three feeds share one ScreenRequests. Taps, tab choices and notifications reach
 * the screen through closures that hold only a weak pointer to it, so a callback that arrives
 * after the screen is gone does nothing. The shared requests are ended on disappear and reopened
 * on appear, and each feed is resumed when they reopen. Stored flags limit each disclaimer panel
 * to one showing.
 */
#include "ActivityCentre/ActivityCenterViewController.h"

#include "ActivityCentre/GuessViewController.h"
#include "ActivityCentre/ScratchViewController.h"
#include "ActivityCentre/ShakeViewController.h"
#include "ActivityCentre/TakePartDetailViewController.h"
#include "ActivityCentre/VisitViewController.h"
#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Community/CommentViewController.h"
#include "Community/ShowPostsDetailViewController.h"
#include "Foundation/NotificationCenter.h"
#include "Graphics/Image.h"
#include "Presentation/ActionNotice.h"
#include "Presentation/CoveringNavigation.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "Presentation/TMAlertView.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"

#include <cstdio>
#include <string>

namespace {

// The value a disclaimer flag holds once its panel has been shown; firstShowing both compares
// against it and stores it.
constexpr int kShownOnce = 1;
// Only this stored value builds the launcher; any other value leaves launcher_ empty.
constexpr int kLauncherWanted = 1;
// The comment type handed to the composer in openComposer.
constexpr int kShowOffComposer = 2;

MyUserDefault& settings()
{
    return MyUserDefault::standardUserDefaults();
}

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

std::string praiseRewardMessage(int gold)
{
    char message[256];
    // The format has one %d, filled with gold; snprintf cuts anything past 255 bytes and always
    // ends the text.
    std::snprintf(message, sizeof message, ActivityCenterViewController::kPraiseRewardMessage, gold);
    return message;
}

// Stores the flag and tells whether the panel is to show now: the first
// time only.
bool firstShowing(kit::Value (MyUserDefault::*get)() const, void (MyUserDefault::*set)(const kit::Value&))
{
    // Only an exact match counts as shown; any other stored value lets the panel show.
    if ((settings().*get)().intValue() == kShownOnce)
        return false;
    (settings().*set)(kit::Value(kShownOnce));
    // The flag is stored before the caller shows the panel, so a second call with the same pair
    // returns false.
    return true;
}

template <class Feed>
void loadWhenWanted(Feed& feed)
{
    // The feed decides; a list that already holds rows or is loading is left as it is.
    if (feed.needsLoadWhenChosen())
        feed.loadFromFirstPage();
}

template <class Feed>
void reloadUnlessRequesting(const ReloadableListView& list, Feed& feed)
{
    // A list with a request in flight is skipped, so entering the tab never starts a second
    // request beside it.
    if (!list.isRequesting())
        feed.loadFromFirstPage();
}

}

// Observers are registered here rather than in the constructor because observe() calls
// shared_from_this, which works only once a shared_ptr owns the object.
std::shared_ptr<ActivityCenterViewController> ActivityCenterViewController::create()
{
    auto screen = std::make_shared<ActivityCenterViewController>();
    screen->observe(AppNotifications::kPushLotteryNotification, &ActivityCenterViewController::answerLottery);
    screen->observe(AppNotifications::kPushHuoDongNotification, &ActivityCenterViewController::getPushHuoDong);
    screen->observe(AppNotifications::kPushShowNotification, &ActivityCenterViewController::getPushShow);
    return screen;
}

// Same requirement as observe: valid only on a screen made by create().
std::weak_ptr<ActivityCenterViewController> ActivityCenterViewController::weakSelf()
{
    return std::static_pointer_cast<ActivityCenterViewController>(shared_from_this());
}

ActivityCenterViewController::~ActivityCenterViewController()
{
    // Drops every observation registered under this screen by observe().
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void ActivityCenterViewController::observe(const char* name,
                                           void (ActivityCenterViewController::*handler)(const kit::Value& payload))
{
    const auto self = std::static_pointer_cast<ActivityCenterViewController>(shared_from_this());
    std::weak_ptr<ActivityCenterViewController> weak = self;
    // The closure captures only a weak pointer, so the registration does not keep the screen
    // alive, and a notification delivered after destruction finds lock() empty.
    kit::NotificationCenter::defaultCenter().addObserver(
        self, name, [weak, handler](const kit::Notification& notification) {
            if (const auto strong = weak.lock())
                ((*strong).*handler)(notification.userInfo);
        });
}

// --- Building the screen -----------------------------------------------------------

void ActivityCenterViewController::viewDidLoad()
{
    // The navigation's own bar is hidden; the HeadToolBar stands in its place.
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    const auto topBar = HeadToolBar::create(kTitle, kOrange);
    view()->addSubview(topBar);
    // The launcher must exist before makePages, which reads launcher_ to place the daily list
    // below it.
    if (settings().getIsNeedActivityView().intValue() == kLauncherWanted)
        makeLauncher();
    makePages(topBar->frame().maxY(), topBar->frame().height());
}

void ActivityCenterViewController::makeLauncher()
{
    const auto weak = weakSelf();
    // Built with height 0 at the top of the daily page; makePages reads its resulting bottom.
    launcher_ = ButtonRowView::create(
        {0, 0, ScreenMetrics::screenWidth(), 0}, {"icon_choujiang", "icon_jingcai", "icon_guagua", "icon_jiangli"},
        {"摇一摇抽奖", "乐透竞猜", "刮刮乐", "邀请奖励"},
        {kit::Color::rgb(239, 86, 104), kit::Color::rgb(255, 170, 25), kit::Color::rgb(150, 122, 220),
         kit::Color::rgb(93, 156, 236)},
        [weak](const std::shared_ptr<kit::Button>& button) {
            if (const auto screen = weak.lock())
                screen->onClickButtonRowAction(button);
        });
}

void ActivityCenterViewController::makePages(double topBarBottom, double topBarHeight)
{
    const double width = ScreenMetrics::screenWidth();
    const double height = ScreenMetrics::screenHeight();
    const double shortening = ScreenMetrics::isModernSystem() ? 0 : kOlderSystemShortening;
    // With a 568-point screen and a top bar ending at 64, each page is 568 − 64 − 51 = 453 points
    // high.
    const double pageHeight = height - topBarBottom - kRootTabBarHeight;

    takePartView_ = kit::View::create({0, 0, width, pageHeight});
    // Without a launcher the daily list starts at the page's top.
    const double launcherBottom = launcher_ ? launcher_->frame().maxY() : 0;
    if (launcher_)
        takePartView_->addSubview(launcher_);
    // Each page stands at its index times the screen's width.
    makeLists({0, launcherBottom, width, takePartView_->frame().height() - launcherBottom - shortening},
              {width, 0, width, pageHeight}, {2 * width, 0, width, pageHeight});
    // Only the daily list sits inside a container page; the other two lists are pages themselves.
    takePartView_->addSubview(takePartTableView_);

    const auto weak = weakSelf();
    // Tab titles and page views are given in the same order: daily, show-off, share.
    scrollView_ = MarvikScrollView::create(
        {0, topBarHeight, width, height - topBarHeight - kRootTabBarHeight}, {kDailyTab, kShowOffTab, kShareTab},
        [weak](const std::shared_ptr<kit::Button>& button) {
            if (const auto screen = weak.lock())
                screen->onChoosePage(button);
        },
        kOrange, {takePartView_, showPostsTableView_, shareTableView_});

    // The tab row's height is known only after the scroll view is built, so the lists are
    // shortened afterwards.
    const double tabRow = scrollView_->getButtonRowHeight();
    const kit::Rect daily = takePartTableView_->frame();
    takePartTableView_->setFrame({daily.minX(), daily.minY(), daily.width(), daily.height() - tabRow});
    // For example, a 568-point screen, a 40-point tab row and a top bar ending at 64 give 568 − 40
    // − 51 − 64 − 0 = 413.
    const double listHeight = height - tabRow - kRootTabBarHeight - topBarBottom - shortening;
    const auto shorten = [listHeight](kit::View& list) {
        const kit::Rect frame = list.frame();
        list.setFrame({frame.minX(), frame.minY(), frame.width(), listHeight});
    };
    shorten(*showPostsTableView_);
    shorten(*shareTableView_);
    // Touches reach the pages' rows and buttons without the scroll view holding them back first.
    scrollView_->scrollView()->setDelaysContentTouches(false);
    view()->addSubview(scrollView_);
}

// Each list with its feed, which asks for its first page at once; the lists'
// taps come to this screen.
void ActivityCenterViewController::makeLists(const kit::Rect& daily, const kit::Rect& showOff, const kit::Rect& share)
{
    // Each list is made before its feed, which takes the list; all feeds send through the same
    // requests_.
    const auto weak = weakSelf();
    takePartTableView_ = TakePartTableView::create(daily);
    takePartFeed_ = TakePartFeed::create(takePartTableView_, requests_);
    takePartTableView_->setOnChooseRow([weak](int row) {
        if (const auto screen = weak.lock())
            screen->openActivity(row);
    });
    showPostsTableView_ = ShowPostsTableView::create(showOff);
    showPostsFeed_ = ShowPostsFeed::create(showPostsTableView_, requests_);
    showPostsTableView_->setTaps({
        .chosePost =
            [weak](int row) {
                if (const auto screen = weak.lock())
                    screen->openPost(row);
            },
        .join =
            [weak] {
                if (const auto screen = weak.lock())
                    screen->openComposer();
            },
    });
    shareTableView_ = ShareTableView::create(share);
    // The share feed also gets the screen, weakly, and the callbacks through which it reports
    // results.
    shareFeed_ = ShareFeed::create(shareTableView_, requests_, weak, shareTold());
    shareTableView_->setOnShare([weak](int row) {
        if (const auto screen = weak.lock())
            screen->share(row);
    });
}

void ActivityCenterViewController::viewWillAppear(bool)
{
    // Reopens requests before anything else, so the disclaimer check follows resumed feeds.
    comeBack();
    if (firstShowing(&MyUserDefault::getActiveCenterDutyShow, &MyUserDefault::setActiveCenterDutyShow))
        showDutyView();
}

void ActivityCenterViewController::viewWillDisappear(bool)
{
    requests_->end();
}

void ActivityCenterViewController::comeBack()
{
    // Already open means the feeds were never stopped, so they are not resumed twice.
    if (requests_->isOpen())
        return;
    requests_->open();
    // The checks cover an appearance before makeLists has run.
    if (takePartFeed_)
        takePartFeed_->resume();
    if (showPostsFeed_)
        showPostsFeed_->resume();
    if (shareFeed_)
        shareFeed_->resume();
}

void ActivityCenterViewController::reloadIdleLists()
{
    // The lists and feeds are dereferenced below without checks; before the view loads they are
    // null.
    if (!isViewLoaded())
        return;
    reloadUnlessRequesting(*takePartTableView_, *takePartFeed_);
    reloadUnlessRequesting(*showPostsTableView_, *showPostsFeed_);
    reloadUnlessRequesting(*shareTableView_, *shareFeed_);
}

// --- Pages, launcher and disclaimer ---------------------------------------------------

void ActivityCenterViewController::onChoosePage(const std::shared_ptr<kit::Button>& button)
{
    // A tag outside 1–3 matches no case and does nothing.
    switch (static_cast<Page>(button->tag())) {
    case Page::Daily:
        loadWhenWanted(*takePartFeed_);
        break;
    case Page::ShowOff:
        loadWhenWanted(*showPostsFeed_);
        // The board's panel is checked after its load starts, and only the first choice ever shows
        // it.
        if (firstShowing(&MyUserDefault::getShaiDanCenterDutyShow, &MyUserDefault::setShaiDanCenterDutyShow))
            showDutyView();
        break;
    case Page::Share:
        loadWhenWanted(*shareFeed_);
        if (firstShowing(&MyUserDefault::getShareCenterDutyShow, &MyUserDefault::setShareCenterDutyShow))
            showDutyView();
        break;
    }
}

void ActivityCenterViewController::onClickButtonRowAction(const std::shared_ptr<kit::Button>& button)
{
    // Same as the pages: an unknown tag opens nothing.
    switch (static_cast<Launcher>(button->tag())) {
    case Launcher::ShakeDraw:
        CoveringNavigation::push(*this, ShakeViewController::init());
        break;
    case Launcher::NumberGuess:
        CoveringNavigation::push(*this, GuessViewController::init());
        break;
    case Launcher::ScratchCard:
        CoveringNavigation::push(*this, ScratchViewController::init());
        break;
    case Launcher::Invitations:
        CoveringNavigation::push(*this, VisitViewController::create());
        break;
    }
}

void ActivityCenterViewController::showDutyView()
{
    const auto panel = TMAlertView::create(
        kDisclaimerTitle, "对于zoMarvikAPP内的活动,我们声明:",
        "1.APP内包括抽奖、竞彩、刮奖、晒单、分享等活动，苹果公司既不是赞助商，也没有以任何形式参与;",
        "2.活动涉及到的奖品与苹果公司无关;", "3.每期活动内容以当天的活动详情为准。", "", nullptr, nullptr, kDisclaimerOk,
        namedImage("tmalert.png"), "");
    // Called between create and show.
    panel->remakeContent();
    panel->show();
}

// --- What the lists lead to ---------------------------------------------------------

void ActivityCenterViewController::openActivity(int row)
{
    // A row without an activity id opens nothing.
    if (const auto activityId = takePartFeed_->activityIdAt(row))
        CoveringNavigation::push(*this, TakePartDetailViewController::initWithTakePartId(*activityId));
}

void ActivityCenterViewController::openPost(int row)
{
    // A row without a post opens nothing.
    if (const auto post = showPostsFeed_->board().postAt(row))
        CoveringNavigation::push(*this, ShowPostsDetailViewController::initWithDetail(post));
}

void ActivityCenterViewController::openComposer()
{
    const auto composer = CommentViewController::create();
    // The composer reports to the board's feed, not to this screen.
    composer->setDelegate(showPostsFeed_);
    composer->setCommentType(kShowOffComposer);
    composer->setShowGoldOne(showPostsFeed_->board().showGoldOne());
    composer->setShowGoldTwo(showPostsFeed_->board().showGoldTwo());
    // The composer is presented, while every other screen here is pushed.
    CoveringNavigation::present(*this, composer);
}

void ActivityCenterViewController::share(int row)
{
    shareFeed_->openShareSheet(row);
}

// --- What the share feed tells ---------------------------------------------------------

ShareFeed::Told ActivityCenterViewController::shareTold()
{
    // shareRewarded captures nothing because showShareReward is static; the others need the screen
    // and hold it weakly.
    const auto weak = weakSelf();
    return {
        .shareRewarded = [](int gold) { showShareReward(gold); },
        .alreadyPraised =
            [weak] {
                if (const auto screen = weak.lock())
                    screen->showPraiseAlert(kAlreadyPraisedMessage);
            },
        .praiseRewarded =
            [weak](int gold) {
                if (const auto screen = weak.lock())
                    screen->showPraiseAlert(praiseRewardMessage(gold));
            },
        .answerUnknown = [] { ActionNotice::tellUnknown(); },
    };
}

void ActivityCenterViewController::showShareReward(int gold)
{
    // A reward of 5 shows the toast with "+5" and the coin icon; 0 shows the toast alone.
    if (gold != 0) {
        StatusBar::showTipMessageWithStatus(kSharedToast, namedImage(kToastIcon),
                                            std::string("+").append(std::to_string(gold)), namedImage(kCoinIcon));
    } else {
        StatusBar::showTipMessageWithStatus(kSharedToast, namedImage(kToastIcon));
    }
}

void ActivityCenterViewController::showPraiseAlert(const std::string& message)
{
    // The alert is kept in praiseAlert_ so the delegate methods can tell it apart; a later alert
    // replaces it.
    praiseAlert_ = kit::AlertView::create(kPraiseAlertTitle, message, weakSelf(), std::string(kEnoughTitle),
                                          {kShareTitle});
    praiseAlert_->show();
}

void ActivityCenterViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex)
{
    // Index 1 is the share button, second after the cancel title; the dismissal is immediate,
    // without animation, and the sheet follows in the dismissal callback.
    if (&alert == praiseAlert_.get() && buttonIndex == kShareButtonIndex)
        alert.dismissWithClickedButtonIndex(buttonIndex, false);
}

void ActivityCenterViewController::alertViewDidDismissWithButtonIndex(kit::AlertView& alert, int buttonIndex)
{
    // Opens the sheet for the row whose praise raised this alert, as the feed reports it.
    if (&alert == praiseAlert_.get() && buttonIndex == kShareButtonIndex)
        shareFeed_->openShareSheet(shareFeed_->praisedRow());
}

// --- Pushes ----------------------------------------------------------------------

void ActivityCenterViewController::answerLottery(const kit::Value&)
{
    // Adapts the notification's payload signature to getPushLottery, which takes none.
    getPushLottery();
}

void ActivityCenterViewController::getPushLottery()
{
    CoveringNavigation::push(*this, GuessViewController::init());
}

void ActivityCenterViewController::getPushHuoDong(const kit::Value& payload)
{
    // "hd" is passed on unconverted; the detail screen requests its own data with it.
    const kit::Value activityId = payload["hd"];
    const auto detail = TakePartDetailViewController::create();
    detail->setIsPush(true);
    detail->requestToGetTakePartDetail(activityId);
    CoveringNavigation::push(*this, detail);
}

void ActivityCenterViewController::getPushShow(const kit::Value& payload)
{
    // The "sd" value is read as an integer before the detail is made.
    const int postId = payload["sd"].intValue();
    CoveringNavigation::push(*this, ShowPostsDetailViewController::pushedPost(postId));
}
