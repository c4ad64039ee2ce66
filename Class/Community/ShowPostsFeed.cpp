#include "Community/ShowPostsFeed.h"

#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Community/CommentViewController.h"
#include "Community/ShowPostsDetailViewController.h"
#include "Foundation/Error.h"
#include "Foundation/RunLoop.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Window.h"

namespace {

constexpr int kShowOffComposer = 2;

MyUserDefault& settings()
{
    return MyUserDefault::standardUserDefaults();
}

int ownUserId()
{
    return settings().getUserId().intValue();
}

std::shared_ptr<kit::NavigationController> rootNavigation()
{
    const auto window = kit::Screen::main().keyWindow();
    return window ? std::dynamic_pointer_cast<kit::NavigationController>(window->rootController()) : nullptr;
}

}

std::shared_ptr<ShowPostsFeed> ShowPostsFeed::create(std::weak_ptr<ShowPostsFeedDelegate> delegate,
                                                     std::shared_ptr<ScreenRequests> requests)
{
    return std::make_shared<ShowPostsFeed>(std::move(delegate), std::move(requests));
}

ShowPostsFeed::ShowPostsFeed(std::weak_ptr<ShowPostsFeedDelegate> delegate, std::shared_ptr<ScreenRequests> requests)
    : delegate_(std::move(delegate)), requests_(std::move(requests))
{
}

// --- Pages ----------------------------------------------------------------

void ShowPostsFeed::loadFromFirstPage()
{
    board_.restart(settings().getShowPostsType().intValue());
    if (const auto delegate = delegate_.lock())
        delegate->showPostsFeedShowsOwnList(board_.isShowingOwnList());
    requestPage();
}

void ShowPostsFeed::requestPage()
{
    send(board_.sendPage());
    tellRequesting();
}

void ShowPostsFeed::requestPageAfter(double seconds)
{
    const auto feed = shared_from_this();
    kit::RunLoop::main().perform([feed] { feed->requestPage(); }, seconds, kit::Mode::Common);
}

void ShowPostsFeed::resume()
{
    if (board_.isRequesting() && lastSent_)
        send(board_.again(*lastSent_));
}

void ShowPostsFeed::tellRequesting() const
{
    if (const auto delegate = delegate_.lock())
        delegate->showPostsFeedRequesting(board_.isRequesting());
}

void ShowPostsFeed::send(const ShowPostsBoard::Ticket& ticket)
{
    lastSent_ = ticket;
    if (!requests_->isOpen())
        return;
    const auto feed = shared_from_this();
    ActivityUI::getShowOrderList(ticket.pageNum, ticket.listUserId)
        .sendReadInBackground(
            &ShowPostsBoard::readPage,
            requests_->guard([feed, ticket](const std::optional<ShowPostsBoard::Page>& page) {
                feed->takePage(ticket, page);
            }),
            requests_->guard([feed, ticket](const kit::Error& error) { feed->handleFailure(ticket, error); }));
}

void ShowPostsFeed::takePage(const ShowPostsBoard::Ticket& ticket, const std::optional<ShowPostsBoard::Page>& page)
{
    if (!page) {
        if (board_.endWithoutPage(ticket))
            endWithoutPage();
        return;
    }
    const auto changes = board_.applyPage(ticket, *page);
    tellRequesting();
    if (!changes) {
        if (!board_.isRequesting())
            endWithoutPage();
        return;
    }
    requests_->stopWaiting();
    if (const auto delegate = delegate_.lock())
        delegate->showPostsFeedChangedRows(*changes);
}

void ShowPostsFeed::handleFailure(const ShowPostsBoard::Ticket& ticket, const kit::Error& error)
{
    // A transport error ends the attempt; its later time-out is not the
    // request under way any more and sends nothing.
    if (!AsynURLConnection::isTimeout(error)) {
        if (board_.endWithoutPage(ticket))
            endWithoutPage();
        return;
    }
    switch (board_.timedOut(ticket)) {
    case ShowPostsBoard::AfterTimeout::Ignore:
        return;
    case ShowPostsBoard::AfterTimeout::SendAgain:
        send(board_.again(ticket));
        return;
    case ShowPostsBoard::AfterTimeout::GiveUp:
        endWithoutPage();
        return;
    }
}

void ShowPostsFeed::endWithoutPage()
{
    tellRequesting();
    requests_->stopWaiting();
    if (const auto delegate = delegate_.lock())
        delegate->showPostsFeedEndedWithoutPage();
}

// --- Switching, opening and the new post ------------------------------------

bool ShowPostsFeed::switchList()
{
    settings().setShowPostsType(board_.switchList(ownUserId()));
    if (board_.isShowingOwnList()) {
        if (!settings().getIsHavePullShowPosts().boolValue())
            settings().setIsHavePullShowPosts(true);
    } else if (!settings().getIsHavePullMyPosts().boolValue()) {
        settings().setIsHavePullMyPosts(true);
    }
    return board_.isShowingOwnList();
}

void ShowPostsFeed::openPost(int row)
{
    const auto post = board_.postAt(row);
    if (!post)
        return;
    if (const auto root = rootNavigation())
        root->pushViewController(ShowPostsDetailViewController::initWithDetail(post), true);
}

void ShowPostsFeed::openComposer()
{
    const auto composer = CommentViewController::create();
    composer->setDelegate(shared_from_this());
    composer->setCommentType(kShowOffComposer);
    composer->setShowGoldOne(board_.showGoldOne());
    composer->setShowGoldTwo(board_.showGoldTwo());
    if (const auto root = rootNavigation())
        root->presentViewController(composer, true);
}

void ShowPostsFeed::reloadView(const kit::Value& item)
{
    const int own = ownUserId();
    settings().setShowPostsType(own);
    const auto changes = board_.takeNewPost(own);
    if (const auto delegate = delegate_.lock())
        delegate->showPostsFeedTookNewPost(changes, item);
    if (!changes)
        requestPage();
}

ShowPostsBoard::RowChanges ShowPostsFeed::insertNewPost(const kit::Value& post)
{
    return board_.insertNewPost(post);
}
