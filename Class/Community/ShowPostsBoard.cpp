#include "Community/ShowPostsBoard.h"

#include <algorithm>

namespace {

constexpr int kSpacerRows = 1;

bool holdsPost(const ShowPosts& list, const UserShowPosts& post)
{
    // A post without an id cannot be told from another: it is kept.
    if (post.user_showPostsId() == 0)
        return false;
    const auto& posts = list.showPosts_shinesAry();
    return std::any_of(posts.begin(), posts.end(), [&post](const auto& held) {
        return held->user_showPostsId() == post.user_showPostsId();
    });
}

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
    return isShowingOwnList() ? temporaryMyShowPosts_ : temporaryShowPosts_;
}

void ShowPostsBoard::restart(int listUserId)
{
    pageNum_ = 1;
    showGoldOne_ = 0;
    showGoldTwo_ = 0;
    myShowPosts_.reset();
    currentId_ = listUserId;
    ++generation_;
}

ShowPostsBoard::Ticket ShowPostsBoard::sendPage()
{
    isRequesting_ = true;
    return {.serial = ++lastSerial_, .generation = generation_, .listUserId = currentId_, .pageNum = pageNum_};
}

bool ShowPostsBoard::endWithoutPage(const Ticket& ticket)
{
    if (ticket.serial != lastSerial_)
        return false;
    isRequesting_ = false;
    return true;
}

std::optional<ShowPostsBoard::RowChanges> ShowPostsBoard::applyPage(const Ticket& ticket, const Page& page)
{
    if (ticket.serial == lastSerial_)
        isRequesting_ = false;
    if (ticket.generation != generation_ || ticket.pageNum != pageNum_ || ticket.listUserId != currentId_)
        return std::nullopt;
    maxPage_ = page.reply.maxPage;
    showGoldOne_ = page.reply.gold1;
    showGoldTwo_ = page.reply.gold2;
    auto& loaded = isShowingOwnList() ? myShowPosts_ : showPosts_;
    RowChanges changes;
    if (ticket.pageNum == 1) {
        loaded = page.posts;
        replaceShown();
        changes.reloadsTable = true;
        changes.tip = page.reply.curNum == 0 && isShowingOwnList() ? Tip::Show : Tip::Hide;
    } else {
        const auto shown = shownList();
        if (!loaded || !shown)
            return std::nullopt;
        auto loadedPosts = loaded->showPosts_shinesAry();
        auto shownPosts = shown->showPosts_shinesAry();
        for (const auto& post : page.posts->showPosts_shinesAry()) {
            if (holdsPost(*shown, *post))
                continue;
            loadedPosts.push_back(post);
            shownPosts.push_back(post);
            changes.insertions.push_back(
                kit::IndexPath::indexPathForRowInSection(int(shownPosts.size()) - 1 + kSpacerRows, 0));
        }
        loaded->setShowPosts_shinesAry(std::move(loadedPosts));
        shown->setShowPosts_shinesAry(std::move(shownPosts));
    }
    ++pageNum_;
    temporaryLocalPageNumner_ = pageNum_;
    return changes;
}

void ShowPostsBoard::replaceShown()
{
    auto& loaded = isShowingOwnList() ? myShowPosts_ : showPosts_;
    auto& shown = isShowingOwnList() ? temporaryMyShowPosts_ : temporaryShowPosts_;
    shown = loaded ? loaded->mutableCopy() : nullptr;
}

int ShowPostsBoard::switchList(int ownUserId)
{
    currentId_ = isShowingOwnList() ? kSquare : ownUserId;
    pageNum_ = 1;
    if (isShowingOwnList())
        showPosts_.reset();
    else
        myShowPosts_.reset();
    ++generation_;
    return currentId_;
}

std::optional<ShowPostsBoard::RowChanges> ShowPostsBoard::takeNewPost(int ownUserId)
{
    const bool ownListLoaded = myShowPosts_ && currentId_ == ownUserId;
    currentId_ = ownUserId;
    temporaryShowPosts_.reset();
    if (!ownListLoaded) {
        pageNum_ = 1;
        ++generation_;
        return std::nullopt;
    }
    myShowPosts_->setShowPosts_showNum(std::max(0, myShowPosts_->showPosts_showNum() - 1));
    temporaryMyShowPosts_ = myShowPosts_->mutableCopy();
    return RowChanges{.reloadsTable = true, .insertions = {}, .tip = Tip::Hide};
}

ShowPostsBoard::RowChanges ShowPostsBoard::insertNewPost(const kit::Value& post)
{
    if (!myShowPosts_ || !temporaryMyShowPosts_)
        return {};
    myShowPosts_->insertShinesDic(post);
    auto shownPosts = temporaryMyShowPosts_->showPosts_shinesAry();
    shownPosts.insert(shownPosts.begin(), myShowPosts_->showPosts_shinesAry().front());
    temporaryMyShowPosts_->setShowPosts_shinesAry(std::move(shownPosts));
    constexpr int kFewPosts = 2;
    if (int(temporaryMyShowPosts_->showPosts_shinesAry().size()) < kFewPosts)
        return {.reloadsTable = true, .insertions = {}, .tip = Tip::Hide};
    return {.reloadsTable = false, .insertions = {kit::IndexPath::indexPathForRowInSection(kSpacerRows, 0)},
            .tip = Tip::Hide};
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
    if (offsetY < 0 || !shown || shown->showPosts_shinesAry().empty() || temporaryLocalPageNumner_ > maxPage_ ||
        !footerHidden)
        return Paging::Nothing;
    return visibleBottom > contentHeight - 1 ? Paging::AskNextPage : Paging::HideFooter;
}
