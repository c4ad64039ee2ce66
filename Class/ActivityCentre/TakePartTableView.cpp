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
    send(list_.requestPage());
}

void TakePartTableView::send(const TakePartList::Ticket& ticket)
{
    setIsRequesting(true);
    const auto list = self();
    ActivityUI::getActList(ticket.page)
        .sendReadInBackground(
            &ActivityUI::readGetActList,
            [list, ticket](const std::optional<ActivityUI::ActivityListPage>& reply) { list->takePage(ticket, reply); },
            [list, ticket](const kit::Error& error) { list->requestFailed(ticket, error); });
}

void TakePartTableView::takePage(const TakePartList::Ticket& ticket,
                                 const std::optional<ActivityUI::ActivityListPage>& page)
{
    if (!page) {
        if (list_.replyRefused(ticket))
            finishRequest();
        return;
    }
    const auto changes = list_.applyPage(ticket, *page);
    if (!changes)
        return;
    apply(*changes, kit::TableViewRowAnimation::Fade);
    finishRequest();
}

void TakePartTableView::requestFailed(const TakePartList::Ticket& ticket, const kit::Error& error)
{
    if (error.code() != AsynURLConnection::kTimeoutErrorCode)
        return;
    switch (list_.timedOut(ticket)) {
    case TakePartList::AfterTimeout::Ignore:
        return;
    case TakePartList::AfterTimeout::SendAgain:
        send(list_.again(ticket));
        return;
    case TakePartList::AfterTimeout::GiveUp:
        finishRequest();
        LoadingView::showLoadingView().actViewStopAnimation();
        return;
    }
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
