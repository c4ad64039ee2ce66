#pragma once

#include "Foundation/NotificationCenter.h"
#include "Foundation/Dispatch.h"
#include "Foundation/Value.h"
#include "Graphics/Geometry.h"
#include "LB_Utilities/TMAlertViewDelegate.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "TaskHall/TaskHallRow.h"
#include "TaskHall/UploadImageSuccessDelegate.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/Control.h"
#include "UI/ImageView.h"
#include "UI/IndexPath.h"
#include "UI/StoreProductViewController.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/ViewController.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameGroup;
class Guise;
class JFQClass;
class HeadToolBar;
class NewJFQCell;
class OfferWallLauncher;
class SchemeTimeCounter;
class TablePullToLoadingView;
class TaskAppSubCell;
class TaskHallBanner;
class TaskTableView;

// The task hall, the root screen of the first tab: under the top bar
// "任务大厅" one table of up to five sections, each shown only while its list
// holds something, in this order: the featured cards, the offer walls (two to
// a row), and the app tasks the user has not joined, has joined and has
// finished. Tapping a task's head row opens it: its steps, its description
// and its install row come in under it; only one task is open at a time.
//
// Loading. The content comes from two requests of QuenmoorUI, always as a
// pair: SpecalMission (featured flags, offer walls), whose reply sends
// GetApps1 (one page of app tasks). The first login after start-up
// ("requestToSpecialMisson") loads page 1; a later login reloads only when
// the user has just opened a task application for a sign-in ("IsOpenApp").
// The root tab bar reloads through initWithObjects(). Page 1 replaces the
// lists when its reply arrives; when a scroll comes to rest at the bottom the
// next page is asked for, with the list's footer animation meanwhile, and
// its tasks are filed and inserted. A reply whose "CurPage" is not the page
// asked for is dropped. Groups are built on the screen's own serial queue, in
// reply order; the lists the table reads change on the main thread only.
//
// Time-outs (code 300) of either request share one count: twice the request
// goes again, the third time the shared network alert shows (tags 200001 and
// 200002), and its button sends the request once more.
//
// Offer walls. A wall's tile opens its network's wall through the screen's
// OfferWallLauncher, after the notice panel unless the user silenced it;
// the panel's button comes back here (onClickedTMAlerViewButton). On
// "YouMiAd" the screen's TaskHallBanner shows the banner above the tab bar.
//
// App tasks. The install row of the open task opens the task's application
// through its scheme, or offers it for installing (in the store sheet or the
// browser, with the download report and the task's two tracking requests).
// An opening that counts toward today's sign-in makes the screen time the
// next stays in the background (SchemeTimeCounter); at every activation the
// sign-in rule either reloads the table or sends the sign-in, and an accepted
// sign-in reloads the hall from page 1. A screenshot step to do goes to the
// upload screen, and an accepted upload shows the step as under review.
//
// Created once by the root tab bar and kept for the whole run. Main thread
// only.
class TaskViewController : public kit::ViewController,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public kit::AlertViewDelegate,
                           public TMAlertViewDelegate,
                           public kit::StoreProductViewControllerDelegate,
                           public UploadImageSuccessDelegate {
public:
    // The lists of the table, by their index, which also names their section
    // flag "ArrayTag1" to "ArrayTag5".
    static constexpr int kFeaturedList = 1;
    static constexpr int kWallList = 2;
    static constexpr int kNotJoinedList = 3;
    static constexpr int kJoinedList = 4;
    static constexpr int kFinishedList = 5;
    static constexpr int kNoList = 6;

    static constexpr const char* kModule = "QuenmoorUI";
    static constexpr const char* kSpecialMissionMethod = "SpecalMission";
    static constexpr const char* kAppsMethod = "GetApps1";
    static constexpr long kRequestTimeoutSeconds = 10;
    static constexpr int kSpecialMissionAlertTag = 200001;
    static constexpr int kAppsAlertTag = 200002;
    static constexpr const char* kTitle = "任务大厅";
    static constexpr const char* kPullDownImage = "pullDown";
    static constexpr const char* kMergeQueueLabel = "SendMessageViewController";
    static constexpr const char* kYouMiAdNotification = "YouMiAd";
    static constexpr const char* kWallPlaceholderImage = "appIcon.png";

    static constexpr double kTabBarHeight = 51;
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kFooterHeight = 20;
    static constexpr double kFeaturedHeaderHeight = 29;
    static constexpr double kTaskHeaderHeight = 30;
    static constexpr double kFeaturedRowHeight = 80;
    static constexpr double kWallRowHeight = 75;
    static constexpr double kHeadRowHeight = 75;
    static constexpr double kInstallRowHeight = 58;
    static constexpr double kWallLineHeight = 0.5;
    static constexpr double kStepFontSize = 11;
    static constexpr double kStepTextMargin = 76;
    static constexpr double kScreenshotBadgeWidth = 56;
    static constexpr double kStepPadding = 12;
    static constexpr double kBlankStepExtra = 5;
    static constexpr double kDescriptionShortening = 5;
    static constexpr double kFirstOpeningDelaySeconds = 0.05;
    static constexpr double kRevealSeconds = 0.4;

    static std::shared_ptr<TaskViewController> create();
    ~TaskViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // --- What the root tab bar reads and sets --------------------------------
    bool isRequesting() const { return isRequesting_; }
    void setIsRequesting(bool requesting) { isRequesting_ = requesting; }
    // The offer walls of the last SpecalMission reply (dictionaries).
    const kit::Value& jifenAry() const { return jifenAry_; }
    void setJifenAry(kit::Value walls) { jifenAry_ = std::move(walls); }
    // Every app task loaded since the last page 1.
    const std::vector<std::shared_ptr<GameGroup>>& appAry() const { return appAry_; }
    void setAppAry(std::vector<std::shared_ptr<GameGroup>> tasks) { appAry_ = std::move(tasks); }
    // Resets the paging and, except on its first call, loads page 1.
    void initWithObjects();

    // --- Loading and paging ---------------------------------------------------
    void requestToSpecialMissonNotification(const kit::Notification& notification);
    void requestToSpecialMisson();
    void requestToApp();
    // Rebuilds the featured cards from a reply's "body"; true when any.
    bool judgeIsNeedToShowGarnishedView(const kit::Value& body);
    // The app tasks of a page, each with its steps, filed by nothing yet.
    static std::vector<std::shared_ptr<GameGroup>> reinitAppAryObjects(const kit::Value& apps);
    void showTimeoutAlertView(int tag);
    std::shared_ptr<TaskTableView> loadTableViewWithFrame(const kit::Rect& frame);

    // --- Sections -------------------------------------------------------------
    int getDataIndexWithSection(int section) const;
    int getCurrentSectionWithIndex(int index) const;
    int getDataCountWithIndex(int index) const;
    static double getHeaderHeightWithIndex(int index);
    static double getCellHighWithStr(const std::string& text, const std::string& step);

    // --- Seams of the install row, the screenshot steps and the walls --------
    // The install row's button (a touch that ends inside).
    void jumpToAppStoreAction(kit::Control& sender);
    // The install row is about to show: sets its button's look.
    void configureInstallButton(TaskAppSubCell& cell);
    // A screenshot step (a step with "Info1") in state 1 was tapped at `indexPath`.
    void handOverScreenshotStep(const kit::IndexPath& indexPath, const kit::Value& step);
    // --- App tasks: install, open and sign-in ---------------------------------
    // Offers installGroup()'s application (browser or store sheet, as
    // `openState`, the "AppOpen" flag, and its address say) and reports the
    // download.
    void jumpeToAppDownloadPageWithOpenState(int openState);
    void sendDownStatus(const GameGroup& group);
    void requestToAppdown(const kit::Value& request);
    void requestToSendAdUrlJumpMessage(const std::string& address);
    void requestToSendUDIDUrlMessage(const std::string& address);
    // Presents the store sheet for the item id.
    void openWithIdentifier(const std::string& itemIdentifier, const GameGroup& group);
    void productViewControllerDidFinish(kit::StoreProductViewController& controller) override;
    // Observed from the first opening for a sign-in on: times installGroup().
    void didEnterBackgroundEvent(const kit::Notification& notification);
    // Observed from set-up on: the sign-in rule.
    void didEnterForegroundEvent(const kit::Notification& notification);
    void requestToSendSignType(const std::string& appId);
    void uploadImageSuccess() override;

    // Fills offer-wall row `indexPath.row()` of `cell` from `walls`.
    void initShowJiFenWallCell(NewJFQCell& cell, const kit::Value& walls, const kit::IndexPath& indexPath);

    // --- Offer walls and the banner -------------------------------------------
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

    // --- The table and the alert ---------------------------------------------
    int numberOfSectionsInTableView(kit::TableView& tableView) override;
    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                      const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::View> tableViewViewForHeaderInSection(kit::TableView& tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // --- What shows -------------------------------------------------------------
    const std::shared_ptr<HeadToolBar>& headToolBar() const { return headToolBar_; }
    const std::shared_ptr<TaskTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }
    const std::shared_ptr<kit::ImageView>& topView() const { return topView_; }
    const std::vector<std::shared_ptr<Guise>>& garnishedAry() const { return garnishedAry_; }
    const kit::Value& temporaryJifenAry() const { return temporaryJifenAry_; }
    // The rows an app-task list shows now (kNotJoinedList to kFinishedList).
    const std::vector<TaskHallRow>& shownRows(int index) const;
    int localPageNumber() const { return localPageNumber_; }
    int appOpenState() const { return appOpenState_; }

    // --- The open task ----------------------------------------------------------
    const std::optional<kit::IndexPath>& oldIndexPath() const { return oldIndexPath_; }
    const std::vector<kit::IndexPath>& insertRowsAry() const { return insertRowsAry_; }
    const std::shared_ptr<GameGroup>& installGroup() const { return installGroup_; }
    int selectAppId() const { return selectAppId_; }
    const std::string& appUrl() const { return appUrl_; }
    bool isHadFinishTask() const { return isHadFinishTask_; }
    void setIsHadFinishTask(bool hadFinishTask) { isHadFinishTask_ = hadFinishTask; }

private:
    // What a GetApps1 reply said, read on a background queue.
    struct AppsPage {
        bool parsed = false;
        kit::Value apps;
        int appOpen = 0;
        int maxNumber = 0;
        int currentPage = 0;
        int maxPage = 0;
    };

    std::shared_ptr<TaskViewController> self();
    void observeNotifications();

    void specialMissionReplied(const kit::Bytes& data);
    void applySpecialMission(const kit::Value& reply);
    void appsReplied(const AppsPage& page);
    void mergePage(std::vector<std::shared_ptr<GameGroup>> groups, bool firstPage);
    void requestTimedOut(int alertTag);
    void closeOpenTaskBeforeFirstPage();
    void placePullDownHint();
    void startLoadingAnimationWhenEmpty();

    std::vector<std::shared_ptr<GameGroup>>& progressList(int index);
    std::vector<TaskHallRow>& shownList(int index);
    const TaskHallRow* rowAt(const kit::IndexPath& indexPath) const;
    bool sectionFlag(int index) const { return sectionDic_[std::size_t(index)]; }
    void setSectionFlag(int index, bool shown) { sectionDic_[std::size_t(index)] = shown; }
    int wallRowCount() const;

    static std::string openKey(const kit::IndexPath& indexPath);
    bool isOpenAt(const std::optional<kit::IndexPath>& indexPath) const;
    // Removes the open task's rows after `head` from `list` and, when its rows
    // are recorded, from the table.
    void removeOpenRows(const kit::IndexPath& head, int list, kit::TableViewRowAnimation animation);
    void closeOpenTaskFromItsRow();
    void tapHeadRow(kit::IndexPath tapped, int list);
    void openTask(const std::shared_ptr<GameGroup>& group, const kit::IndexPath& tapped, int list, double delay);
    // Puts the rows of the task at oldIndexPath_ under its head row, in the
    // list and in the table, and records them.
    void insertOpenedRows();
    // Keeps the open task's index paths on its list when sections before it
    // appear or go.
    void followOpenTaskSection();

    std::shared_ptr<kit::TableViewCell> featuredCell(kit::TableView& tableView, const kit::IndexPath& indexPath);
    std::shared_ptr<kit::TableViewCell> wallCell(kit::TableView& tableView, const kit::IndexPath& indexPath);
    std::shared_ptr<kit::TableViewCell> taskCell(kit::TableView& tableView, const kit::IndexPath& indexPath,
                                                 int list);
    double taskRowHeight(const TaskHallRow& row) const;
    // Loads a wall's icon and makes its tile button open the wall at `place`.
    void showWallTile(kit::ImageView& icon, kit::Button& button, const JFQClass& wall, int place);
    void tapFeaturedCard(int row);
    void installApplication();
    void observeEnteringBackground();

    std::shared_ptr<HeadToolBar> headToolBar_;
    std::shared_ptr<TaskTableView> tableView_;
    std::shared_ptr<TablePullToLoadingView> footer_;
    std::shared_ptr<kit::ImageView> topView_;
    std::shared_ptr<kit::dispatch::SerialQueue> queue_;
    double tableHeightAtSetUp_ = 0;
    std::shared_ptr<OfferWallLauncher> offerWallLauncher_;
    std::shared_ptr<TaskHallBanner> hallBanner_;

    bool isRequesting_ = false;
    bool isFrist_ = false;
    bool isFristInit_ = false;
    TimeoutRetry timeOutCount_;
    int localPageNumber_ = 1;
    int temporaryLocalPageNumner_ = 0;
    int serviceCurrentPage_ = 0;
    int serviceMaxNumber_ = 0;
    int serviceMaxPage_ = 0;
    int appOpenState_ = 0;

    kit::Value jifenAry_ = kit::Value::list();
    kit::Value temporaryJifenAry_ = kit::Value::list();
    std::vector<std::shared_ptr<Guise>> garnishedAry_;
    bool isNeedShowGarnishedView_ = false;
    std::vector<std::shared_ptr<GameGroup>> appAry_;
    std::vector<std::shared_ptr<GameGroup>> appUnParticipateAry_;
    std::vector<std::shared_ptr<GameGroup>> appParticipateAry_;
    std::vector<std::shared_ptr<GameGroup>> appFinishAry_;
    std::vector<std::shared_ptr<GameGroup>> temporaryAppAry_;
    std::vector<TaskHallRow> temporaryAppUnParticipateAry_;
    std::vector<TaskHallRow> temporaryAppParticipateAry_;
    std::vector<TaskHallRow> temporaryAppFinishAry_;

    // "ArrayTag1" to "ArrayTag5" at indices 1 to 5.
    std::array<bool, kNoList> sectionDic_{};
    std::optional<kit::IndexPath> oldIndexPath_;
    // The list whose section oldIndexPath_ lies in.
    int oldList_ = 0;
    std::vector<kit::IndexPath> insertRowsAry_;
    std::map<std::string, bool> appIsOpenDic_;
    int cellWithoutGroud_ = 0;
    // An opening waits for its delay; taps on app tasks wait with it. A
    // page 1 cancels it (the generation moves on).
    bool openingPending_ = false;
    int openingGeneration_ = 0;
    // A page's groups are being built; the page is not asked for or taken again.
    bool mergePending_ = false;
    std::shared_ptr<GameGroup> installGroup_;
    int selectAppId_ = 0;
    std::string appUrl_;
    bool isHadFinishTask_ = false;

    std::shared_ptr<SchemeTimeCounter> schemeTimeCounter_;
    bool observesEnteringBackground_ = false;
    // The screenshot step handed to the upload screen: its row, the step as
    // it was handed over and its task.
    std::optional<kit::IndexPath> uploadPhotoPath_;
    kit::Value uploadStep_;
    std::shared_ptr<GameGroup> uploadGroup_;
};
