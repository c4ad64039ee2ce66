/*
 * Drives the activity detail screen: the table reads its rows from the TakePartDetailRows held by
 * a PagedFeed, and the feed's callbacks send requests for the stored activity id, apply row
 * changes and hide the loading footer. Pages come in through requestToGetTakePartDetail, either
 * when the view loads or earlier for a pushed screen, and later when scrolling rests at the end of
 * the table. A comment the composer returns arrives in reloadView, which scrolls if needed, then
 * adds the comment to the rows and applies the change to the table.
 */
#include "ActivityCentre/TakePartDetailViewController.h"

#include "ActivityCentre/CommentCell2.h"
#include "ActivityCentre/TakePartDetailCell.h"
#include "Community/Comment.h"
#include "Community/CommentTipCell.h"
#include "Community/CommentViewController.h"
#include "Community/ComposerMode.h"
#include "Graphics/Image.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/Animation.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"

namespace {

// Before system 7 the status bar is not laid over the screen.
constexpr double kOlderSystemShortening = 20;

// Loads the image at the main screen's scale.
std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

kit::IndexPath rowPath(int row)
{
    return kit::IndexPath::indexPathForRowInSection(row, 0);
}

}

// The feed is made after make_shared because pagesOwner calls self(), which needs the object to be
// owned by a shared_ptr already.
std::shared_ptr<TakePartDetailViewController> TakePartDetailViewController::create()
{
    auto screen = std::make_shared<TakePartDetailViewController>();
    screen->pages_ = Pages::create(screen->requests_, screen->pagesOwner());
    return screen;
}

std::shared_ptr<TakePartDetailViewController> TakePartDetailViewController::initWithTakePartId(std::string takePartId)
{
    auto screen = create();
    // The id is kept as a Value wrapping the text; every page request and the composer's topic
    // read it from here.
    screen->takePartId_ = kit::Value(std::move(takePartId));
    return screen;
}

std::shared_ptr<TakePartDetailViewController> TakePartDetailViewController::self()
{
    // The screen must be owned by a shared_ptr, as create makes it, or shared_from_this cannot
    // supply a pointer.
    return std::static_pointer_cast<TakePartDetailViewController>(shared_from_this());
}

void TakePartDetailViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    headBar_ = HeadToolBar::create(kTitle, kBackTitle, namedImage("back.png"), namedImage("back_sel.png"), kit::Value(),
                                   kOrange);
    // If the head bar has no left button, no back action is wired.
    if (const auto& back = headBar_->leftBtn()) {
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn:", &TakePartDetailViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);

    // The table starts at the head bar's bottom edge.
    const double top = headBar_->frame().maxY();
    // On older systems the table is kOlderSystemShortening points shorter, so its bottom stays on
    // screen.
    const double shortening = ScreenMetrics::isModernSystem() ? 0 : kOlderSystemShortening;
    initWithTableFrame({0, top, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight() - top - shortening});
    // The footer stays hidden until resting at the end of the table asks for another page.
    footer_ = TablePullToLoadingView::create({0, 0, ScreenMetrics::screenWidth(), TablePullToLoadingView::kDefaultHeight});
    footer_->setHidden(true);
    tableView_->setTableFooterView(footer_);

    // The loading animation runs only while page 1 has not been applied.
    if (!shownRows().hasDetail())
        pages_->showLoading();
    // A pushed screen is expected to have requested page 1 itself; any other screen requests it
    // here.
    if (!isPush_)
        requestToGetTakePartDetail(takePartId_);
    // A reply that came before the view was loaded already shows.
    tableView_->setHidden(!shownRows().hasDetail());
    view()->addSubview(tableView_);
}

void TakePartDetailViewController::initWithTableFrame(const kit::Rect& frame)
{
    tableView_ = kit::TableView::create(frame);
    tableView_->setDataSource(self());
    tableView_->setDelegate(self());
    tableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
}

void TakePartDetailViewController::viewWillDisappear(bool)
{
    // This runs on every disappearance, also when another screen covers this one, unlike end()
    // below.
    requests_->letGoLoading();
}

void TakePartDetailViewController::willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent)
{
    // A null parent means the screen is being removed; ending its requests makes later replies
    // change nothing.
    if (!parent)
        requests_->end();
}

