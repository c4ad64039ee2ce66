/*
 * Draws the board of show-off posts from the ShowPostsBoard it holds weakly. The feed's calls
 * bring row changes, the tip, the join button's state and header states. The header's pull calls
 * switch the list through Paging. Scrolling to rest at the end asks the board whether to page.
 * Taps go out through Taps. A composer's new post lands in a timed sequence: rows apply at once,
 * the post is placed after 0.5 s, and after a further 0.2 s a 0.3 s scroll runs and its row is
 * inserted at the end.
 */
#include "Community/ShowPostsTableView.h"

#include "Base/MyUserDefault.h"
#include "Community/ShowPostsCell.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Image.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/Animation.h"
#include "UI/Screen.h"

#include <string>

namespace {

constexpr const char* kChancesPlaceholder = "%d";

MyUserDefault& settings()
{
    return MyUserDefault::standardUserDefaults();
}

std::string chancesTitle(int chances)
{
    // The first %d in the format becomes the count: with 3 chances the title reads "您有3次晒单机会".
    std::string title = ShowPostsTableView::kChancesFormat;
    title.replace(title.find(kChancesPlaceholder), std::string(kChancesPlaceholder).size(), std::to_string(chances));
    return title;
}

void later(double seconds, std::function<void()> block)
{
    // Each delayed block runs once on the main run loop after the given seconds, in the common
    // mode.
    kit::RunLoop::main().perform(std::move(block), seconds, kit::Mode::Common);
}

}

std::shared_ptr<ShowPostsTableView> ShowPostsTableView::create(const kit::Rect& frame)
{
    auto board = std::make_shared<ShowPostsTableView>(Token{}, frame);
    // The board is its own data source and delegate. The header is built before the footer, and
    // both are built here rather than in the constructor, because refrushView uses self(), which
    // needs the shared_ptr made just above.
    board->setDataSource(board);
    board->setDelegate(board);
    board->setSeparatorColor(kit::Color::clear());
    board->refrushView();
    board->footer_ = TablePullToLoadingView::create({0, 0, ScreenMetrics::screenWidth(), kFooterHeight});
    board->footer_->setHidden(true);
    board->setTableFooterView(board->footer_);
    return board;
}

ShowPostsTableView::ShowPostsTableView(Token token, const kit::Rect& frame) : ReloadableListView(token, frame) {}

