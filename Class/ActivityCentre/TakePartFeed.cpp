#include "ActivityCentre/TakePartFeed.h"

#include "ActivityCentre/TakePartDetailViewController.h"
#include "Base/AsynURLConnection.h"
#include "Foundation/Error.h"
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
    return std::make_shared<TakePartFeed>(std::move(delegate), std::move(requests));
}

TakePartFeed::TakePartFeed(std::weak_ptr<TakePartFeedDelegate> delegate, std::shared_ptr<ScreenRequests> requests)
    : delegate_(std::move(delegate)), requests_(std::move(requests))
{
}

void TakePartFeed::loadFromFirstPage()
{
    list_.startFromFirstPage();
    requestPage();
}

void TakePartFeed::requestPage()
{
    send(list_.requestPage());
}

bool TakePartFeed::restedAtEnd()
{
    if (!list_.hasNextPage())
        return false;
    requestPage();
    return true;
}

void TakePartFeed::resume()
{
    if (list_.isRequesting() && lastSent_)
        send(list_.again(*lastSent_));
}

void TakePartFeed::send(const TakePartList::Ticket& ticket)
{
    lastSent_ = ticket;
    if (!requests_->isOpen())
        return;
    const auto feed = shared_from_this();
    ActivityUI::getActList(ticket.page)
        .sendReadInBackground(
            &ActivityUI::readGetActList,
            requests_->guard([feed, ticket](const std::optional<ActivityUI::ActivityListPage>& reply) {
                feed->takePage(ticket, reply);
            }),
            requests_->guard([feed, ticket](const kit::Error& error) { feed->requestFailed(ticket, error); }));
}

void TakePartFeed::takePage(const TakePartList::Ticket& ticket, const std::optional<ActivityUI::ActivityListPage>& page)
{
    if (!page) {
        if (list_.replyRefused(ticket))
            endRequest();
        return;
    }
    const auto changes = list_.applyPage(ticket, *page);
    if (!changes)
        return;
    if (const auto delegate = delegate_.lock())
        delegate->takePartFeedChangedRows(*changes);
    endRequest();
}

void TakePartFeed::requestFailed(const TakePartList::Ticket& ticket, const kit::Error& error)
{
    if (!AsynURLConnection::isTimeout(error))
        return;
    switch (list_.timedOut(ticket)) {
    case TakePartList::AfterTimeout::Ignore:
        return;
    case TakePartList::AfterTimeout::SendAgain:
        send(list_.again(ticket));
        return;
    case TakePartList::AfterTimeout::GiveUp:
        endRequest();
        requests_->stopWaiting();
        return;
    }
}

void TakePartFeed::endRequest() const
{
    if (const auto delegate = delegate_.lock())
        delegate->takePartFeedEndedRequest();
}

void TakePartFeed::openActivity(int row)
{
    const auto& rows = list_.shownRows();
    if (row < 0 || std::size_t(row) >= rows.size())
        return;
    if (const auto navigation = rootNavigation())
        navigation->pushViewController(
            TakePartDetailViewController::initWithTakePartId(std::to_string(rows[std::size_t(row)].takePart_id())),
            true);
}