void TakePartDetailViewController::onClickBackBtn(kit::Control& sender)
{
    // Only the button tagged kBackButtonTag pops the screen.
    if (sender.tag() != kBackButtonTag)
        return;
    if (const auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// --- Pages ---------------------------------------------------------------------

void TakePartDetailViewController::requestToGetTakePartDetail(const kit::Value& activityId)
{
    // The request callback in pagesOwner reads this stored id for every page, including one asked
    // for again.
    takePartId_ = activityId;
    // The ticket asks for the page the rows expect next, so the first call asks for page 1.
    pages_->send(shownRows().requestPage());
}

TakePartDetailViewController::Pages::Owner TakePartDetailViewController::pagesOwner()
{
    // The callbacks are kept by pages_, which the screen owns, so they hold the screen weakly;
    // once it is gone they do nothing, and a request is built with an empty id.
    const std::weak_ptr<TakePartDetailViewController> weak = self();
    return {
        .request =
            [weak](const TakePartDetailRows::Ticket& ticket) {
                const auto screen = weak.lock();
                return ActivityUI::getActDetail(screen ? screen->takePartId_ : kit::Value(), ticket.page);
            },
        .read = &ActivityUI::readGetActDetail,
        .changedRows =
            [weak](const kit::RowChanges& changes) {
                if (const auto screen = weak.lock())
                    screen->showChangedRows(changes);
            },
        .ended =
            [weak](Pages::Ending) {
                if (const auto screen = weak.lock())
                    screen->stopLoading();
            },
        .askAgain =
            [weak] {
                if (const auto screen = weak.lock())
                    screen->requestToGetTakePartDetail(screen->takePartId_);
            },
    };
}

void TakePartDetailViewController::showChangedRows(const kit::RowChanges& changes)
{
    // Changes can come before viewDidLoad has made the table (a pushed screen asks early); they
    // are skipped here, and viewDidLoad then shows the table because page 1 is already in.
    if (!tableView_)
        return;
    // The first applied page reveals the table that viewDidLoad hid.
    tableView_->setHidden(false);
    tableView_->apply(changes, kit::TableViewRowAnimation::Fade);
}

void TakePartDetailViewController::stopLoading()
{
    // The footer does not exist yet if a request ends before the view loads.
    if (footer_)
        footer_->setHidden(true);
}

void TakePartDetailViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    // This ignores other scroll views, a bounce above the top, the case where no page is left, and
    // a footer that is already showing because a page request is under way.
    if (&scrollView != tableView_.get() || scrollView.contentOffset().y < 0 || !shownRows().hasNextPage() ||
        !footer_->isHidden())
        return;
    // The footer showing also blocks another request until stopLoading hides it.
    if (isAtEnd()) {
        footer_->setHidden(false);
        requestToGetTakePartDetail(takePartId_);
    } else {
        footer_->setHidden(true);
    }
}

bool TakePartDetailViewController::isAtEnd() const
{
    const double visibleBottom =
        tableView_->contentOffset().y + tableView_->bounds().height() - tableView_->contentInset().bottom;
    // There is a 1-point tolerance: with offset 900, height 600 and no inset, the visible bottom
    // is 1500, which counts as the end when the content height is 1500 (1500 > 1499).
    return visibleBottom > tableView_->contentSize().height - 1;
}

// --- Rows ----------------------------------------------------------------------

int TakePartDetailViewController::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    // No rows exist before page 1, so the hidden table stays empty.
    return shownRows().hasDetail() ? shownRows().rowCount() : 0;
}

