#include "ActivityCentre/TakePartTableView.h"

#include "ActivityCentre/TakePartCell.h"
#include "ActivityCentre/TakePartDetailViewController.h"
#include "Application/AsynURLConnection.h"
#include "Foundation/Error.h"
#include "LB_Utilities/LoadingView.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <string>

namespace {

std::shared_ptr<kit::NavigationController> rootNavigation()
{
    const auto window = kit::Screen::main().keyWindow();
    return window ? std::dynamic_pointer_cast<kit::NavigationController>(window->rootController()) : nullptr;
}

}

std::shared_ptr<TakePartTableView> TakePartTableView::create(const kit::Rect& frame)
{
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
    loadFromFirstPage();
    footer_ = TablePullToLoadingView::create();
    footer_->setHidden(true);
    setTableFooterView(footer_);
    setIsRequesting(false);
}

void TakePartTableView::initObjects()
{
    ReloadableListView::initObjects();
    loadFromFirstPage();
}

void TakePartTableView::loadFromFirstPage()
{
    list_.startFromFirstPage();
    requestToGetTakePart();
}

void TakePartTableView::requestToGetTakePart()
{
    setIsRequesting(true);
    const int generation = list_.startRequest();
    const auto list = self();
    ActivityUI::getActList(list_.pageToRequest())
        .sendReadInBackground(
            &ActivityUI::readGetActList,
            [list, generation](const std::optional<ActivityUI::ActivityListPage>& reply) {
                list->takePage(generation, reply);
            },
            [list, generation](const kit::Error& error) { list->requestFailed(generation, error); });
}

void TakePartTableView::takePage(int generation, const std::optional<ActivityUI::ActivityListPage>& page)
{
    if (!page) {
        if (list_.replyRefused(generation))
            finishRequest();
        return;
    }
    const auto changes = list_.applyPage(generation, *page);
    if (!changes)
        return;
    if (changes->reloadsTable) {
        reloadData();
    } else if (!changes->insertedRows.empty()) {
        std::vector<kit::IndexPath> rows;
        for (const int row : changes->insertedRows)
            rows.push_back(kit::IndexPath::indexPathForRowInSection(row, 0));
        insertRowsAtIndexPaths(rows, kit::TableViewRowAnimation::Fade);
    }
    finishRequest();
}

void TakePartTableView::requestFailed(int generation, const kit::Error& error)
{
    if (error.code() != AsynURLConnection::kTimeoutErrorCode)
        return;
    const auto after = list_.timedOut(generation);
    if (!after)
        return;
    if (*after == TakePartList::AfterTimeout::SendAgain) {
        requestToGetTakePart();
        return;
    }
    finishRequest();
    LoadingView::showLoadingView().actViewStopAnimation();
}

void TakePartTableView::finishRequest()
{
    setIsRequesting(false);
    footer_->setHidden(true);
}

// --- Rows ----------------------------------------------------------------------

int TakePartTableView::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(list_.shownRows().size());
}

std::shared_ptr<kit::TableViewCell> TakePartTableView::tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                                     const kit::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<TakePartCell>(
        tableView.dequeueReusableCellWithIdentifier(TakePartCell::kReuseIdentifier));
    if (!cell)
        cell = TakePartCell::create();
    const TakePart& activity = list_.shownRows().at(std::size_t(indexPath.row()));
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
    const auto& rows = list_.shownRows();
    if (std::size_t(indexPath.row()) >= rows.size())
        return;
    auto navigation = nc_.lock();
    if (!navigation) {
        navigation = rootNavigation();
        nc_ = navigation;
    }
    if (!navigation)
        return;
    navigation->pushViewController(
        TakePartDetailViewController::initWithTakePartId(std::to_string(rows[std::size_t(indexPath.row())].takePart_id())),
        true);
}

// --- Paging --------------------------------------------------------------------

void TakePartTableView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    if (&scrollView != this || contentOffset().y < 0 || !list_.hasNextPage() || !footer_->isHidden())
        return;
    if (isAtEnd()) {
        footer_->setHidden(false);
        requestToGetTakePart();
    } else {
        footer_->setHidden(true);
    }
}

bool TakePartTableView::isAtEnd() const
{
    const double visibleBottom = contentOffset().y + bounds().height() - contentInset().bottom;
    return visibleBottom > contentSize().height - 1;
}
