/*
 * Holds the show-off board's state between the service's pages and the table's rows. Paging goes
 * through posts_, a PagedList keyed by postId. requestPage hands out a Ticket, and applyPage
 * checks that ticket against currentId_ and the paged list before any list changes. Each list kind
 * has a loaded list and a mutable copy that the rows read; page 1 replaces both, and later pages
 * append to both. restart, switchList and takeNewPost restart the paged list.
 */
#include "Community/ShowPostsBoard.h"

#include <algorithm>
#include <cstddef>

namespace {

// Each post's row is its list index plus this.
constexpr int kSpacerRows = 1;

// A post without an id cannot be told from another: it is kept.
std::optional<long long> postId(const std::shared_ptr<UserShowPosts>& post)
{
    if (!post || post->user_showPostsId() == 0)
        return std::nullopt;
    return post->user_showPostsId();
}

ShowPostsBoard::RowChanges withTip(const kit::RowChanges& rows, ShowPostsBoard::Tip tip)
{
    ShowPostsBoard::RowChanges changes;
    // Assigning through the base reference copies only the base row changes; the tip is set after.
    static_cast<kit::RowChanges&>(changes) = rows;
    changes.tip = tip;
    return changes;
}

}

ShowPostsBoard::ShowPostsBoard()
    : posts_(postId)
{
}

std::optional<ShowPostsBoard::Page> ShowPostsBoard::readPage(const ServiceReply& reply)
{
    auto read = ActivityUI::readShowOrderList(reply);
    if (!read)
        return std::nullopt;
    auto posts = ShowPosts::initWithShowPostId(read->uid, read->showNum, read->gold1, read->gold2, read->shines);
    return Page{.reply = std::move(*read), .posts = std::move(posts)};
}

std::shared_ptr<ShowPosts> ShowPostsBoard::shownList() const
{
    // shownId_ picks the copy, so after a switch the old kind's rows stay until replaceShown runs
    // for the new list's page 1.
    return shownId_ != kSquare ? temporaryMyShowPosts_ : temporaryShowPosts_;
}

void ShowPostsBoard::restart(int listUserId)
{
    showGoldOne_ = 0;
    showGoldTwo_ = 0;
    myShowPosts_.reset();
    currentId_ = listUserId;
    posts_.restart();
}

ShowPostsBoard::Ticket ShowPostsBoard::requestPage()
{
    const auto paging = posts_.requestPage();
    return {.listUserId = currentId_, .pageNum = paging.page, .paging = paging};
}

ShowPostsBoard::Ticket ShowPostsBoard::again(const Ticket& ticket)
{
    return {.listUserId = ticket.listUserId, .pageNum = ticket.pageNum, .paging = posts_.again(ticket.paging)};
}

std::shared_ptr<ShowPosts>& ShowPostsBoard::loadedList()
{
    // It returns a reference so applyPage can store the page's list into the slot of the kind
    // asked for.
    return isShowingOwnList() ? myShowPosts_ : showPosts_;
}

std::optional<ShowPostsBoard::RowChanges> ShowPostsBoard::applyPage(const Ticket& ticket, const Page& page)
{
    const bool firstPage = ticket.pageNum == 1;
    // A reply for a list other than currentId_, or one without posts, is refused. A later page
    // also needs both lists of the kind, since it only appends to them.
    if (ticket.listUserId != currentId_ || !page.posts || (!firstPage && (!loadedList() || !shownList())))
        return std::nullopt;
    const auto rows =
        posts_.apply(ticket.paging, {.items = page.posts->showPosts_shinesAry(), .maxPage = page.reply.maxPage});
    if (!rows)
        return std::nullopt;
    showGoldOne_ = page.reply.gold1;
    showGoldTwo_ = page.reply.gold2;
    if (!firstPage) {
        // Row indices shift past the spacer, so insertions at list indices 20 and 21 become rows
        // 21 and 22.
        showAppendedPosts(rows->insertions.size());
        return withTip(rows->shiftedBy(kSpacerRows), Tip::Keep);
    }
    loadedList() = page.posts;
    // The page's list is stored, then given the paged list's items so both hold the same posts.
    loadedList()->setShowPosts_shinesAry(posts_.items());
    replaceShown();
    // The tip shows only on the own list when the reply's curNum is 0.
    return withTip(kit::RowChanges::reload(), page.reply.curNum == 0 && isShowingOwnList() ? Tip::Show : Tip::Hide);
}

void ShowPostsBoard::showPagedPosts()
{
    if (const auto& loaded = loadedList())
        loaded->setShowPosts_shinesAry(posts_.items());
    if (const auto shown = shownList())
        shown->setShowPosts_shinesAry(posts_.items());
}

