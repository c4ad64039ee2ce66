/*
 * Makes the daily activities' feed together with the table it drives: the table draws the feed's
 * shared list, asks the feed for a page when it rests at its end, and hears about requests and row
 * changes through the delegate callbacks in pagesOwner. Page 1 is requested as soon as the feed is
 * made. Every page request goes through requestPage, which takes a ticket from the list and sends
 * it through PagedFeed.
 */
#include "ActivityCentre/TakePartFeed.h"

#include <string>

std::shared_ptr<TakePartFeed> TakePartFeed::create(const std::shared_ptr<TakePartTableView>& table,
                                                   std::shared_ptr<ScreenRequests> requests)
{
    // The table is the delegate and is held weakly.
    auto feed = std::make_shared<TakePartFeed>(std::weak_ptr<TakePartFeedDelegate>(table));
    feed->pages_ = Pages::create(std::move(requests), feed->pagesOwner());
    table->setList(feed->pages_->sharedList());
    // Once the feed is gone, the table is told no page is left.
    table->setOnRestAtEnd([weak = std::weak_ptr<TakePartFeed>(feed)] {
        const auto alive = weak.lock();
        return alive ? alive->restedAtEnd() : TakePartTableView::NextPage::NoneLeft;
    });
    feed->loadFromFirstPage();
    // The table's request flag is lowered after page 1 has been sent.
    table->setIsRequesting(false);
    return feed;
}

TakePartFeed::TakePartFeed(std::weak_ptr<TakePartFeedDelegate> delegate) : delegate_(std::move(delegate)) {}

TakePartFeed::Pages::Owner TakePartFeed::pagesOwner()
{
    const std::weak_ptr<TakePartFeedDelegate> delegate = delegate_;
    // Asking again holds the feed weakly, so a pending alert does not keep it alive.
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
    // The list is reset before the request so that the ticket asks for page 1.
    pages_->list().startFromFirstPage();
    requestPage();
}

void TakePartFeed::requestPage()
{
    pages_->send(pages_->list().requestPage());
}

TakePartTableView::NextPage TakePartFeed::restedAtEnd()
{
    // No request is made once every page is in.
    if (!list().hasNextPage())
        return TakePartTableView::NextPage::NoneLeft;
    requestPage();
    return TakePartTableView::NextPage::Asked;
}

void TakePartFeed::resume()
{
    pages_->resume();
}

std::optional<std::string> TakePartFeed::activityIdAt(int row) const
{
    const auto& rows = list().shownRows();
    // A negative row or a row past the end gives nothing; otherwise the id is returned as decimal
    // text, the form initWithTakePartId takes.
    if (row < 0 || std::size_t(row) >= rows.size())
        return std::nullopt;
    return std::to_string(rows[std::size_t(row)].takePart_id());
}
