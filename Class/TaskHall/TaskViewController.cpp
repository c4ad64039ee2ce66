/*
 * Glues the task hall's parts into one screen. makeParts builds the feed, install flow and cell
 * factory once the controller sits in a shared_ptr, and each part holds it weakly. viewDidLoad
 * lays out the top bar, table and hidden footer, then starts observing. The feed reports through
 * the hallFeed callbacks, and the controller hands their data to sections_ and applies the row
 * changes it returns to the table. Every data-source call first turns a section number into a list
 * index through sections_. A head-row tap may open a task in two steps, the second delayed and
 * tied to an opening generation.
 */
#include "TaskHall/TaskViewController.h"

#include "Base/AppNotifications.h"
#include "Base/MyUserDefault.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Image.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/CoveringNavigation.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingView.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/TablePullToLoadingView.h"
#include "TaskHall/AppTaskInstallFlow.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/GarnishedDetailController.h"
#include "TaskHall/OfferWallLauncher.h"
#include "TaskHall/ScreenshotStep.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskHallBanner.h"
#include "TaskHall/TaskHallCells.h"
#include "TaskHall/TaskHallFeed.h"
#include "TaskHall/TaskTableView.h"
#include "UI/Animation.h"
#include "UI/Application.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/ScreenEdgePanGestureRecognizer.h"

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);

}

std::shared_ptr<TaskViewController> TaskViewController::create()
{
    // makeParts needs shared_from_this, which cannot work inside the constructor, so the parts are
    // built only after make_shared has returned.
    auto screen = std::make_shared<TaskViewController>();
    screen->makeParts();
    return screen;
}

TaskViewController::~TaskViewController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<TaskViewController> TaskViewController::self()
{
    // Valid only once create has put the controller in a shared_ptr.
    return std::static_pointer_cast<TaskViewController>(shared_from_this());
}

void TaskViewController::makeParts()
{
    const auto me = self();
    // The feed shares requests_, so ending the screen's requests in viewWillDisappear reaches the
    // feed's requests too.
    feed_ = TaskHallFeed::create(std::weak_ptr<TaskHallFeedDelegate>(me), requests_);
    installFlow_ = AppTaskInstallFlow::create(me, std::weak_ptr<AppTaskInstallFlowDelegate>(me));
    const std::weak_ptr<TaskViewController> weak = me;
    // Cell buttons capture only a weak pointer, so a cell that outlives the controller calls
    // nothing.
    cells_ = std::make_shared<TaskHallCells>(TaskHallCells::Actions{
        .target = weak,
        .installTapped =
            [weak](kit::Control& sender) {
                if (const auto screen = weak.lock()) {
                    screen->jumpToAppStoreAction(sender);
                }
            },
        .wallTapped =
            [weak](kit::Control& sender) {
                if (const auto screen = weak.lock()) {
                    screen->showTipAction(sender);
                }
            },
    });
}

// --- Set-up -----------------------------------------------------------------

void TaskViewController::viewDidLoad()
{
    if (const auto navigation = navigationController()) {
        // The navigation bar is hidden because the HeadToolBar added below takes its place.
        navigation->setNavigationBarHidden(true);
    }
    // Resets the paging and clears the done-step flag before anything is shown.
    initWithObjects();

    headToolBar_ = HeadToolBar::create(kTitle, kTopBarColor);
    view()->addSubview(headToolBar_);

    // The table runs from the bar's bottom to above the tab bar. For example, a bar ending at 64
    // on a 667-point screen gives 667 - 64 - 51 = 552, and a system that is not modern takes off
    // 20 more for the status bar, giving 532.
    const double top = headToolBar_->frame().origin.y + headToolBar_->frame().size.height;
    const double statusBar = ScreenMetrics::isModernSystem() ? 0 : kStatusBarHeight;
    tableHeightAtSetUp_ = ScreenMetrics::screenHeight() - top - kTabBarHeight - statusBar;
    tableView_ = loadTableViewWithFrame({0, top, ScreenMetrics::screenWidth(), tableHeightAtSetUp_});
    view()->addSubview(tableView_);

    footer_ = TablePullToLoadingView::create({0, 0, ScreenMetrics::screenWidth(), kFooterHeight});
    // The footer stays hidden until a scroll at the bottom asks for a further page.
    footer_->setHidden(true);
    tableView_->setTableFooterView(footer_);

    offerWallLauncher_ = OfferWallLauncher::create(self());
    offerWallLauncher_->setNoticeDelegate(std::weak_ptr<TMAlertViewDelegate>(self()));
    hallBanner_ = TaskHallBanner::create(self());

    observeNotifications();
}

