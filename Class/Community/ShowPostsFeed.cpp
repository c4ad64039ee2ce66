/*
 * Builds the show-off board's feed and wires it both ways. The board gets the shared page list and
 * a set of paging callbacks that reach back into the feed through weak pointers. The PagedFeed
 * gets an owner whose callbacks turn each request, row change and ending into delegate calls. Each
 * page is asked for with the board's ticket through ActivityUI::getShowOrderList, and each reply
 * is read by ShowPostsBoard::readPage. The list chosen is read from and written to the settings
 * store, which also keeps the two first-pull flags that a switch sets.
 */
#include "Community/ShowPostsFeed.h"

#include "Base/MyUserDefault.h"
#include "Foundation/RunLoop.h"

namespace {

MyUserDefault& settings()
{
    return MyUserDefault::standardUserDefaults();
}

int ownUserId()
{
    return settings().getUserId().intValue();
}

}

std::shared_ptr<ShowPostsFeed> ShowPostsFeed::create(const std::shared_ptr<ShowPostsTableView>& board,
                                                     std::shared_ptr<ScreenRequests> requests)
{
    // pages_ is made only after the feed is owned by a shared_ptr, because pagesOwner() takes
    // weak_from_this(), which would be empty inside the constructor.
    auto feed = std::make_shared<ShowPostsFeed>(std::weak_ptr<ShowPostsFeedDelegate>(board));
    feed->pages_ = Pages::create(std::move(requests), feed->pagesOwner());
    board->setBoard(feed->pages_->sharedList());
    // Every paging callback holds the feed weakly, so the board never keeps it alive. A callback
    // that fires after the feed is gone does nothing: switchList then reports the square, and
    // placeNewPost returns no row changes.
    const std::weak_ptr<ShowPostsFeed> weak = feed;
    board->setPaging({
        .switchList =
            [weak] {
                const auto alive = weak.lock();
                return alive && alive->switchList() ? ShowPostsHeadView::ListKind::Own
                                                    : ShowPostsHeadView::ListKind::Square;
            },
        .askPageAfter =
            [weak](double seconds) {
                if (const auto alive = weak.lock())
                    alive->requestPageAfter(seconds);
            },
        .askNextPage = Pages::calling(weak, &ShowPostsFeed::requestPage),
        .placeNewPost =
            [weak](const kit::Value& post) {
                const auto alive = weak.lock();
                return alive ? alive->insertNewPost(post) : ShowPostsBoard::RowChanges{};
            },
    });
    feed->loadFromFirstPage();
    // The board counts as idle while its first page loads, so that the
    // first entry into the tab may load it again.
    board->setIsRequesting(false);
    return feed;
}

ShowPostsFeed::ShowPostsFeed(std::weak_ptr<ShowPostsFeedDelegate> delegate) : delegate_(std::move(delegate)) {}

// --- Pages ----------------------------------------------------------------

ShowPostsFeed::Pages::Owner ShowPostsFeed::pagesOwner()
{
    const std::weak_ptr<ShowPostsFeed> weak = weak_from_this();
    return {
        .request =
            [](const ShowPostsBoard::Ticket& ticket) {
                // The request is built from the ticket's page number and list user id alone.
                return ActivityUI::getShowOrderList(ticket.pageNum, ticket.listUserId);
            },
        .read = &ShowPostsBoard::readPage,
        .sending =
            [weak] {
                if (const auto feed = weak.lock())
                    feed->tellRequesting();
            },
        .changedRows =
            [weak](const ShowPostsBoard::RowChanges& changes) {
                const auto feed = weak.lock();
                if (!feed)
                    return;
                // The request flag is reported before the rows, so the delegate knows whether a
                // request is still under way when it redraws.
                feed->tellRequesting();
                if (const auto delegate = feed->delegate_.lock())
                    delegate->showPostsFeedChangedRows(changes);
            },
        .ended =
            [weak](Pages::Ending ending) {
                if (const auto feed = weak.lock())
                    feed->endRequest(ending);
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

void ShowPostsFeed::loadFromFirstPage()
{
    // restart takes the list kind kept in the settings as an int. The delegate hears which list it
    // restarted on before page 1 is asked for.
    model().restart(settings().getShowPostsType().intValue());
    if (const auto delegate = delegate_.lock())
        delegate->showPostsFeedShowsOwnList(model().isShowingOwnList());
    requestPage();
}

void ShowPostsFeed::requestPage()
{
    pages_->send(model().requestPage());
}

void ShowPostsFeed::requestPageAfter(double seconds)
{
    const auto feed = shared_from_this();
    // The block holds the feed strongly, so the delayed request is still sent even if nothing else
    // keeps the feed until then.
    kit::RunLoop::main().perform([feed] { feed->requestPage(); }, seconds, kit::Mode::Common);
}

void ShowPostsFeed::resume()
{
    pages_->resume();
}

void ShowPostsFeed::tellRequesting() const
{
    if (const auto delegate = delegate_.lock())
        delegate->showPostsFeedRequesting(board().isRequesting());
}

void ShowPostsFeed::endRequest(Pages::Ending ending)
{
    // Every ending reports the request flag. Only an ending other than Taken, one that brought no
    // page, also tells the delegate.
    tellRequesting();
    if (ending == Pages::Ending::Taken)
        return;
    if (const auto delegate = delegate_.lock())
        delegate->showPostsFeedEndedWithoutPage();
}

// --- Switching and the new post ---------------------------------------------

bool ShowPostsFeed::switchList()
{
    // The model gets the own user id and returns the list kind for the settings to store. Each
    // first-pull flag is written once, when it is still false: the one read by
    // getIsHavePullShowPosts when the own list now shows, otherwise the one read by
    // getIsHavePullMyPosts.
    settings().setShowPostsType(model().switchList(ownUserId()));
    if (model().isShowingOwnList()) {
        if (!settings().getIsHavePullShowPosts().boolValue())
            settings().setIsHavePullShowPosts(true);
    } else if (!settings().getIsHavePullMyPosts().boolValue()) {
        settings().setIsHavePullMyPosts(true);
    }
    return model().isShowingOwnList();
}

void ShowPostsFeed::reloadView(const kit::Value& item)
{
    const int own = ownUserId();
    // The own user id is stored as the list type, so the own list is the one the board reopens on.
    settings().setShowPostsType(own);
    const auto changes = model().takeNewPost(own);
    if (const auto delegate = delegate_.lock())
        delegate->showPostsFeedTookNewPost(changes, item);
    // takeNewPost gives changes only when the own list was already loaded. With none, page 1 of
    // the own list is asked for instead.
    if (!changes)
        requestPage();
}

ShowPostsBoard::RowChanges ShowPostsFeed::insertNewPost(const kit::Value& post)
{
    return model().insertNewPost(post);
}