std::shared_ptr<kit::TableViewCell> TakePartDetailViewController::tableViewCellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    if (indexPath.row() == TakePartDetailRows::kDetailRow) {
        auto cell = std::dynamic_pointer_cast<TakePartDetailCell>(
            tableView.dequeueReusableCellWithIdentifier(TakePartDetailCell::kReuseIdentifier));
        // The button's target is added only when a new cell is made; a reused cell already has it,
        // so taps never trigger it twice.
        if (!cell) {
            cell = TakePartDetailCell::create();
            cell->takePartBtn()->addTarget(self(), "onClickedJoinPL:", &TakePartDetailViewController::onClickedJoinPL,
                                           kit::ControlEvents::TouchUpInside);
        }
        // Before page 1, the row shows a default-constructed TakePartDetail.
        cell->showTakePartDetail(shownRows().detail().value_or(TakePartDetail()));
        return cell;
    }
    // commentAtRow returns null for a row past the comments, which leaves only the tip row.
    if (const Comment* comment = shownRows().commentAtRow(indexPath.row())) {
        auto cell = std::dynamic_pointer_cast<CommentCell2>(
            tableView.dequeueReusableCellWithIdentifier(CommentCell2::kReuseIdentifier));
        if (!cell)
            cell = CommentCell2::create();
        cell->showComment(*comment);
        return cell;
    }
    // The tip cell's text is fixed when it is created, so a reused cell is returned unchanged.
    if (auto cell = tableView.dequeueReusableCellWithIdentifier(CommentTipCell::kReuseIdentifier))
        return cell;
    return CommentTipCell::create(CommentTipCell::kReuseIdentifier, CommentTipCell::kRowHeight,
                                  CommentTipCell::kNoCommentText);
}

double TakePartDetailViewController::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    if (indexPath.row() == TakePartDetailRows::kDetailRow)
        return TakePartDetailCell::rowHeight(shownRows().detail().value_or(TakePartDetail()));
    if (const Comment* comment = shownRows().commentAtRow(indexPath.row())) {
        // A single cell, never shown, is filled with each comment in turn to measure its height;
        // it is made on first use.
        if (!sizingCell_)
            sizingCell_ = CommentCell2::create();
        sizingCell_->showComment(*comment);
        return sizingCell_->getCommentCellHeight();
    }
    return CommentTipCell::kRowHeight;
}

// --- Writing a comment ------------------------------------------------------------

void TakePartDetailViewController::onClickedJoinPL()
{
    // Setting this screen as delegate routes the sent comment back to reloadView.
    auto composer = CommentViewController::create();
    composer->setDelegate(self());
    // The topic id is the text of the stored activity id.
    composer->setTopicId(takePartId_.description());
    composer->setCommentType(static_cast<int>(ComposerKind::Comment));
    // The composer is presented from the navigation controller when there is one, and from this
    // screen otherwise.
    if (const auto navigation = navigationController())
        navigation->presentViewController(composer, true);
    else
        presentViewController(composer, true);
}

void TakePartDetailViewController::reloadView(const kit::Value& item)
{
    // The count is taken before the insert: with 2 or more comments, row 1 is scrolled to the
    // middle first and the comment is inserted afterwards; with none, insertNewComment scrolls
    // after the tip row turns into the comment.
    const bool scrollFirst = shownRows().comments().size() >= 2;
    // The strong capture keeps the screen alive until the completion block inserts the comment.
    const auto screen = self();
    kit::Animation::animate(
        kNewCommentSeconds, 0, kit::AnimationOptions::None,
        [screen, scrollFirst] {
            if (scrollFirst && screen->tableView_)
                screen->tableView_->scrollToRowAtIndexPath(rowPath(TakePartDetailRows::kFirstCommentRow),
                                                           kit::TableViewScrollPosition::Middle, kit::Animated::No);
        },
        [screen, item](bool) { screen->insertNewComment(item); });
}

void TakePartDetailViewController::insertNewComment(const kit::Value& item)
{
    // The rows are updated even when there is no table yet.
    const auto changes = shownRows().addComment(Comment::initCommentWithDic(item));
    if (!tableView_)
        return;
    // A reload (tip row replaced) uses automatic animation; an insertion at row 1 slides in from
    // the top.
    tableView_->apply(changes, changes.insertions.empty() ? kit::TableViewRowAnimation::Automatic
                                                          : kit::TableViewRowAnimation::Top);
    // This is true only when the new comment is the first one.
    if (shownRows().comments().size() <= 1)
        scrollFirstCommentToMiddle();
}

void TakePartDetailViewController::scrollFirstCommentToMiddle()
{
    // tableView_ must be non-null; the only caller checks it first.
    tableView_->scrollToRowAtIndexPath(rowPath(TakePartDetailRows::kFirstCommentRow),
                                       kit::TableViewScrollPosition::Middle, kit::Animated::No);
}