void TaskViewController::viewWillAppear(bool /*animated*/)
{
    if (ScreenMetrics::isModernSystem()) {
        if (const auto navigation = navigationController()) {
            // The edge swipe back is turned off while this screen shows.
            navigation->interactivePopGestureRecognizer()->setEnabled(false);
        }
    }
    // Requests are reopened only when a disappearance ended them, so a repeat viewWillAppear
    // without a leave does not resume the feed twice.
    if (!requests_->isOpen()) {
        requests_->open();
        // This runs before resume, so it claims the animation only if the feed still counts itself
        // as requesting.
        startLoadingAnimationWhenEmpty();
        feed_->resume();
    }
}

void TaskViewController::viewWillDisappear(bool /*animated*/)
{
    requests_->end();
    if (footer_) {
        // The page request the footer stood for has just been ended, so the footer goes; the
        // scroll check shows it again for a new request.
        footer_->setHidden(true);
    }
}

std::shared_ptr<TaskTableView> TaskViewController::loadTableViewWithFrame(const kit::Rect& frame)
{
    auto table = TaskTableView::create(frame);
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table->setSeparatorColor(kit::Color::white());
    table->setBackgroundColor(kit::Color::white());
    table->setDelegate(self());
    table->setDataSource(self());
    table->setDelaysContentTouches(true);
    return table;
}

void TaskViewController::observeNotifications()
{
    auto& center = kit::NotificationCenter::defaultCenter();
    const std::weak_ptr<TaskViewController> weak = self();
    center.addObserver(weak, AppNotifications::kLoggedInNotification, [weak](const kit::Notification& notification) {
        if (const auto screen = weak.lock()) {
            screen->requestToSpecialMissonNotification(notification);
        }
    });
    center.addObserver(weak, AppNotifications::kBannerNotification, [weak](const kit::Notification&) {
        if (const auto screen = weak.lock()) {
            screen->showYouMiAd();
        }
    });
    // The install flow registers its own activation observer at this point, after the table
    // exists.
    installFlow_->observeActivation();
}

// --- Loading ---------------------------------------------------------------------

bool TaskViewController::isRequesting() const
{
    return feed_->isRequesting();
}

void TaskViewController::setIsRequesting(bool requesting)
{
    feed_->setIsRequesting(requesting);
}

void TaskViewController::initWithObjects()
{
    // The done-step flag falls with each reset; only tableViewCellForRowAtIndexPath raises it
    // again.
    sections_.setIsHadFinishTask(false);
    feed_->initWithObjects();
}

void TaskViewController::requestToSpecialMissonNotification(const kit::Notification& /*notification*/)
{
    // Only a login the feed takes reloads the hall; any other login notification changes nothing.
    if (feed_->takeLogin()) {
        initWithObjects();
    }
}

void TaskViewController::requestToSpecialMisson()
{
    feed_->requestToSpecialMisson();
}

void TaskViewController::requestToApp()
{
    feed_->requestToApp();
}

void TaskViewController::startLoadingAnimationWhenEmpty()
{
    // The animation is claimed only while a request runs and either the wall list is empty or no
    // task is filed. For example, walls loaded with no tasks yet still shows it. A filed, dropped
    // or given-up page lets the claim go.
    if (feed_->isRequesting() && (jifenAry_.size() == 0 || !sections_.hasFiledTasks())) {
        hallLoading_ = requests_->claimLoading();
    }
}

void TaskViewController::hallFeedWillLoad()
{
    startLoadingAnimationWhenEmpty();
}