std::shared_ptr<ShowPostsTableView> ShowPostsTableView::self()
{
    // shared_from_this only works once a shared_ptr owns the board, which is why create() is the
    // only way in.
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

const ShowPostsBoard& ShowPostsTableView::board() const
{
    // Once the owner of the board has gone, every data source call reads a default-built
    // ShowPostsBoard instead of a dangling one.
    static const ShowPostsBoard kNothing;
    const auto board = board_.lock();
    return board ? *board : kNothing;
}

// --- What the feed tells ---------------------------------------------------

void ShowPostsTableView::showPostsFeedRequesting(bool requesting)
{
    setIsRequesting(requesting);
}

void ShowPostsTableView::showPostsFeedShowsOwnList(bool own)
{
    showPostsHeadView_->setPostType(own ? ShowPostsHeadView::ListKind::Own : ShowPostsHeadView::ListKind::Square);
}

void ShowPostsTableView::showPostsFeedChangedRows(const ShowPostsBoard::RowChanges& changes)
{
    // A page or switch has landed: the footer's spinner hides, the join button follows the new
    // chances, and the header leaves whatever state it was in.
    applyChanges(changes);
    footer_->setHidden(true);
    setButtonStatus();
    showPostsHeadView_->setState(ShowPostsHeadView::State::Normal);
}

void ShowPostsTableView::showPostsFeedEndedWithoutPage()
{
    footer_->setHidden(true);
    // Only a loading header is reset; a header in the pulling state is left to the drag under way.
    if (showPostsHeadView_->state() == ShowPostsHeadView::State::Loading)
        showPostsHeadView_->setState(ShowPostsHeadView::State::Normal);
}

void ShowPostsTableView::applyChanges(const ShowPostsBoard::RowChanges& changes)
{
    // The tip is settled before the rows change, so an empty own list shows its tip as its rows
    // fade.
    showTip(changes.tip);
    apply(changes, kit::TableViewRowAnimation::Fade);
    if (!changes.reloadsTable && !changes.insertions.empty())
        kit::Animation::animate(kPageRowsSeconds, 0, kit::AnimationOptions::None, [] {}, nullptr);
}

void ShowPostsTableView::showTip(ShowPostsBoard::Tip tip)
{
    // Keep leaves any tip as it is; every other value first removes the current tip, and Hide
    // stops there.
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
    // Index 0 puts the full-screen tip beneath every other subview, behind the rows.
    insertSubviewAt(tip_, 0);
}

void ShowPostsTableView::setButtonStatus()
{
    const auto& button = showPostsHeadView_->joinShowPostsBtn();
    // With chances left, the Normal and Highlighted states get the count title, green backgrounds
    // and a white title. Otherwise only the Disabled state is set, with the no-chance title, grey
    // background and green title, and the button is turned off.
    if (board().canWrite()) {
        button->setTitle(chancesTitle(board().chances()), kit::ControlState::Normal);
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
    taps_.join();
}

void ShowPostsTableView::showPostsFeedTookNewPost(const std::optional<ShowPostsBoard::RowChanges>& changes,
                                                  const kit::Value& post)
{
    showTip(ShowPostsBoard::Tip::Hide);
    showPostsHeadView_->setPostType(ShowPostsHeadView::ListKind::Own);
    // Without row changes the post is not placed; the header still shows the own list and the tip
    // is gone.
    if (!changes)
        return;
    showPostsHeadView_->showTextLab()->setText(ShowPostsHeadView::kBackToSquareText);
    // Run before the rows, so the join button's chances are current.
    setButtonStatus();
    applyChanges(*changes);
    const auto board = self();
    // The lambda holds a shared board, so the board outlives the delay even if its holder lets it
    // go.
    later(kNewPostInsertDelaySeconds, [board, post] { board->insertNewPost(post); });
}

void ShowPostsTableView::insertNewPost(const kit::Value& post)
{
    // The feed decides where the post goes; the board only animates what it gets back.
    const auto changes = paging_.placeNewPost(post);
    const auto board = self();
    later(kNewPostRowDelaySeconds, [board, changes] {
        kit::Animation::animate(
            kNewPostScrollSeconds, 0, kit::AnimationOptions::None,
            [board, changes] {
                // The scroll reaches the first inserted row before that row exists; the rows are
                // added in the completion block.
                if (!changes.insertions.empty())
                    board->scrollToRowAtIndexPath(changes.insertions.front(), kit::TableViewScrollPosition::Middle,
                                                  kit::Animated::No);
            },
            [board, changes](bool) {
                board->showTip(ShowPostsBoard::Tip::Hide);
                // A full reload replaces the row insertion when the feed asks for one.
                if (changes.reloadsTable)
                    board->reloadData();
                else if (!changes.insertions.empty())
                    board->insertRowsAtIndexPaths(changes.insertions, kit::TableViewRowAnimation::Top);
            });
    });
}

void ShowPostsTableView::showPostsRefreshTableHeaderDidTriggerRefresh(ShowPostsHeadView& header)
{
    // A release that did not reach pulling does not switch.
    if (header.state() != ShowPostsHeadView::State::Pulling)
        return;
    // The feed switches at once and reports the new kind; the header then ends its loading within
    // this same call.
    header.setPostType(paging_.switchList());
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
    // Called once the header's animations after a switch are over; the page is asked for 1 s
    // later.
    paging_.askPageAfter(kSwitchRequestDelaySeconds);
}

int ShowPostsTableView::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return board().rowCount();
}

std::shared_ptr<kit::TableViewCell> ShowPostsTableView::tableViewCellForRowAtIndexPath(kit::TableView&,
                                                                                     const kit::IndexPath& indexPath)
{
    // Row 0 is a blank, clear, unselectable spacer above the posts.
    if (indexPath.row() == 0) {
        auto spacer = dequeueReusableCellWithIdentifier(kSpacerReuseIdentifier);
        if (!spacer) {
            spacer = kit::TableViewCell::create(kSpacerReuseIdentifier);
            spacer->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
            spacer->setBackgroundColor(kit::Color::clear());
        }
        return spacer;
    }
    // A reused cell of any other type is dropped and a new cell made.
    auto cell = std::dynamic_pointer_cast<ShowPostsCell>(dequeueReusableCellWithIdentifier(ShowPostsCell::kReuseIdentifier));
    if (!cell)
        cell = ShowPostsCell::create();
    if (const auto post = board().postAt(indexPath.row()))
        cell->showCellContent(*post);
    return cell;
}

double ShowPostsTableView::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    if (indexPath.row() == 0) {
        const auto& s = settings();
        // The spacer's height depends on whether the user has pulled away from both lists, read
        // from the settings.
        return ShowPostsBoard::spacerRowHeight(s.getIsHavePullShowPosts().boolValue() &&
                                               s.getIsHavePullMyPosts().boolValue());
    }
    const auto post = board().postAt(indexPath.row());
    // A row with no post, for instance after the board has gone, takes the height of a cell
    // without text.
    return post ? ShowPostsCell::rowHeight(*post) : ShowPostsCell::kRowHeightBesidesText;
}

void ShowPostsTableView::tableViewDidSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    // The spacer and any row without a post are ignored without deselecting.
    if (!board().postAt(indexPath.row()))
        return;
    deselectRowAtIndexPath(indexPath, kit::Animated::Yes);
    taps_.chosePost(indexPath.row());
}

void ShowPostsTableView::scrollViewDidScroll(kit::ScrollView& scrollView)
{
    showPostsHeadView_->showPostsRefreshScrollViewDidScroll(scrollView);
    // The footer's spinner hides whenever the table moves; only a rest at the end can show it
    // again.
    footer_->setHidden(true);
}

void ShowPostsTableView::scrollViewDidEndDraggingWillDecelerate(kit::ScrollView& scrollView, bool)
{
    showPostsHeadView_->showPostsRefreshScrollViewDidEndDragging(scrollView);
}

void ShowPostsTableView::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    const double offsetY = scrollView.contentOffset().y;
    // The visible bottom is the offset plus the table's height less its bottom inset: with offset
    // 500, height 600 and inset 49 it is 1051.
    const double visibleBottom = offsetY + scrollView.frame().height() - scrollView.contentInset().bottom;
    switch (board().pagingAtEndOfScroll(offsetY, visibleBottom, scrollView.contentSize().height, footer_->isHidden())) {
    case ShowPostsBoard::Paging::Nothing:
        return;
    case ShowPostsBoard::Paging::HideFooter:
        footer_->setHidden(true);
        return;
    case ShowPostsBoard::Paging::AskNextPage:
        // The spinner shows before the next page is asked for.
        footer_->setHidden(false);
        paging_.askNextPage();
        return;
    }
}
