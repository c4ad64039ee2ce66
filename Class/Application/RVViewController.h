#pragma once

#include "Foundation/Timer.h"
#include "Foundation/Value.h"
#include "Graphics/Color.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TabBarController.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ActivityCenterViewController;
class NewUserCenterController;
class RewardViewController;
class TaskViewController;

// The root tab bar: the four tab roots (the task hall, the activity centre,
// the prize tab and the account tab), each inside a navigation controller of
// its own, under a bar of its own in place of the platform's. Choosing a tab
// highlights its icon and title, decides whether the tab reloads (below), and
// shows it. At "goBackToMarvik" it chooses the task hall as a tap would. It
// also shows the update prompt that the login prepared (checkUpdate).
//
// Reloading: the task hall and the prize tab reload whenever one of their
// lists is empty, also when the tab is already shown and while a request is
// under way; otherwise when entered from another tab, idle, once the refresh
// period ("ViewFreshTime", 30 seconds when not stored) has passed since their
// last load, or, after the period, when a request is still flagged as under
// way (the stale flag is cleared first). The prize tab also asks for the
// bean balance unless such a request is under way. The activity centre's
// lists and the account tab reload only when entered from another tab and
// idle.
//
// The update prompt: the offer stored under "Update" is shown, after its
// "Delay" seconds, as an alert built for that offer: a forced one (Type 0)
// with the single button "立即更新" when its version is not the build
// version, an optional one (Type 1) with "取消" and "立即更新" unless the user
// declined that version. "立即更新" opens the offer's address when it is a
// web or store address; "取消" stores the version as declined. A later check
// replaces a prompt still waiting for its delay, so at most one is pending.
//
// Created once at launch (create(), then setViews()) and kept for the whole
// run; the tab roots live as long as it does. Main thread only.
class RVViewController : public kit::TabBarController, public kit::AlertViewDelegate {
public:
    // The tab shown, as the tab bar counts them.
    enum class Tab { TaskHall = 1, ActivityCentre = 2, Prize = 3, Account = 4 };

    static constexpr int kTabCount = 4;
    static constexpr double kBarHeight = 51;
    static constexpr double kBarLineHeight = 0.5;
    static constexpr double kIconWidth = 80;
    static constexpr double kIconHeight = 48;
    static constexpr double kTitleTop = 34;
    static constexpr double kTitleHeight = 14;
    static constexpr double kTitleFontSize = 11;
    static constexpr kit::Color kBarColor = kit::Color::rgb(248, 248, 248);
    static constexpr kit::Color kBarLineColor = kit::Color::rgb(200, 200, 200);
    static constexpr kit::Color kSelectedTitleColor = kit::Color::rgb(227, 134, 12);
    static constexpr kit::Color kTitleColor = kit::Color::rgb(127, 119, 112);
    static constexpr std::int64_t kDefaultRefreshPeriodSeconds = 30;
    // The update prompt's titles: a forced offer's and an optional one's.
    static constexpr const char* kForcedUpdateTitle = "重要升级";
    static constexpr const char* kOptionalUpdateTitle = "又有新版本啦";
    static constexpr const char* kDeclineUpdateTitle = "取消";

    // The titles and images of the four tabs, in order.
    static constexpr std::array<const char*, kTabCount> kTabTitles{"任务大厅", "活动中心", "奖品兑换", "我的Marvik"};
    static constexpr std::array<const char*, kTabCount> kTabImages{"1_1.png", "2_1.png", "3_1.png", "4_1.png"};
    static constexpr std::array<const char*, kTabCount> kTabHighlightedImages{"1_2.png", "2_2.png", "3_2.png",
                                                                               "4_2.png"};

    static std::shared_ptr<RVViewController> create();
    ~RVViewController() override;

    // Creates the four tab roots, each as the root of a plain navigation
    // controller, and makes those the tab bar's controllers. Called once.
    void setViews();
    // Prepares the update prompt for the stored offer (see above). Called by
    // the login.
    void checkUpdate();

    const std::shared_ptr<TaskViewController>& task() const { return task_; }
    const std::shared_ptr<ActivityCenterViewController>& active() const { return active_; }
    const std::shared_ptr<RewardViewController>& reward() const { return reward_; }
    const std::shared_ptr<NewUserCenterController>& user() const { return user_; }
    Tab marviktype() const { return marviktype_; }

    // The bar and its pieces (nothing before the view is loaded); index 0 to 3.
    const std::shared_ptr<kit::ImageView>& tabbarView() const { return tabbarView_; }
    std::shared_ptr<kit::Button> tabButton(int index) const;
    // The button of `tab`.
    std::shared_ptr<kit::Button> tabButton(Tab tab) const;
    std::shared_ptr<kit::ImageView> tabIcon(int index) const;
    std::shared_ptr<kit::Label> tabTitle(int index) const;

    // A tab's button was tapped: the button's tag (0 to 3) names the tab.
    void clickBtn(kit::Control& sender);
    // Chooses the task hall exactly as a tap on its button would.
    void changeButtonPosition();
    void changeButtonHighlighted(bool one, bool two, bool three, bool four);

    // The refresh rule of each tab (see above); each then records the tab
    // as the one shown.
    void showTaskView();
    void showActivityCenter();
    void showRewardView();
    void showUserView();

    // The update alert shown last, while it shows or waits to show.
    std::shared_ptr<kit::AlertView> updateTip() const;
    // Whether a prompt waits for its delay.
    bool hasPendingUpdatePrompt() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    struct TabPieces {
        std::shared_ptr<kit::Button> button;
        std::shared_ptr<kit::ImageView> icon;
        std::shared_ptr<kit::Label> title;
    };

    std::shared_ptr<RVViewController> self();
    void updateTabbarView();
    void chooseTab(int index);
    // Selects the tab, telling the leaving and the coming tab's controllers
    // when this screen is in a window, as the platform's tab bar does.
    void selectTab(int index);
    std::int64_t refreshPeriod() const;

    void showUpdateOrUserLockingTip();
    void showUpdateTip();
    void showUpdateAlert(const kit::Value& offer, int type);
    void openUpdateAddress(const kit::Value& address);

    std::shared_ptr<TaskViewController> task_;
    std::shared_ptr<ActivityCenterViewController> active_;
    std::shared_ptr<RewardViewController> reward_;
    std::shared_ptr<NewUserCenterController> user_;
    Tab marviktype_ = Tab::TaskHall;

    std::shared_ptr<kit::ImageView> tabbarView_;
    std::array<TabPieces, kTabCount> tabs_;

    // The version the user declined, as read at the last check.
    std::optional<std::string> ver_;
    std::shared_ptr<kit::Timer> updateTimer_;
    std::weak_ptr<kit::AlertView> updateTip_;
    // The offer that the shown update alert was built for.
    kit::Value shownOffer_;
};