void TaskViewController::hallFeedSpecialMissionArrived(const QuenmoorUI::SpecialMission& mission)
{
    if (mission.walls) {
        // The walls are replaced only when the reply carries them, so a reply without walls keeps
        // the last list.
        jifenAry_ = *mission.walls;
    }
    apply(sections_.takeSpecialMission(mission.body, mission.walls));
}

void TaskViewController::hallFeedAppsReplied()
{
    // Any apps reply hides the footer, whether or not it brought a page.
    footer_->setHidden(true);
}

void TaskViewController::hallFeedPageDropped()
{
    hallLoading_.letGo();
}

void TaskViewController::hallFeedPageArrived(std::vector<std::shared_ptr<GameGroup>> groups, int page)
{
    if (page == 1) {
        // Page 1 first closes any open task as its own change, before the new page's rows are
        // filed.
        apply(sections_.closeForFirstPage());
    }
    // Every page after 1 is filed as Later.
    const auto changes =
        sections_.filePage(std::move(groups), page == 1 ? TaskHallSections::Page::First : TaskHallSections::Page::Later);
    placePullDownHint();
    apply(changes);
    // The loading animation is released only after the page's rows are on the table.
    hallLoading_.letGo();
}

void TaskViewController::hallFeedGaveUp()
{
    hallLoading_.letGo();
}

void TaskViewController::placePullDownHint()
{
    // While featured cards show, the hint is removed; otherwise it is added once and then kept.
    if (sections_.hasFeaturedCards()) {
        if (topView_) {
            topView_->removeFromSuperview();
            topView_.reset();
        }
        return;
    }
    if (topView_) {
        return;
    }
    const auto image = kit::Image::named(kPullDownImage, kit::Screen::main().scale());
    // A missing image gives a zero size, so the hint sits at the centre with no extent.
    const kit::Size size = image ? image->size() : kit::Size{};
    topView_ = kit::ImageView::create(image);
    // The negative y puts the hint above the table's content, where only a pull down shows it. For
    // example, a 100×40 image on a 375-point screen sits at (137.5, -40).
    topView_->setFrame({ScreenMetrics::screenWidth() / 2 - size.width / 2, -size.height, size.width, size.height});
    tableView_->addSubview(topView_);
}

void TaskViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    const kit::Point offset = scrollView.contentOffset();
    // A pull past the top never asks for a page.
    if (offset.y < 0) {
        return;
    }
    // A shown footer marks a page already asked for, so it blocks a second request, as do an empty
    // task list and a feed that allows no next page.
    if (sections_.appAry().empty() || !feed_->canAskForNextPage() || !footer_->isHidden()) {
        return;
    }
    // Counts as at the bottom within one point. For example, offset 1200, frame 552 and inset 0
    // give 1752; a content height of 1752.5 leaves 1751.5 as the limit, so the next page is asked
    // for.
    const double shownBottom = offset.y + scrollView.frame().size.height - scrollView.contentInset().bottom;
    if (shownBottom > scrollView.contentSize().height - 1) {
        footer_->setHidden(false);
        feed_->requestToApp();
    } else {
        footer_->setHidden(true);
    }
}

// --- Row changes ----------------------------------------------------------------------

void TaskViewController::apply(const kit::RowChanges& changes)
{
    // Before viewDidLoad there is no table, and the changes go unapplied.
    if (tableView_) {
        tableView_->apply(changes);
    }
}

void TaskViewController::applyOpening(const kit::RowChanges& changes)
{
    apply(changes);
    // Only openings that insert rows scroll.
    if (!tableView_ || changes.insertions.empty()) {
        return;
    }
    const auto table = tableView_;
    // The scroll to the last inserted row runs inside a kRevealSeconds animation, because
    // TaskTableView inserts rows with no animation of its own.
    kit::Animation::animate(
        kRevealSeconds, 0, kit::AnimationOptions::None,
        [table, last = changes.insertions.back()] {
            table->scrollToRowAtIndexPath(last, kit::TableViewScrollPosition::None, kit::Animated::No);
        },
        nullptr);
}

// --- The table -----------------------------------------------------------------------------

