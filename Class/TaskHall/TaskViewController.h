#pragma once

#include "Foundation/NotificationCenter.h"
#include "Foundation/Value.h"
#include "Graphics/Geometry.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/ScreenRequests.h"
#include "Presentation/TMAlertViewDelegate.h"
#include "TaskHall/AppTaskInstallFlowDelegate.h"
#include "TaskHall/TaskHallFeedDelegate.h"
#include "TaskHall/TaskHallRow.h"
#include "TaskHall/TaskHallSections.h"
#include "UI/Control.h"
#include "UI/ImageView.h"
#include "UI/IndexPath.h"
#include "UI/RowChanges.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/ViewController.h"

#include <memory>
#include <string>
#include <vector>

class AppTaskInstallFlow;
class GameGroup;
class HeadToolBar;
class OfferWallLauncher;
class TablePullToLoadingView;
class TaskHallBanner;
class TaskHallCells;
class TaskHallFeed;
class TaskTableView;

// The task hall, the root screen of the first tab: under the top bar
// "任务大厅" one table of up to five sections (featured cards, offer walls
// two to a row, and the app tasks not joined, joined and finished). The
// screen is put together from parts, and is itself only their glue:
//
//   TaskHallFeed        loads SpecalMission and the pages of GetApps1 (those
//                       through the paged lists' one driver), with the
//                       time-outs and the network alert;
//   TaskHallSections    what the table shows, and the row changes to make;
//   TaskHallCells       the rows' cells and heights;
//   AppTaskInstallFlow  the install row, opening, sign-in and screenshot steps;
//   OfferWallLauncher   the offer walls; TaskHallBanner the banner ("YouMiAd").
//
// The controller answers the table from the sections model, applies the
// model's row changes to the table, shows the footer while a further page
// loads (a scroll come to rest at the bottom asks for it), the loading
// animation while the lists are empty, the pull-down hint while there is no
// featured card, and navigates: a featured card opens its detail on the
// root navigation controller.
//
// Its requests end whenever it leaves the screen (another tab, a screen
// pushed over it): a late reply or time-out changes nothing, shows no alert
// and stops no other screen's animation; what the leave cut off is asked
// for again when it shows again.
//
// Created once by the root tab bar and kept for the whole run; it owns its
// parts, which hold it weakly. Main thread only.
class TaskViewController : public kit::ViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public TMAlertViewDelegate,
                           public TaskHallFeedDelegate,
                           public AppTaskInstallFlowDelegate {
public:
    static constexpr int kFeaturedList = TaskHallSections::kFeaturedList;
    static constexpr int kWallList = TaskHallSections::kWallList;
    static constexpr int kNotJoinedList = TaskHallSections::kNotJoinedList;
    static constexpr int kJoinedList = TaskHallSections::kJoinedList;
    static constexpr int kFinishedList = TaskHallSections::kFinishedList;
    static constexpr int kNoList = TaskHallSections::kNoList;

    static constexpr const char* kTitle = "任务大厅";
    static constexpr const char* kPullDownImage = "pullDown";
    static constexpr double kTabBarHeight = 51;
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kFooterHeight = 20;
    static constexpr double kRevealSeconds = 0.4;

    static std::shared_ptr<TaskViewController> create();
    ~TaskViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // --- What the root tab bar reads and sets --------------------------------
    bool isRequesting() const;
    void setIsRequesting(bool requesting);
    // The offer walls of the last SpecalMission reply (dictionaries).
    const kit::Value& jifenAry() const { return jifenAry_; }
    void setJifenAry(kit::Value walls) { jifenAry_ = std::move(walls); }
    // Every app task loaded since the last page 1.
    const std::vector<std::shared_ptr<GameGroup>>& appAry() const { return sections_.appAry(); }
    void setAppAry(std::vector<std::shared_ptr<GameGroup>> tasks) { sections_.setAppAry(std::move(tasks)); }
    // Resets the paging and, except on its first call, loads page 1.
    void initWithObjects();

    // --- Loading --------------------------------------------------------------
    void requestToSpecialMissonNotification(const kit::Notification& notification);
    void requestToSpecialMisson();
    void requestToApp();
    std::shared_ptr<TaskTableView> loadTableViewWithFrame(const kit::Rect& frame);

    // --- Sections -------------------------------------------------------------
    int getDataIndexWithSection(int section) const { return sections_.getDataIndexWithSection(section); }
    int getCurrentSectionWithIndex(int index) const { return sections_.getCurrentSectionWithIndex(index); }
    int getDataCountWithIndex(int index) const { return sections_.getDataCountWithIndex(index); }
    // The rows an app-task list shows now (kNotJoinedList to kFinishedList).
    const std::vector<TaskHallRow>& shownRows(int index) const { return sections_.shownRows(index); }

    // --- The install row, the offer walls and the banner ----------------------
    // The install row's button (a touch that ends inside).
    void jumpToAppStoreAction(kit::Control& sender);
    // A wall's tile button was tapped; its tag is the wall's place in the list.
    void showTipAction(kit::Control& sender);
    // The notice's button: opens the wall of the tile tapped last.
    void onClickedTMAlerViewButton() override;
    // Opens the wall named `name` and reports the opening.
    void showJFQ(const std::string& name);
    // Sends the report of an opening; `dic` may be nothing.
    void requestToSumJFQClick(const kit::Value& dic);
    // Shows the banner ("YouMiAd").
    void showYouMiAd();
    const std::shared_ptr<OfferWallLauncher>& offerWallLauncher() const { return offerWallLauncher_; }
    const std::shared_ptr<TaskHallBanner>& hallBanner() const { return hallBanner_; }

    // --- The table --------------------------------------------------------------
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> tableViewViewForHeaderInSection(kit::TableView& tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    // --- What shows -------------------------------------------------------------
    const std::shared_ptr<HeadToolBar>& headToolBar() const { return headToolBar_; }
    const std::shared_ptr<TaskTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }
    const std::shared_ptr<kit::ImageView>& topView() const { return topView_; }

    // --- What the parts report ----------------------------------------------------
    void hallFeedWillLoad() override;
    void hallFeedSpecialMissionArrived(const QuenmoorUI::SpecialMission& mission) override;
    void hallFeedAppsReplied() override;
    void hallFeedPageDropped() override;
    void hallFeedPageArrived(std::vector<std::shared_ptr<GameGroup>> groups, int page) override;
    void hallFeedGaveUp() override;
    void installFlowNeedsTableReload() override;
    void installFlowSignedIn() override;
    void installFlowStepReviewed(const kit::IndexPath& indexPath, const kit::Value& before,
                                 const kit::Value& reviewed) override;

private:
    std::shared_ptr<TaskViewController> self();
    void makeParts();
    void observeNotifications();

    void apply(const kit::RowChanges& changes);
    // Applies the changes of an opening and brings the opened task's last
    // row on screen.
    void applyOpening(const kit::RowChanges& changes);
    void tapTaskRow(const kit::IndexPath& indexPath);
    void tapHeadRow(const kit::IndexPath& indexPath);
    void openPendingTaskLater();
    void tapFeaturedCard(int row);
    void placePullDownHint();
    void startLoadingAnimationWhenEmpty();

    TaskHallSections sections_;
    std::shared_ptr<ScreenRequests> requests_ = std::make_shared<ScreenRequests>();
    // Shows the loading animation while the hall's load fills empty lists,
    // until a page is filed, dropped or given up.
    LoadingClaim hallLoading_;
    std::shared_ptr<TaskHallFeed> feed_;
    std::shared_ptr<TaskHallCells> cells_;
    std::shared_ptr<AppTaskInstallFlow> installFlow_;
    std::shared_ptr<OfferWallLauncher> offerWallLauncher_;
    std::shared_ptr<TaskHallBanner> hallBanner_;

    std::shared_ptr<HeadToolBar> headToolBar_;
    std::shared_ptr<TaskTableView> tableView_;
    std::shared_ptr<TablePullToLoadingView> footer_;
    std::shared_ptr<kit::ImageView> topView_;
    double tableHeightAtSetUp_ = 0;
    kit::Value jifenAry_ = kit::Value::list();
};
