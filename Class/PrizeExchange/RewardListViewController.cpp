/*
 * Drives the exchange-records screen. viewDidLoad builds the head bar and the list. buildList
 * opens a fresh ScreenRequests scope, places the table inside an MScrollVIew and queues the first
 * page request on the main run loop. viewDidDisappear ends that scope and drops every view of the
 * list, and viewWillAppear then builds it again. Page requests go through feed_, whose Owner sends
 * each reply's results to showChangedRows (rows and placeholder), pageRequestEnded (footer and
 * loading claim) and askAgainAfterAlert. The scroll callbacks decide when a further page is asked
 * for, and the data-source methods read rows and heights from the RewardRecordList that feed_
 * holds.
 */
#include "PrizeExchange/RewardListViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Image.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/MScrollVIew.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/TablePullToLoadingView.h"
#include "Presentation/ViewTip.h"
#include "PrizeExchange/RewardListCell.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/ScreenEdgePanGestureRecognizer.h"

#include <utility>

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
constexpr const char* kCellIdentifier = "RewardListCell";
constexpr const char* kEmptyImage = "a3.png";

// Loads the named image at the main screen's scale, so each asset matches the display density.
std::shared_ptr<const kit::Image> image(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<RewardListViewController> RewardListViewController::create()
{
    auto screen = std::make_shared<RewardListViewController>();
    // feed_ can only be made once the screen lives in a shared_ptr, because pagesOwner calls
    // self(), which needs shared_from_this; a screen built without create() has a null feed_, and
    // records() cannot be used.
    screen->feed_ = Pages::create(screen->requests_, screen->pagesOwner());
    return screen;
}

std::shared_ptr<RewardListViewController> RewardListViewController::self()
{
    return std::static_pointer_cast<RewardListViewController>(shared_from_this());
}

void RewardListViewController::initWithObjects()
{
    // Restarts the paging so the next request asks for page 1 while the shown rows stay; isFrist_
    // lets that next request claim the loading animation.
    records().restart();
    isFrist_ = true;
}

void RewardListViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    headBar_ = HeadToolBar::create(kTitle, "返回", image("back.png"), image("back_sel.png"), kit::Value(),
                                   kTopBarColor);
    if (const auto& back = headBar_->leftBtn()) {
        back->addTarget(self(), "onClickBackBtn", &RewardListViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
    observeMoneyMoved();
    buildList();
}

void RewardListViewController::observeMoneyMoved()
{
    std::weak_ptr<RewardListViewController> weak = self();
    // The observer keeps only a weak pointer, so a notification that arrives after the screen is
    // gone does nothing.
    kit::NotificationCenter::defaultCenter().addObserver(
        weak, MoneyMoved::kNotification, [weak](const kit::Notification& notification) {
            if (const auto strong = weak.lock())
                strong->moneyMoved(MoneyMoved::changeOf(notification));
        });
}

void RewardListViewController::moneyMoved(const MoneyMoved::Change& change)
{
    // A list not built, or whose first page is still to come, shows the
    // orders as they are when that page is read.
    if (!change.ordersChanged || !tableView0_ || !records().hasTakenPage())
        return;
    // A refresh reads page 1 again and merges it into the shown rows without claiming the loading
    // animation.
    feed_->send(records().requestRefresh());
}

void RewardListViewController::buildList()
{
    // Paging is reset and the records emptied before requests_ opens, so this build starts from
    // page 1 in a fresh scope; the row changes clear() returns are dropped because the table is
    // only created below.
    initWithObjects();
    records().clear();
    requests_->open();
    const double top = headBar_->frame().maxY();
    const double width = ScreenMetrics::screenWidth();
    const double height = ScreenMetrics::screenHeight() - top;
    ms_ = MScrollVIew::create({0, top, width, height}, kContainerPages, nullptr);
    // With bounces off and a content size equal to the frame, the container does not scroll; only
    // the table inside it does.
    ms_->setBounces(false);
    ms_->setContentSize({width, height});

    // The table is kTableShortening points shorter than its container: with 500 points of room, it
    // is 480 high.
    tableView0_ = kit::TableView::create({0, 0, width, height - kTableShortening});
    tableView0_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    tableView0_->setBackgroundColor(kit::Color::clear());
    tableView0_->setDelaysContentTouches(false);
    tableView0_->setDataSource(self());
    tableView0_->setDelegate(self());
    footer_ = TablePullToLoadingView::create();
    // The footer stays hidden until askNextPage shows it for a further page.
    footer_->setHidden(true);
    tableView0_->setTableFooterView(footer_);
    ms_->addSubview(tableView0_);
    view()->addSubview(ms_);
    // The first request waits for the next run-loop turn and runs only inside requests_->guard and
    // while the table still exists, so a screen that disappears at once sends nothing.
    scheduleFirstRequest();
}

void RewardListViewController::scheduleFirstRequest()
{
    std::weak_ptr<RewardListViewController> weak = self();
    kit::RunLoop::main().perform(requests_->guard([weak] {
        if (const auto strong = weak.lock(); strong && strong->tableView0_) {
            strong->requestToGetRewardList();
        }
    }));
}

void RewardListViewController::viewWillAppear(bool /*animated*/)
{
    // The list was dropped when the screen went: it is built again.
    if (!ms_ && headBar_) {
        // headBar_ shows that viewDidLoad already ran; on the first appearance ms_ already exists,
        // so the list is not built twice.
        buildList();
    }
}

void RewardListViewController::viewDidAppear(bool /*animated*/)
{
    // The swipe-back delegate is set only on systems ScreenMetrics counts as modern and only
    // inside a navigation controller; the swipe delays touches only when isRootPush_ is set.
    if (!ScreenMetrics::isModernSystem())
        return;
    const auto navigation = navigationController();
    if (!navigation)
        return;
    const auto& swipe = navigation->interactivePopGestureRecognizer();
    swipe->setDelegate(std::weak_ptr<kit::GestureRecognizerDelegate>(self()));
    if (isRootPush_)
        swipe->setDelaysTouchesBegan(true);
}

void RewardListViewController::viewDidDisappear(bool /*animated*/)
{
    // requests_ is ended first so a reply still in flight for this list changes nothing; then the
    // records and every view of the list are dropped, and the null ms_ is what viewWillAppear
    // checks before it rebuilds.
    requests_->end();
    records().clear();
    dragged_ = false;
    if (ms_) {
        ms_->removeFromSuperview();
    }
    tableView0_.reset();
    footer_.reset();
    tipView_.reset();
    ms_.reset();
}

// --- Pages -----------------------------------------------------------------------------------

RewardListViewController::Pages::Owner RewardListViewController::pagesOwner()
{
    // The callbacks get only a weak pointer through Pages::calling, so feed_, which the screen
    // owns, keeps no strong reference back to the screen; a transport error waits for the
    // time-out, and giving up shows the network alert tagged kNetAlertTag.
    const std::weak_ptr<RewardListViewController> weak = self();
    return {
        .request = [](const RewardRecordList::Ticket& ticket) { return AwardUI::getAwardRecord(ticket.page); },
        .read = &RewardListViewController::readPage,
        .changedRows = Pages::calling(weak, &RewardListViewController::showChangedRows),
        .ended = Pages::calling(weak, &RewardListViewController::pageRequestEnded),
        .askAgain = Pages::calling(weak, &RewardListViewController::askAgainAfterAlert),
        .onTransportError = Pages::OnTransportError::AwaitTimeOut,
        .onGiveUp = Pages::OnGiveUp::ShowAlert,
        .alertTag = kNetAlertTag,
    };
}

// A reply without a body is no page: the list stays as it was.
std::optional<AwardUI::RecordPage> RewardListViewController::readPage(const ServiceReply& reply)
{
    auto page = AwardUI::readGetAwardRecord(reply);
    if (!page || !page->hasBody)
        return std::nullopt;
    return page;
}

void RewardListViewController::requestToGetRewardList()
{
    // Only the first request after initWithObjects claims the loading animation, and listLoading_
    // holds it until stopLoading lets it go; later pages show the footer instead.
    if (isFrist_) {
        listLoading_ = requests_->claimLoading();
        isFrist_ = false;
    }
    feed_->send(records().requestPage());
}

void RewardListViewController::showChangedRows(const kit::RowChanges& changes)
{
    if (!tableView0_)
        return;
    tableView0_->apply(changes);
    // The placeholder shows only for a user who never exchanged and has an empty list; it is
    // hidden once rows exist, and left as it is for any other empty list.
    if (records().showsPlaceholder())
        showTipView();
    else if (!records().isEmpty())
        hideTipView();
}

void RewardListViewController::pageRequestEnded(Pages::Ending /*ending*/)
{
    // The footer and the loading animation stay while another request, such as a refresh, is still
    // under way.
    if (!records().isRequesting())
        stopLoading();
}

void RewardListViewController::stopLoading()
{
    if (footer_)
        footer_->setHidden(true);
    listLoading_.letGo();
}

void RewardListViewController::askAgainAfterAlert()
{
    // If the list was dropped after the alert showed, nothing is asked for.
    if (tableView0_)
        requestToGetRewardList();
}

void RewardListViewController::showTipView()
{
    if (tipView_)
        return;
    tipView_ = ViewTip::create({0, 0, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight()});
    tipView_->setViewTipByImage(image(kEmptyImage));
    tipView_->setViewTipByStringOne(kEmptyText);
    tableView0_->addSubview(tipView_);
}

void RewardListViewController::hideTipView()
{
    if (!tipView_)
        return;
    tipView_->removeFromSuperview();
    tipView_.reset();
}

void RewardListViewController::scrollViewWillBeginDragging(kit::ScrollView& scrollView)
{
    if (&scrollView == tableView0_.get())
        dragged_ = true;
}

void RewardListViewController::scrollViewDidEndDraggingWillDecelerate(kit::ScrollView& scrollView,
                                                                      bool willDecelerate)
{
    if (&scrollView != tableView0_.get())
        return;
    // When willDecelerate is false the list is already at rest, so dragged_ clears here; otherwise
    // scrollViewDidEndDecelerating clears it and skips its own rule.
    if (!willDecelerate)
        dragged_ = false;
    const kit::Point offset = scrollView.contentOffset();
    // A pull above the top (negative offset) asks for nothing.
    if (offset.y < 0)
        return;
    // Content 1000 points high, offset 700, bounds 360, inset 0: the shown bottom is 1060, 60 past
    // the end, more than kOverPullPoints (40), so the next page is asked for; at offset 680 the
    // overshoot is only 40 and nothing is asked.
    if (records().hasNextPage() && shownBottom(scrollView) - scrollView.contentSize().height > kOverPullPoints) {
        askNextPage();
        return;
    }
    // A drag that did not pull far enough, or a list with no next page, hides the footer.
    footer_->setHidden(true);
}

void RewardListViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    // std::exchange clears dragged_ and returns its old value, so a rest that ends a drag is
    // skipped (the drag's rule already decided) while the flag is still reset.
    if (&scrollView != tableView0_.get() || std::exchange(dragged_, false) || scrollView.contentOffset().y < 0)
        return;
    // Content 1000 points high: a shown bottom of 999.5 counts as at the end (above 999), but 999
    // does not.
    const bool atTheEnd = shownBottom(scrollView) > scrollView.contentSize().height - kBottomSlackPoints;
    if (atTheEnd && records().hasNextPage() && !records().isRequesting())
        askNextPage();
}

double RewardListViewController::shownBottom(const kit::ScrollView& scrollView)
{
    // Offset 640, bounds height 400 and bottom inset 40 give 1000.
    return scrollView.contentOffset().y + scrollView.bounds().size.height - scrollView.contentInset().bottom;
}

void RewardListViewController::askNextPage()
{
    // The footer shows while the further page loads; pageRequestEnded hides it.
    footer_->setHidden(false);
    requestToGetRewardList();
}

// --- Rows ---------------------------------------------------------------------------------------

int RewardListViewController::tableViewNumberOfRowsInSection(kit::TableView& /*tableView*/, int /*section*/)
{
    return records().size();
}

double RewardListViewController::tableViewHeightForRowAtIndexPath(kit::TableView& /*tableView*/,
                                                                  const kit::IndexPath& indexPath)
{
    const auto order = records().orderAtRow(indexPath.row());
    // The height depends only on the order's kind; a row with no order gets kRowHeight.
    return order ? RewardListCell::heightFor(*order) : RewardListCell::kRowHeight;
}

std::shared_ptr<kit::TableViewCell> RewardListViewController::tableViewCellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RewardListCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = RewardListCell::create(kCellIdentifier);
    // A cell is filled only when the row has an order; otherwise it is returned as it was dequeued
    // or created.
    if (const auto order = records().orderAtRow(indexPath.row())) {
        cell->setGoods(order);
        cell->initCellContent();
    }
    return cell;
}

// --- Leaving ----------------------------------------------------------------------------------------

void RewardListViewController::onClickBackBtn()
{
    if (const auto navigation = navigationController()) {
        // Back pops to the navigation root, not one level up.
        navigation->popToRootViewControllerAnimated(true);
    }
}

bool RewardListViewController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    kit::GestureRecognizer& recognizer, kit::GestureRecognizer& other)
{
    const auto navigation = navigationController();
    // This holds only for the navigation's own edge-swipe recognizer.
    const bool isSwipeBack = navigation && &recognizer == navigation->interactivePopGestureRecognizer().get() &&
                             dynamic_cast<kit::ScreenEdgePanGestureRecognizer*>(&recognizer) != nullptr;
    const bool otherIsTable = dynamic_cast<kit::TableView*>(other.view().get()) != nullptr;
    // When that swipe runs alongside a gesture outside a table on a screen pushed after a paid
    // order, the screen pops to the root itself; the answer is always true, so both gestures run
    // together.
    if (isSwipeBack && !otherIsTable && isRootPush_) {
        navigation->popToRootViewControllerAnimated(true);
    }
    return true;
}