int TaskViewController::numberOfSectionsInTableView(kit::TableView& /*tableView*/)
{
    return sections_.loadSections();
}

int TaskViewController::tableViewNumberOfRowsInSection(kit::TableView& /*tableView*/, int section)
{
    return sections_.getDataCountWithIndex(sections_.getDataIndexWithSection(section));
}

double TaskViewController::tableViewHeightForHeaderInSection(kit::TableView& /*tableView*/, int section)
{
    return TaskHallCells::getHeaderHeightWithIndex(sections_.getDataIndexWithSection(section));
}

std::shared_ptr<kit::View> TaskViewController::tableViewViewForHeaderInSection(kit::TableView& /*tableView*/,
                                                                               int section)
{
    return TaskHallCells::headerForList(sections_.getDataIndexWithSection(section));
}

double TaskViewController::tableViewHeightForRowAtIndexPath(kit::TableView& /*tableView*/,
                                                           const kit::IndexPath& indexPath)
{
    // Featured and wall rows have fixed heights; task rows take their height from the row, and a
    // row the model lacks gets 0.
    switch (sections_.getDataIndexWithSection(indexPath.section())) {
    case kFeaturedList:
        return TaskHallCells::kFeaturedRowHeight;
    case kWallList:
        return TaskHallCells::kWallRowHeight;
    default:
        break;
    }
    const TaskHallRow* row = sections_.rowAt(indexPath);
    return row ? TaskHallCells::heightOfTaskRow(*row) : 0;
}

std::shared_ptr<kit::TableViewCell> TaskViewController::tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                                      const kit::IndexPath& indexPath)
{
    switch (sections_.getDataIndexWithSection(indexPath.section())) {
    case kFeaturedList:
        return cells_->featuredCell(tableView, sections_.featuredCard(indexPath.row()).get());
    case kWallList:
        return cells_->wallCell(tableView, sections_.temporaryJifenAry(), indexPath.row());
    default:
        break;
    }
    const TaskHallRow* row = sections_.rowAt(indexPath);
    // A row the model no longer has gets a blank cell rather than nothing.
    if (!row) {
        return kit::TableViewCell::create("");
    }
    // Row 0 is always First, even when followsHeadRow would also hold.
    const auto place = indexPath.row() == 0              ? TaskHallCells::RowPlace::First
                       : sections_.followsHeadRow(indexPath) ? TaskHallCells::RowPlace::UnderHeadRow
                                                            : TaskHallCells::RowPlace::Later;
    // A done step on screen is what lets the task's screenshot steps be handed over.
    if (row->kind() == TaskHallRow::Kind::Step &&
        row->stepDictionary()["State"].intValue() == TaskAppSubCell::kStateDone) {
        // The flag never falls here; only initWithObjects lowers it.
        sections_.setIsHadFinishTask(true);
    }
    return cells_->taskCell(tableView, *row, place, installFlow_->installButtonStyle());
}

// --- Taps ----------------------------------------------------------------------------------

void TaskViewController::tableViewDidSelectRowAtIndexPath(kit::TableView& /*tableView*/,
                                                          const kit::IndexPath& indexPath)
{
    const int list = sections_.getDataIndexWithSection(indexPath.section());
    // Featured cards react to any row tap. Wall rows do nothing here, since their tiles react
    // through showTipAction.
    if (list == kFeaturedList) {
        tapFeaturedCard(indexPath.row());
        return;
    }
    // While an opening waits for its rows, the rows under its head row are
    // not yet what the open task's state says; taps wait with it.
    if (TaskHallSections::isProgressList(list) && !sections_.isOpeningPending()) {
        tapTaskRow(indexPath);
    }
}