void ShowPostsBoard::showAppendedPosts(std::size_t count)
{
    const auto& posts = posts_.items();
    const auto first = posts.end() - static_cast<std::ptrdiff_t>(count);
    if (const auto& loaded = loadedList())
        loaded->appendPosts(first, posts.end());
    if (const auto shown = shownList())
        shown->appendPosts(first, posts.end());
}

void ShowPostsBoard::replaceShown()
{
    shownId_ = currentId_;
    auto& shown = isShowingOwnList() ? temporaryMyShowPosts_ : temporaryShowPosts_;
    // The rows show this copy, so later growth of the loaded list reaches them only through
    // showPagedPosts or showAppendedPosts.
    shown = loadedList() ? loadedList()->mutableCopy() : nullptr;
}

int ShowPostsBoard::switchList(int ownUserId)
{
    currentId_ = isShowingOwnList() ? kSquare : ownUserId;
    // isShowingOwnList already reads the new currentId_, so the list dropped is that of the kind
    // just left.
    if (isShowingOwnList())
        showPosts_.reset();
    else
        myShowPosts_.reset();
    posts_.restart();
    return currentId_;
}

std::optional<ShowPostsBoard::RowChanges> ShowPostsBoard::takeNewPost(int ownUserId)
{
    // The own list counts as loaded only when it exists and is the list asked for; otherwise the
    // caller loads page 1.
    const bool ownListLoaded = myShowPosts_ && currentId_ == ownUserId;
    currentId_ = ownUserId;
    shownId_ = ownUserId;
    temporaryShowPosts_.reset();
    if (!ownListLoaded) {
        posts_.restart();
        return std::nullopt;
    }
    // The new post uses one chance, and max keeps the count from going below 0.
    myShowPosts_->setShowPosts_showNum(std::max(0, myShowPosts_->showPosts_showNum() - 1));
    // temporaryShowPosts_ was cleared above, so canWrite reads only the own list's counter.
    temporaryMyShowPosts_ = myShowPosts_->mutableCopy();
    return withTip(kit::RowChanges::reload(), Tip::Hide);
}

ShowPostsBoard::RowChanges ShowPostsBoard::insertNewPost(const kit::Value& post)
{
    if (!myShowPosts_ || !temporaryMyShowPosts_)
        return {};
    myShowPosts_->insertShinesDic(post);
    // The post also goes in front of the paged list, so its order matches the loaded list's.
    const auto rows = posts_.insertFront(myShowPosts_->showPosts_shinesAry().front());
    showPagedPosts();
    constexpr int kFewPosts = 2;
    // With fewer than two posts a reload is asked for instead of row inserts.
    if (posts_.size() < kFewPosts)
        return withTip(kit::RowChanges::reload(), Tip::Hide);
    return withTip(rows.shiftedBy(kSpacerRows), Tip::Hide);
}

bool ShowPostsBoard::canWrite() const
{
    return (temporaryShowPosts_ && temporaryShowPosts_->showPosts_showNum() > 0) ||
           (myShowPosts_ && myShowPosts_->showPosts_showNum() > 0);
}

int ShowPostsBoard::chances() const
{
    const auto& list = isShowingOwnList() ? myShowPosts_ : temporaryShowPosts_;
    return list ? list->showPosts_showNum() : 0;
}

int ShowPostsBoard::rowCount() const
{
    const auto shown = shownList();
    // The spacer is counted even with no list, so the table always has at least one row.
    return kSpacerRows + (shown ? int(shown->showPosts_shinesAry().size()) : 0);
}

std::shared_ptr<UserShowPosts> ShowPostsBoard::postAt(int row) const
{
    const auto shown = shownList();
    const int index = row - kSpacerRows;
    if (!shown || index < 0 || index >= int(shown->showPosts_shinesAry().size()))
        return nullptr;
    return shown->showPosts_shinesAry()[std::size_t(index)];
}

double ShowPostsBoard::spacerRowHeight(bool leftBothLists)
{
    return leftBothLists ? kSpacerRowHeightAfterBothPulls : kSpacerRowHeight;
}

ShowPostsBoard::Paging ShowPostsBoard::pagingAtEndOfScroll(double offsetY, double visibleBottom, double contentHeight,
                                                           bool footerHidden) const
{
    const auto shown = shownList();
    // Paging is asked only when the table is not pulled down, posts show, a next page exists and
    // the footer is hidden.
    if (offsetY < 0 || !shown || shown->showPosts_shinesAry().empty() || !posts_.hasNextPage() || !footerHidden)
        return Paging::Nothing;
    // With content 1000 points high, a visible bottom of 999.5 asks for the next page, while 999
    // only hides the footer.
    return visibleBottom > contentHeight - 1 ? Paging::AskNextPage : Paging::HideFooter;
}
