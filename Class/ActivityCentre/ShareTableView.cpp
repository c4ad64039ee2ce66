/*
 * Implements the share list: rows are read through list(), and each cell or height rebuilds a
 * SharkContent from its row's dictionary. Scroll stops and praise taps go out through paging_, and
 * share taps through share_. The feed's callbacks drive the footer, the request flag and the
 * animated row changes.
 */
#include "ActivityCentre/ShareTableView.h"

#include "ActivityCentre/SharkContent.h"
#include "UI/Button.h"
#include "UI/IndexPath.h"

#include <string>

std::shared_ptr<ShareTableView> ShareTableView::create(const kit::Rect& frame)
{
    auto list = std::make_shared<ShareTableView>(Token{}, frame);
    // build() must run after make_shared: self() uses shared_from_this, which has no owner inside
    // the constructor.
    list->build();
    return list;
}

ShareTableView::ShareTableView(Token token, const kit::Rect& frame) : ReloadableListView(token, frame) {}

std::shared_ptr<ShareTableView> ShareTableView::self()
{
    return std::static_pointer_cast<ShareTableView>(shared_from_this());
}

void ShareTableView::build()
{
    setDataSource(self());
    setDelegate(self());
    setDelaysContentTouches(false);
    setSeparatorColor(kit::Color::clear());
    // The footer starts hidden and shows only while a next page has been asked for.
    footer_ = TablePullToLoadingView::create();
    footer_->setHidden(true);
    setTableFooterView(footer_);
}

const ShareList& ShareTableView::list() const
{
    // Returned once the weak list has gone, so callers see zero rows instead of a null.
    static const ShareList kNothing;
    const auto list = list_.lock();
    return list ? *list : kNothing;
}

// --- Paging -------------------------------------------------------------

void ShareTableView::shareFeedStartedRequest()
{
    setIsRequesting(true);
}

void ShareTableView::shareFeedChangedRows(const kit::RowChanges& changes)
{
    apply(changes, kit::TableViewRowAnimation::Fade);
}

void ShareTableView::shareFeedEndedRequest()
{
    footer_->setHidden(true);
    setIsRequesting(false);
}

void ShareTableView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    const double offset = scrollView.contentOffset().y;
    // A negative offset means the view is pulled past its top; nothing is asked.
    if (offset < 0)
        return;
    // With no further page, or with the footer already showing because a page was asked, the
    // footer is hidden and nothing more is asked, so resting again during a load asks only once.
    if (!list().hasNextPage() || !footer_->isHidden()) {
        footer_->setHidden(true);
        return;
    }
    // Offset 600, bounds 500 high, bottom inset 50 gives 1050; with content 1050 high, 1050 > 1049
    // asks for the next page, the 1 allowing a point of rounding.
    const double visibleBottom = offset + scrollView.bounds().height() - scrollView.contentInset().bottom;
    if (visibleBottom > scrollView.contentSize().height - 1) {
        footer_->setHidden(false);
        paging_.askNextPage();
    } else {
        footer_->setHidden(true);
    }
}

// --- Rows ---------------------------------------------------------------

int ShareTableView::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return list().rowCount();
}

std::shared_ptr<ShareCell> ShareTableView::reusableCell(kit::TableView& tableView)
{
    // Only a new cell gets button targets; a reused cell already has them, so it is not wired
    // twice.
    if (auto cell = std::dynamic_pointer_cast<ShareCell>(
            tableView.dequeueReusableCellWithIdentifier(ShareCell::kReuseIdentifier)))
        return cell;
    auto cell = ShareCell::initWithStyle();
    cell->praiseBtn()->addTarget(self(), "onClickedPraise:", &ShareTableView::onClickedPraise,
                                 kit::ControlEvents::TouchUpInside);
    cell->shareBtn()->addTarget(self(), "onClickedShare:", &ShareTableView::onClickedShare,
                                kit::ControlEvents::TouchUpInside);
    return cell;
}

std::shared_ptr<kit::TableViewCell> ShareTableView::tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                                   const kit::IndexPath& indexPath)
{
    auto cell = reusableCell(tableView);
    // The cell's tag holds its row; the button handlers read the row from the tapped control's
    // tag.
    cell->setTag(indexPath.row());
    cell->setShareContent(SharkContent::initWithShareDictionary(list().entryAtRow(indexPath.row())));
    cell->showShareCellContent();
    return cell;
}

double ShareTableView::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return ShareCell::heightFor(SharkContent::initWithShareDictionary(list().entryAtRow(indexPath.row())));
}

std::shared_ptr<ShareCell> ShareTableView::visibleCell(int row)
{
    return std::dynamic_pointer_cast<ShareCell>(
        cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(row, 0)));
}

// --- Buttons ------------------------------------------------------------

void ShareTableView::onClickedShare(kit::Control& sender)
{
    share_(sender.tag());
}

void ShareTableView::onClickedPraise(kit::Control& sender)
{
    // Reports only when the sender is a Button, passing whether it shows praised now; the feed
    // decides what follows.
    const auto button = std::dynamic_pointer_cast<kit::Button>(sender.shared_from_this());
    if (button)
        paging_.praise(sender.tag(), ShareCell::showsPraised(*button));
}

void ShareTableView::showPraised(int row)
{
    const auto cell = visibleCell(row);
    // A row off screen or no longer in the list has nothing to update.
    if (!cell || !list().hasRow(row))
        return;
    ShareCell::showPraised(*cell->praiseBtn());
    // The title shows "PraiseNum" from the list's dictionary, i.e. the count the feed holds.
    cell->praiseBtn()->setTitle(list().entryAtRow(row)["PraiseNum"].stringValue(), kit::ControlState::Normal);
}