void TaskViewController::tapTaskRow(const kit::IndexPath& indexPath)
{
    const TaskHallRow* row = sections_.rowAt(indexPath);
    // A tap on a row the model no longer has is ignored.
    if (!row) {
        return;
    }
    switch (row->kind()) {
    case TaskHallRow::Kind::Install:
        // The install row acts only through its button, not through a row tap.
        return;
    case TaskHallRow::Kind::Step: {
        const kit::Value step = row->stepDictionary();
        // A step with text under "Info1" acts only in the to-do state, and then with or without a
        // done step seen. A step without that text closes the open task, as a description row
        // does.
        if (!IsEmply::isEmply(step["Info1"])) {
            if (step["State"].intValue() == TaskAppSubCell::kStateToDo) {
                installFlow_->handOverScreenshotStep(indexPath, step,
                                                     sections_.isHadFinishTask()
                                                         ? AppTaskInstallFlow::DoneStep::Known
                                                         : AppTaskInstallFlow::DoneStep::Unknown);
            }
            return;
        }
        apply(sections_.closeOpenTask());
        return;
    }
    case TaskHallRow::Kind::Description:
        apply(sections_.closeOpenTask());
        return;
    case TaskHallRow::Kind::Group:
        tapHeadRow(indexPath);
        return;
    }
}

void TaskViewController::tapHeadRow(const kit::IndexPath& indexPath)
{
    // The install flow gets the tapped group before the opening's changes are applied.
    installFlow_->setInstallGroup(sections_.rowAt(indexPath)->gameGroup());
    applyOpening(sections_.tapHeadRow(indexPath));
    // An opening may leave its rows pending; they are inserted after kFirstOpeningDelaySeconds.
    if (sections_.isOpeningPending()) {
        openPendingTaskLater();
    }
}

void TaskViewController::openPendingTaskLater()
{
    const auto me = self();
    // The current generation travels with the delayed call, so sections_ can tell which opening
    // the insertion belongs to.
    const int generation = sections_.openingGeneration();
    kit::RunLoop::main().perform(
        [me, generation] { me->applyOpening(me->sections_.insertPendingOpening(generation)); },
        TaskHallSections::kFirstOpeningDelaySeconds);
}

void TaskViewController::tapFeaturedCard(int row)
{
    const auto card = sections_.featuredCard(row);
    // A row with no card behind it opens nothing.
    if (!card) {
        return;
    }
    CoveringNavigation::push(*this, GarnishedDetailController::initWithGuise(card));
}

// --- The install row and what it starts ---------------------------------------------------

void TaskViewController::jumpToAppStoreAction(kit::Control& /*sender*/)
{
    // The feed's app-open state goes with the tap, so the install flow acts on what the last load
    // reported.
    installFlow_->jumpToAppStoreAction(feed_->appOpenState());
}

void TaskViewController::installFlowNeedsTableReload()
{
    if (tableView_) {
        // A whole reload, not row changes, since the install flow reports no rows.
        tableView_->reloadData();
    }
}

void TaskViewController::installFlowSignedIn()
{
    // An accepted sign-in reloads the hall from page 1, as a login does.
    initWithObjects();
}

void TaskViewController::installFlowStepReviewed(const kit::IndexPath& indexPath, const kit::Value& before,
                                                 const kit::Value& reviewed)
{
    // Both the old and the reviewed step go to the model, which returns the row changes to make.
    apply(sections_.replaceStep(indexPath, before, reviewed));
}

// --- Offer walls and the banner ----------------------------------------------------------------

void TaskViewController::showTipAction(kit::Control& sender)
{
    // The tag indexes temporaryJifenAry, the same list wallCell built the tiles from, so the name
    // read belongs to the tapped tile.
    offerWallLauncher_->showTipAction(sections_.temporaryJifenAry()[sender.tag()]["name"].stringValue());
}

void TaskViewController::onClickedTMAlerViewButton()
{
    offerWallLauncher_->onClickedTMAlerViewButton();
}

void TaskViewController::showJFQ(const std::string& name)
{
    offerWallLauncher_->showJFQ(name);
}

void TaskViewController::requestToSumJFQClick(const kit::Value& dic)
{
    // Static, so a report can go out even before viewDidLoad has made the launcher.
    OfferWallLauncher::requestToSumJFQClick(dic);
}

void TaskViewController::showYouMiAd()
{
    // The banner is placed with the height computed in viewDidLoad, not with the table's current
    // frame.
    hallBanner_->showYouMiAd(tableView_, tableHeightAtSetUp_);
}
