#include "ActivityCentre/TakePartFeed.h"

#include "ActivityCentre/TakePartDetailViewController.h"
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

std::shared_ptr<TakePartFeed> TakePartFeed::create(std::weak_ptr<TakePartFeedDelegate> delegate,
                                                   std::shared_ptr<ScreenRequests> requests)
{
    auto feed = std::make_shared<TakePartFeed>(std::move(delegate));
    feed->pages_ = Pages::create(std::move(requests), feed->pagesOwner());
    return feed;
}

TakePartFeed::TakePartFeed(std::weak_ptr<TakePartFeedDelegate> delegate) : delegate_(std::move(delegate)) {}

TakePartFeed::Pages::Owner TakePartFeed::pagesOwner()
{
    const std::weak_ptr<TakePartFeedDelegate> delegate = delegate_;
    const std::weak_ptr<TakePartFeed> weak = weak_from_this();
    return {
        .request = [](const TakePartList::Ticket& ticket) { return ActivityUI::getActList(ticket.page); },
        .read = &ActivityUI::readGetActList,
        .sending =
            [delegate] {
                if (const auto list = delegate.lock())
                    list->takePartFeedStartedRequest();
            },
        .changedRows =
            [delegate](const kit::RowChanges& changes) {
                if (const auto list = delegate.lock())
                    list->takePartFeedChangedRows(changes);
            },
        .ended =
            [delegate](Pages::Ending) {
                if (const auto list = delegate.lock())
                    list->takePartFeedEndedRequest();
            },
        .askAgain =
            [weak] {
                if (const auto feed = weak.lock())
                    feed->requestPage();
            },
        .onTransportError = Pages::OnTransportError::AwaitTimeOut,
        .onGiveUp = Pages::OnGiveUp::WaitForAlert,
    };
}

void TakePartFeed::loadFromFirstPage()
{
    pages_->list().startFromFirstPage();
    requestPage();
}

void TakePartFeed::requestPage()
{
    pages_->send(pages_->list().requestPage());
}

bool TakePartFeed::restedAtEnd()
{
    if (!list().hasNextPage())
        return false;
    requestPage();
    return true;
}

void TakePartFeed::resume()
{
    pages_->resume();
}

void TakePartFeed::openActivity(int row)
{
    const auto& rows = list().shownRows();
    if (row < 0 || std::size_t(row) >= rows.size())
        return;
    if (const auto navigation = rootNavigation())
        navigation->pushViewController(
            TakePartDetailViewController::initWithTakePartId(std::to_string(rows[std::size_t(row)].takePart_id())),
            true);
}
