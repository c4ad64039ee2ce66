#include "Community/ShowPostsTableView.h"

#include "Application/AsynURLConnection.h"
#include "Application/MyUserDefault.h"
#include "Community/CommentViewController.h"
#include "Community/ShowPostsCell.h"
#include "Community/ShowPostsDetailViewController.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Image.h"
#include "LB_Utilities/ColorChangeTo.h"
#include "LB_Utilities/LoadingView.h"
#include "LB_Utilities/MarvikLabel.h"
#include "LB_Utilities/ScreenMetrics.h"
#include "UI/Animation.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <string>

namespace {

constexpr int kShowOffComposer = 2;
constexpr const char* kChancesPlaceholder = "%d";

MyUserDefault& settings()
{
    return MyUserDefault::standardUserDefaults();
}

std::shared_ptr<kit::NavigationController> rootNavigation()
{
    const auto window = kit::Screen::main().keyWindow();
    return window ? std::dynamic_pointer_cast<kit::NavigationController>(window->rootController()) : nullptr;
}

std::string chancesTitle(int chances)
{
    std::string title = ShowPostsTableView::kChancesFormat;
    title.replace(title.find(kChancesPlaceholder), std::string(kChancesPlaceholder).size(), std::to_string(chances));
    return title;
}

void later(double seconds, std::function<void()> block)
{
    kit::RunLoop::main().perform(std::move(block), seconds, kit::Mode::Common);
}

}

std::shared_ptr<ShowPostsTableView> ShowPostsTableView::create(const kit::Rect& frame)
{
    auto board = std::make_shared<ShowPostsTableView>(Token{}, frame);
    board->setDataSource(board);
    board->setDelegate(board);
    board->setSeparatorColor(kit::Color::clear());
    board->refrushView();
    board->loadFromFirstPage();
    board->footer_ = TablePullToLoadingView::create({0, 0, ScreenMetrics::screenWidth(), kFooterHeight});
    board->footer_->setHidden(true);
    board->setTableFooterView(board->footer_);
    // The board counts as idle while its first page loads, so that the
    // first entry into the tab may load it again.
    board->setIsRequesting(false);
    return board;
}

ShowPostsTableView::ShowPostsTableView(Token token, const kit::Rect& frame) : ReloadableListView(token, frame) {}

std::shared_ptr<ShowPostsTableView> ShowPostsTableView::self()
{
    return std::static_pointer_cast<ShowPostsTableView>(shared_from_this());
}

void ShowPostsTableView::refrushView()
{
    showPostsHeadView_ = ShowPostsHeadView::create({0, 0, frame().width(), ShowPostsHeadView::kHeightPoints});
    showPostsHeadView_->setDelegate(self());
    showPostsHeadView_->joinShowPostsBtn()->addTarget(self(), "onClickedJoinShow", &ShowPostsTableView::onClickedJoinShow,
                                                      kit::ControlEvents::TouchUpInside);
    addSubview(showPostsHeadView_);
    showPostsHeadView_->refreshLastUpdatedDate();
}

int ShowPostsTableView::ownUserId() const
{
    return settings().getUserId().intValue();
}

void ShowPostsTableView::initObjects()
{
    loadFromFirstPage();
}

void ShowPostsTableView::loadFromFirstPage()
{
    board_.restart(settings().getShowPostsType().intValue());
    showPostsHeadView_->setPostType(board_.isShowingOwnList() ? ShowPostsHeadView::ListKind::Own
                                                              : ShowPostsHeadView::ListKind::Square);
    requestToGetShowPosts();
}

void ShowPostsTableView::syncRequestFlag()
{
    setIsRequesting(board_.isRequesting());
}

void ShowPostsTableView::requestToGetShowPosts()
{
    send(board_.sendPage());
    syncRequestFlag();
}

void ShowPostsTableView::send(const ShowPostsBoard::Ticket& ticket)
{
    const auto board = self();
    ActivityUI::getShowOrderList(ticket.pageNum, ticket.listUserId)
        .sendReadInBackground(
            &ShowPostsBoard::readPage,
            [board, ticket](const std::optional<ShowPostsBoard::Page>& page) { board->takePage(ticket, page); },
            [board, ticket](const kit::Error& error) { board->handleFailure(ticket, error); });
}

void ShowPostsTableView::takePage(const ShowPostsBoard::Ticket& ticket, const std::optional<ShowPostsBoard::Page>& page)
{
    if (!page) {
        endRequest(ticket);
        return;
    }
    const auto changes = board_.applyPage(ticket, *page);
    syncRequestFlag();
    if (!changes) {
        if (!board_.isRequesting())
            stopLoading();
        return;
    }
    applyChanges(*changes);
    footer_->setHidden(true);
    setButtonStatus();
    showPostsHeadView_->setState(ShowPostsHeadView::State::Normal);
    LoadingView::showLoadingView().actViewStopAnimation();
}

