#pragma once

#include "ActivityCentre/ShareFeed.h"
#include "ActivityCentre/ShareTableView.h"
#include "ActivityCentre/TakePartFeed.h"
#include "ActivityCentre/TakePartTableView.h"
#include "Community/ShowPostsFeed.h"
#include "Community/ShowPostsTableView.h"
#include "Foundation/Value.h"
#include "Graphics/Color.h"
#include "Presentation/ButtonRowView.h"
#include "Presentation/MarvikScrollView.h"
#include "Presentation/ScreenRequests.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/View.h"
#include "UI/ViewController.h"

#include <memory>
#include <string>

// The root screen of the second tab, "活动中心": a top bar over a paged tab
// view of three pages, the daily activities ("天天参与") with the launcher
// row above them, the show-off board ("晒单有奖") and share-to-earn
// ("分享有奖"). The launcher opens the shake draw, the number guess, the
// scratch card and the invitation screen; it shows only when the task hall
// stored 1 under "IsNeedActivityView" before the view was built. The pages
// stand side by side, each as wide as the screen, so on any screen width
// they neither overlap nor leave gaps.
//
// The screen owns each list's feed (TakePartFeed, ShowPostsFeed,
// ShareFeed), which loads what its list draws; the lists report taps to the
// screen, which opens what they lead to: a daily activity's detail, a
// post's detail, the composer for a show-off post (which hands its post to
// the board's feed), the share sheet over this screen. What the share feed
// tells it the screen shows: the toast of a rewarded share ("分享成功", with
// the beans it earned), the praise alert (a praise given before, or the
// beans a praise earned), whose "分享" opens the share sheet of the row
// praised last, and ActionNotice's word for an answer that could not be
// read. Every screen a tap opens (the lists' and the launcher's) goes on the
// outermost navigation above this one (CoveringNavigation: the one that
// holds the root tab bar).
//
// Choosing a page (a tap on its tab, or a swipe that comes to rest) loads
// its list when its feed says it needs it (needsLoadWhenChosen: a list that
// holds nothing and asks for nothing; one whose first page is under way is
// not asked again). Entering the tab reloads from page 1 every list that is
// not requesting (reloadIdleLists()). A disclaimer panel
// shows once per installation on the tab's first appearance, once on the
// first choice of the board and once on the first choice of share-to-earn;
// a stored flag keeps each from showing again.
//
// The screen answers three pushes from its creation until it is destroyed:
// "PushLottery" opens the number guess, "PushHuoDong" the detail of the
// activity its "hd" names, "PushShow" a post's detail for the integer value
// of its "sd". Each goes on the same covering navigation as a tap's screen,
// over whatever shows there, also while another tab is selected: the root
// tab bar makes this screen inside its tab's navigation and stands in the
// root navigation before any push is opened, so from then on the screen is
// never out of it. A push that finds no navigation above the screen (one
// made on its own) opens nothing.
//
// The three lists send their requests through the screen's ScreenRequests.
// The screen leaves when another tab is chosen or a screen comes over it:
// from then on a reply or time-out of its lists changes nothing and shows
// no alert, toast or loading animation, and a list asked to load meanwhile
// waits. When the screen shows again, each list sends again the request
// the leave cut off, keeping its rows until the reply.
//
// The lists and their feeds are built with the view: before the view is
// loaded their accessors give nothing. The root tab bar creates the screen once and keeps
// it for the whole run. Main thread only.
class ActivityCenterViewController : public kit::ViewController, public kit::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "活动中心";
    static constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
    // The root tab bar's own bar covers the bottom of the screen.
    static constexpr double kRootTabBarHeight = 51;
    // Before system 7 the status bar is not laid over the screen.
    static constexpr double kOlderSystemShortening = 20;

    // The launcher's buttons, by tag.
    enum class Launcher : int { ShakeDraw = 1, NumberGuess = 2, ScratchCard = 3, Invitations = 4 };
    // The pages, by the tags of their tab buttons.
    enum class Page : int { Daily = 1, ShowOff = 2, Share = 3 };

    static constexpr const char* kDailyTab = "天天参与";
    static constexpr const char* kShowOffTab = "晒单有奖";
    static constexpr const char* kShareTab = "分享有奖";
    static constexpr const char* kDisclaimerTitle = "免责声明";
    static constexpr const char* kDisclaimerOk = "好的，我知道了";
    static constexpr const char* kSharedToast = "分享成功";
    static constexpr const char* kToastIcon = "icon_yes.png";
    static constexpr const char* kCoinIcon = "tipBean.png";
    static constexpr const char* kPraiseAlertTitle = "分享获取更多金豆";
    static constexpr const char* kAlreadyPraisedMessage = "您已经点赞过了，分享内容可获得更多金豆奖励";
    // "%d" stands for the beans the praise earned.
    static constexpr const char* kPraiseRewardMessage = "通过点赞获取%d 金豆奖励，分享内容可获取更多金豆奖励";
    static constexpr const char* kEnoughTitle = "赚够了";
    static constexpr const char* kShareTitle = "分享";
    static constexpr int kShareButtonIndex = 1;

    static std::shared_ptr<ActivityCenterViewController> create();
    ~ActivityCenterViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The second tab is entered: every list whose request flag is down
    // reloads from page 1.
    void reloadIdleLists();

    const std::shared_ptr<TakePartTableView>& takePartTableView() const { return takePartTableView_; }
    const std::shared_ptr<ShowPostsTableView>& showPostsTableView() const { return showPostsTableView_; }
    const std::shared_ptr<ShareTableView>& shareTableView() const { return shareTableView_; }
    const std::shared_ptr<TakePartFeed>& takePartFeed() const { return takePartFeed_; }
    const std::shared_ptr<ShowPostsFeed>& showPostsFeed() const { return showPostsFeed_; }
    const std::shared_ptr<ShareFeed>& shareFeed() const { return shareFeed_; }
    const std::shared_ptr<MarvikScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::View>& takePartView() const { return takePartView_; }
    // The launcher row; nothing when it is not shown.
    const std::shared_ptr<ButtonRowView>& launcher() const { return launcher_; }

    void showDutyView();
    void onClickButtonRowAction(const std::shared_ptr<kit::Button>& button);
    // The tab view's block: a page was chosen.
    void onChoosePage(const std::shared_ptr<kit::Button>& button);

    void getPushLottery();
    void getPushHuoDong(const kit::Value& payload);
    void getPushShow(const kit::Value& payload);

    // AlertViewDelegate: the praise alert.
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;
    void alertViewDidDismissWithButtonIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    void observe(const char* name, void (ActivityCenterViewController::*handler)(const kit::Value& payload));
    void answerLottery(const kit::Value& payload);
    void makeLauncher();
    void makePages(double topBarBottom, double topBarHeight);
    void makeLists(const kit::Rect& daily, const kit::Rect& showOff, const kit::Rect& share);
    void comeBack();
    void openActivity(int row);
    void openPost(int row);
    void openComposer();
    void share(int row);
    ShareFeed::Told shareTold();
    static void showShareReward(int gold);
    void showPraiseAlert(const std::string& message);
    std::weak_ptr<ActivityCenterViewController> weakSelf();

    std::shared_ptr<kit::View> takePartView_;
    std::shared_ptr<ButtonRowView> launcher_;
    std::shared_ptr<TakePartTableView> takePartTableView_;
    std::shared_ptr<ShowPostsTableView> showPostsTableView_;
    std::shared_ptr<ShareTableView> shareTableView_;
    std::shared_ptr<TakePartFeed> takePartFeed_;
    std::shared_ptr<ShowPostsFeed> showPostsFeed_;
    std::shared_ptr<ShareFeed> shareFeed_;
    std::shared_ptr<MarvikScrollView> scrollView_;
    std::shared_ptr<kit::AlertView> praiseAlert_;
    std::shared_ptr<ScreenRequests> requests_ = std::make_shared<ScreenRequests>();
};
