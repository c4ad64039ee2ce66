#include "ActivityCentre/TakePartTableView.h"

#include "ActivityCentre/TakePartCell.h"
#include "UI/IndexPath.h"

#include <string>

std::shared_ptr<TakePartTableView> TakePartTableView::create(const kit::Rect& frame,
                                                             std::shared_ptr<ScreenRequests> requests)
{
    auto list = std::make_shared<TakePartTableView>(Token{}, frame);
    list->build(std::move(requests));
    return list;
}

TakePartTableView::TakePartTableView(Token token, const kit::Rect& frame) : ReloadableListView(token, frame) {}

std::shared_ptr<TakePartTableView> TakePartTableView::self()
{
    return std::static_pointer_cast<TakePartTableView>(shared_from_this());
}

void TakePartTableView::build(std::shared_ptr<ScreenRequests> requests)
{
    setDataSource(self());
    setDelegate(self());
    setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    feed_ = TakePartFeed::create(std::weak_ptr<TakePartFeedDelegate>(self()), std::move(requests));
    loadFromFirstPage();
    footer_ = TablePullToLoadingView::create();
    footer_->setHidden(true);
    setTableFooterView(footer_);
    setIsRequesting(false);
}

void TakePartTableView::initObjects()
{
    loadFromFirstPage();
}

void TakePartTableView::loadFromFirstPage()
{
    feed_->loadFromFirstPage();
}

void TakePartTableView::requestToGetTakePart()
{
    feed_->requestPage();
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
    return static_cast<int>(feed_->list().shownRows().size());
}

std::shared_ptr<kit::TableViewCell> TakePartTableView::tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                                     const kit::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<TakePartCell>(
        tableView.dequeueReusableCellWithIdentifier(TakePartCell::kReuseIdentifier));
    if (!cell)
        cell = TakePartCell::create();
    const TakePart& activity = feed_->list().shownRows().at(std::size_t(indexPath.row()));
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
    feed_->openActivity(indexPath.row());
}

// --- Paging --------------------------------------------------------------------

void TakePartTableView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    if (&scrollView != this || contentOffset().y < 0 || !footer_->isHidden())
        return;
    if (isAtEnd() && feed_->restedAtEnd())
        footer_->setHidden(false);
}

bool TakePartTableView::isAtEnd() const
{
    const double visibleBottom = contentOffset().y + bounds().height() - contentInset().bottom;
    return visibleBottom > contentSize().height - 1;
}
