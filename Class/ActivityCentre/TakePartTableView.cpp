/*
 * Draws a TakePartList that it holds weakly as a one-section table, and reports the user's actions
 * outward. The feed calls the TakePartFeedDelegate methods to set the request flag and push row
 * changes. The data source methods read shownRows() each time the table asks. Resting at the end,
 * or choosing a row, goes to closures the screen sets. Use create(): build() registers the view as
 * its own data source and delegate through shared_from_this, which cannot work inside the
 * constructor.
 */
#include "ActivityCentre/TakePartTableView.h"

#include "ActivityCentre/TakePartCell.h"
#include "UI/IndexPath.h"

#include <string>

std::shared_ptr<TakePartTableView> TakePartTableView::create(const kit::Rect& frame)
{
    // build() runs only after make_shared has returned, because shared_from_this needs an owning
    // shared_ptr to exist first.
    auto list = std::make_shared<TakePartTableView>(Token{}, frame);
    list->build();
    return list;
}

TakePartTableView::TakePartTableView(Token token, const kit::Rect& frame) : ReloadableListView(token, frame) {}

std::shared_ptr<TakePartTableView> TakePartTableView::self()
{
    return std::static_pointer_cast<TakePartTableView>(shared_from_this());
}

void TakePartTableView::build()
{
    setDataSource(self());
    setDelegate(self());
    setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    footer_ = TablePullToLoadingView::create();
    footer_->setHidden(true);
    setTableFooterView(footer_);
}

const TakePartList& TakePartTableView::list() const
{
    // Once the owner has let the list go, this function-local empty list stands in. The data
    // source methods then report zero rows rather than touching a freed list.
    static const TakePartList kNothing;
    const auto list = list_.lock();
    return list ? *list : kNothing;
}

void TakePartTableView::takePartFeedStartedRequest()
{
    setIsRequesting(true);
}

void TakePartTableView::takePartFeedChangedRows(const kit::RowChanges& changes)
{
    apply(changes, kit::TableViewRowAnimation::Fade);
}

void TakePartTableView::takePartFeedEndedRequest()
{
    setIsRequesting(false);
    footer_->setHidden(true);
}

// --- Rows ----------------------------------------------------------------------

int TakePartTableView::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(list().shownRows().size());
}

std::shared_ptr<kit::TableViewCell> TakePartTableView::tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                                     const kit::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<TakePartCell>(
        tableView.dequeueReusableCellWithIdentifier(TakePartCell::kReuseIdentifier));
    if (!cell)
        cell = TakePartCell::create();
    // at() rather than []: a row index beyond shownRows() throws instead of reading past the end.
    const TakePart& activity = list().shownRows().at(std::size_t(indexPath.row()));
    cell->setTakePartCellContent(activity.takePart_title(), activity.takePart_image(),
                                 std::to_string(activity.takePart_commentCount()));
    return cell;
}

double TakePartTableView::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

void TakePartTableView::tableViewDidSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, kit::Animated::Yes);
    choseRow_(indexPath.row());
}

// --- Paging --------------------------------------------------------------------

void TakePartTableView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    // Only this table's own scrolling counts. A rest above the top (negative offset) is ignored,
    // and so is a rest while the footer shows: the footer is visible only while an earlier request
    // that a rest asked for is still under way.
    if (&scrollView != this || contentOffset().y < 0 || !footer_->isHidden())
        return;
    // The closure runs only at the end. The footer shows only when the closure answers Asked, and
    // it stays until takePartFeedEndedRequest hides it.
    if (isAtEnd() && restedAtEnd_() == NextPage::Asked)
        footer_->setHidden(false);
}

bool TakePartTableView::isAtEnd() const
{
    // Worked example: offset 900, height 600 and bottom inset 50 give a visible bottom of 1450.
    // With content 1450 high, 1450 > 1449, so this counts as the end. The one-point slack absorbs
    // fractional offsets.
    const double visibleBottom = contentOffset().y + bounds().height() - contentInset().bottom;
    return visibleBottom > contentSize().height - 1;
}