void ShowPostsTableView::handleFailure(const ShowPostsBoard::Ticket& ticket, const kit::Error& error)
{
    // A transport error ends the attempt; its later time-out is not the
    // request under way any more and sends nothing.
    if (error.code() != AsynURLConnection::kTimeoutErrorCode) {
        endRequest(ticket);
        return;
    }
    switch (board_.timedOut(ticket)) {
    case ShowPostsBoard::AfterTimeout::Ignore:
        return;
    case ShowPostsBoard::AfterTimeout::SendAgain:
        send(board_.again(ticket));
        return;
    case ShowPostsBoard::AfterTimeout::GiveUp:
        syncRequestFlag();
        stopLoading();
        return;
    }
}

void ShowPostsTableView::endRequest(const ShowPostsBoard::Ticket& ticket)
{
    if (!board_.endWithoutPage(ticket))
        return;
    syncRequestFlag();
    stopLoading();
}

void ShowPostsTableView::stopLoading()
{
    footer_->setHidden(true);
    if (showPostsHeadView_->state() == ShowPostsHeadView::State::Loading)
        showPostsHeadView_->setState(ShowPostsHeadView::State::Normal);
    LoadingView::showLoadingView().actViewStopAnimation();
}

void ShowPostsTableView::applyChanges(const ShowPostsBoard::RowChanges& changes)
{
    showTip(changes.tip);
    apply(changes, kit::TableViewRowAnimation::Fade);
    if (!changes.reloadsTable && !changes.insertions.empty())
        kit::Animation::animate(kPageRowsSeconds, 0, kit::AnimationOptions::None, [] {}, nullptr);
}

void ShowPostsTableView::showTip(ShowPostsBoard::Tip tip)
{
    if (tip == ShowPostsBoard::Tip::Keep)
        return;
    if (tip_) {
        tip_->removeFromSuperview();
        tip_.reset();
    }
    if (tip == ShowPostsBoard::Tip::Hide)
        return;
    tip_ = ViewTip::create({0, 0, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight()});
    tip_->setViewTipByImage(kit::Image::named(kTipImage, kit::Screen::main().scale()));
    tip_->setViewTipByContent(kTipText);
    insertSubviewAt(tip_, 0);
}

void ShowPostsTableView::setButtonStatus()
{
    const auto& button = showPostsHeadView_->joinShowPostsBtn();
    if (board_.canWrite()) {
        button->setTitle(chancesTitle(board_.chances()), kit::ControlState::Normal);
        button->setBackgroundImage(ColorChangeTo::createImageWithColor(kJoinGreen), kit::ControlState::Normal);
        button->setBackgroundImage(ColorChangeTo::createImageWithColor(kJoinGreenHighlighted),
                                   kit::ControlState::Highlighted);
        button->setTitleColor(kit::Color::white(), kit::ControlState::Normal);
        button->setTitleColor(kit::Color::white(), kit::ControlState::Highlighted);
        button->setEnabled(true);
        return;
    }
    button->setTitle(ShowPostsHeadView::kNoChanceTitle, kit::ControlState::Disabled);
    button->setBackgroundImage(ColorChangeTo::createImageWithColor(ShowPostsHeadView::kDisabledGrey),
                               kit::ControlState::Disabled);
    button->setTitleColor(kJoinGreen, kit::ControlState::Disabled);
    button->setEnabled(false);
}

void ShowPostsTableView::onClickedJoinShow()
{
    const auto composer = CommentViewController::create();
    composer->setDelegate(self());
    composer->setCommentType(kShowOffComposer);
    composer->setShowGoldOne(board_.showGoldOne());
    composer->setShowGoldTwo(board_.showGoldTwo());
    if (const auto root = rootNavigation())
        root->presentViewController(composer, true);
}

void ShowPostsTableView::reloadView(const kit::Value& item)
{
    const int own = ownUserId();
    settings().setShowPostsType(own);
    showTip(ShowPostsBoard::Tip::Hide);
    showPostsHeadView_->setPostType(ShowPostsHeadView::ListKind::Own);
    const auto changes = board_.takeNewPost(own);
    if (!changes) {
        requestToGetShowPosts();
        return;
    }
    showPostsHeadView_->showTextLab()->setText(ShowPostsHeadView::kBackToSquareText);
    setButtonStatus();
    applyChanges(*changes);
    const auto board = self();
    later(kNewPostInsertDelaySeconds, [board, item] { board->insertNewPost(item); });
}

