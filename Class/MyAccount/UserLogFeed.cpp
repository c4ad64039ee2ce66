/*
 * Connects one kind of log's paged requests to its table. create() builds the feed and its
 * PagedFeed, whose callbacks hold the feed weakly, then gives the table the shared list and an
 * end-of-list callback. Requests go out through requestToGetUserLog(). Replies come back as row
 * changes, which are applied to the table together with the placeholder state, and each request's
 * end hides the footer. endRequests() ends the shared requests and restarts the list.
 */
#include "MyAccount/UserLogFeed.h"

std::shared_ptr<UserLogFeed> UserLogFeed::create(MyCenterUI::LogKind kind, std::shared_ptr<ScreenRequests> requests,
                                                 std::weak_ptr<UserLogTable> table)
{
    auto feed = std::make_shared<UserLogFeed>(kind, table);
    // pages_ is made only after make_shared has returned, because pagesOwner() needs
    // weak_from_this(), which is empty until a shared_ptr owns the feed.
    feed->pages_ = Pages::create(std::move(requests), feed->pagesOwner());
    if (const auto shown = table.lock()) {
        shown->setList(feed->pages_->sharedList());
        // The callback holds the feed weakly, so the table keeps no feed alive, and once the feed
        // is gone the table always hears NoneLeft and hides its footer.
        shown->setOnRestAtEnd([weak = std::weak_ptr<UserLogFeed>(feed)] {
            const auto alive = weak.lock();
            return alive ? alive->restedAtEnd() : UserLogTable::NextPage::NoneLeft;
        });
    }
    return feed;
}

UserLogFeed::UserLogFeed(MyCenterUI::LogKind kind, std::weak_ptr<UserLogTable> table)
    : kind_(kind)
    , table_(std::move(table))
{
}

UserLogFeed::Pages::Owner UserLogFeed::pagesOwner()
{
    const std::weak_ptr<UserLogFeed> weak = weak_from_this();
    // The request captures the kind by value, and the three row, end and alert callbacks go
    // through the weak pointer, so a reply that arrives after the feed is gone reaches nothing.
    return {
        .request = [kind = kind_](const UserLogList::Ticket& ticket) { return MyCenterUI::getUserLog(ticket.page, kind); },
        .read = &MyCenterUI::readGetUserLog,
        .changedRows = Pages::calling(weak, &UserLogFeed::showChangedRows),
        .ended = Pages::calling(weak, &UserLogFeed::pageRequestEnded),
        .askAgain = Pages::calling(weak, &UserLogFeed::askAgainAfterAlert),
        .onTransportError = Pages::OnTransportError::AwaitTimeOut,
        .onGiveUp = Pages::OnGiveUp::ShowAlert,
    };
}

void UserLogFeed::pageRequestEnded(Pages::Ending)
{
    // The footer is hidden only when the list reports no request under way, so a footer belonging
    // to a request that is still running stays up.
    if (!isRequesting())
        hideFooter();
}

void UserLogFeed::askAgainAfterAlert()
{
    // The loading animation is shown here directly, because isFirst_ is already false after the
    // first request of a load.
    pages_->showLoading();
    requestToGetUserLog();
}

void UserLogFeed::initObjects()
{
    pages_->list().restart();
    // Resetting isFirst_ makes the coming request show the loading animation instead of relying on
    // the footer.
    isFirst_ = true;
    requestToGetUserLog();
}

void UserLogFeed::requestToGetUserLog()
{
    if (isFirst_) {
        pages_->showLoading();
        isFirst_ = false;
    }
    pages_->send(pages_->list().requestPage());
}

UserLogTable::NextPage UserLogFeed::restedAtEnd()
{
    if (!list().hasNextPage())
        return UserLogTable::NextPage::NoneLeft;
    requestToGetUserLog();
    return UserLogTable::NextPage::Asked;
}

void UserLogFeed::showChangedRows(const kit::RowChanges& changes)
{
    const auto table = table_.lock();
    if (!table)
        return;
    table->apply(changes);
    table->showPlaceholder(list().showsPlaceholder() ? UserLogTable::Placeholder::Shown
                                                     : UserLogTable::Placeholder::Hidden);
}

void UserLogFeed::hideFooter()
{
    if (const auto table = table_.lock())
        table->footer()->setHidden(true);
}

void UserLogFeed::endRequests()
{
    // The requests are ended before the list restarts, so no reply under way can apply rows to the
    // fresh list.
    pages_->requests().end();
    pages_->list().restart();
    if (const auto table = table_.lock())
        table->footer()->setHidden(true);
}