void ShowPostsTableView::insertNewPost(const kit::Value& post)
{
    const auto changes = board_.insertNewPost(post);
    const auto board = self();
    later(kNewPostRowDelaySeconds, [board, changes] {
        kit::Animation::animate(
            kNewPostScrollSeconds, 0, kit::AnimationOptions::None,
            [board, changes] {
                if (!changes.insertions.empty())
                    board->scrollToRowAtIndexPath(changes.insertions.front(), kit::TableViewScrollPosition::Middle,
                                                  kit::Animated::No);
            },
            [board, changes](bool) {
                board->showTip(ShowPostsBoard::Tip::Hide);
                if (changes.reloadsTable)
                    board->reloadData();
                else if (!changes.insertions.empty())
                    board->insertRowsAtIndexPaths(changes.insertions, kit::TableViewRowAnimation::Top);
            });
    });
}

void ShowPostsTableView::showPostsRefreshTableHeaderDidTriggerRefresh(ShowPostsHeadView& header)
{
    if (header.state() != ShowPostsHeadView::State::Pulling)
        return;
    const int current = board_.switchList(ownUserId());
    settings().setShowPostsType(current);
    if (header.postType() != ShowPostsHeadView::ListKind::Square) {
        header.setPostType(ShowPostsHeadView::ListKind::Square);
        if (!settings().getIsHavePullMyPosts().boolValue())
            settings().setIsHavePullMyPosts(true);
    } else {
        header.setPostType(ShowPostsHeadView::ListKind::Own);
        if (!settings().getIsHavePullShowPosts().boolValue())
            settings().setIsHavePullShowPosts(true);
    }
    header.showPostsRefreshScrollViewDataSourceDidFinishedLoading(*this);
}

bool ShowPostsTableView::showPostsRefreshTableHeaderDataSourceIsLoading(ShowPostsHeadView&)
{
    // A switch is made at once, inside the header's call, so the board is
    // never busy switching when the header asks.
    return false;
}

void ShowPostsTableView::showPostsBeginToRequestData()
{
    const auto board = self();
    later(kSwitchRequestDelaySeconds, [board] { board->requestToGetShowPosts(); });
}

int ShowPostsTableView::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return board_.rowCount();
}

std::shared_ptr<kit::TableViewCell> ShowPostsTableView::tableViewCellForRowAtIndexPath(kit::TableView&,
                                                                                     const kit::IndexPath& indexPath)
{
    if (indexPath.row() == 0) {
        auto spacer = dequeueReusableCellWithIdentifier(kSpacerReuseIdentifier);
        if (!spacer) {
            spacer = kit::TableViewCell::create(kSpacerReuseIdentifier);
            spacer->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
            spacer->setBackgroundColor(kit::Color::clear());
        }
        return spacer;
    }
    auto cell = std::dynamic_pointer_cast<ShowPostsCell>(dequeueReusableCellWithIdentifier(ShowPostsCell::kReuseIdentifier));
    if (!cell)
        cell = ShowPostsCell::create();
    if (const auto post = board_.postAt(indexPath.row()))
        cell->showCellContent(*post);
    return cell;
}

double ShowPostsTableView::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    if (indexPath.row() == 0) {
        const auto& s = settings();
        return ShowPostsBoard::spacerRowHeight(s.getIsHavePullShowPosts().boolValue() &&
                                               s.getIsHavePullMyPosts().boolValue());
    }
    const auto post = board_.postAt(indexPath.row());
    return post ? ShowPostsCell::rowHeight(*post) : ShowPostsCell::kRowHeightBesidesText;
}

void ShowPostsTableView::tableViewDidSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    const auto post = board_.postAt(indexPath.row());
    if (!post)
        return;
    deselectRowAtIndexPath(indexPath, kit::Animated::Yes);
    if (const auto root = rootNavigation())
        root->pushViewController(ShowPostsDetailViewController::initWithDetail(post), true);
}

void ShowPostsTableView::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    showPostsHeadView_->showPostsRefreshScrollViewDidScroll(scrollView);
    footer_->setHidden(true);
}

void ShowPostsTableView::scrollViewDidEndDraggingWillDecelerate(kit::ScrollView& scrollView, bool)
{
    showPostsHeadView_->showPostsRefreshScrollViewDidEndDragging(scrollView);
}

void ShowPostsTableView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    const double offsetY = scrollView.contentOffset().y;
    const double visibleBottom = offsetY + scrollView.frame().height() - scrollView.contentInset().bottom;
    switch (board_.pagingAtEndOfScroll(offsetY, visibleBottom, scrollView.contentSize().height, footer_->isHidden())) {
    case ShowPostsBoard::Paging::Nothing:
        return;
    case ShowPostsBoard::Paging::HideFooter:
        footer_->setHidden(true);
        return;
    case ShowPostsBoard::Paging::AskNextPage:
        footer_->setHidden(false);
        requestToGetShowPosts();
        return;
    }
}
