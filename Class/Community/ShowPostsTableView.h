#pragma once

#include "Community/ShowPostsBoard.h"
#include "Community/ShowPostsFeed.h"
#include "Community/ShowPostsFeedDelegate.h"
#include "Community/ShowPostsHeadView.h"
#include "Community/ShowPostsRefreshTableHeaderDelegate.h"
#include "LB_Utilities/ReloadableListView.h"
#include "LB_Utilities/ScreenRequests.h"
#include "LB_Utilities/TablePullToLoadingView.h"
#include "LB_Utilities/ViewTip.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"

#include <memory>
#include <optional>

// The board of show-off posts, the middle page of the activity centre: the
// square (everybody's approved posts) or the user's own posts in every
// state, switched by pulling the table past its header's threshold. The
// header carries the join button, which opens the composer for a show-off
// post while the user has chances left; the post the composer hands back
// goes on top of the own list without asking the service again. The board
// pages through the list as the user scrolls to its end, shows a tip on an
// empty own list, and opens a post's detail when a post is tapped.
//
// What the board shows is ShowPostsBoard's; its feed (ShowPostsFeed) sends
// the requests and decides what their replies, a pull, a tap and the
// composer's post change; the board draws: it applies the row changes, the
// tip, the join button, the header's states and the new post's arrival.
// Whatever way a request ends, the request flag clears and the header leaves
// its loading state, so the root tab bar can always reload the board. The
// board takes its screen's ScreenRequests (a board made alone has its own),
// so its requests end with the screen; resume() sends again what the leave
// cut off.
//
// The activity centre creates the board with its view and keeps it; the
// board is its own data source and delegate, and its header's. Main thread
// only.
class ShowPostsTableView : public ReloadableListView,
                           public kit::TableViewDataSource,
                           public kit::TableViewDelegate,
                           public ShowPostsRefreshTableHeaderDelegate,
                           public ShowPostsFeedDelegate {
public:
    static constexpr double kFooterHeight = 20;
    static constexpr double kSwitchRequestDelaySeconds = 1.0;
    static constexpr double kNewPostInsertDelaySeconds = 0.5;
    static constexpr double kNewPostRowDelaySeconds = 0.2;
    static constexpr double kNewPostScrollSeconds = 0.3;
    static constexpr double kPageRowsSeconds = 0.5;
    static constexpr const char* kSpacerReuseIdentifier = "Cell";
    static constexpr const char* kChancesFormat = "您有%d次晒单机会";
    static constexpr const char* kTipImage = "a3.png";
    static constexpr const char* kTipText = "炫一炫您的宝贝\n让小伙伴羡慕嫉妒恨";
    static constexpr kit::Color kJoinGreen = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kJoinGreenHighlighted = kit::Color::rgb(160, 210, 90);

    static std::shared_ptr<ShowPostsTableView> create(const kit::Rect& frame,
                                                      std::shared_ptr<ScreenRequests> requests =
                                                          std::make_shared<ScreenRequests>());
    ShowPostsTableView(Token token, const kit::Rect& frame);

    // Reloads page 1 of the list chosen last.
    void initObjects() override;
    // Only a board that holds neither list and has no page request under way
    // loads again when its page is chosen.
    bool needsLoadWhenChosen() const override
    {
        return !showPosts() && !myShowPosts() && !board().isRequesting();
    }
    // The screen is back: the page request its leave cut off goes again.
    void resume() { feed_->resume(); }

    const ShowPostsBoard& board() const { return feed_->board(); }
    const std::shared_ptr<ShowPosts>& showPosts() const { return board().showPosts(); }
    const std::shared_ptr<ShowPosts>& myShowPosts() const { return board().myShowPosts(); }
    const std::shared_ptr<ShowPostsHeadView>& showPostsHeadView() const { return showPostsHeadView_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }
    const std::shared_ptr<ViewTip>& tip() const { return tip_; }

    // Opens the composer for a show-off post.
    void onClickedJoinShow();

    // ShowPostsRefreshTableHeaderDelegate.
    void showPostsRefreshTableHeaderDidTriggerRefresh(ShowPostsHeadView& header) override;
    bool showPostsRefreshTableHeaderDataSourceIsLoading(ShowPostsHeadView& header) override;
    void showPostsBeginToRequestData() override;

    // TableViewDataSource and TableViewDelegate.
    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(kit::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    // ShowPostsFeedDelegate.
    void showPostsFeedRequesting(bool requesting) override;
    void showPostsFeedShowsOwnList(bool own) override;
    void showPostsFeedChangedRows(const ShowPostsBoard::RowChanges& changes) override;
    void showPostsFeedEndedWithoutPage() override;
    void showPostsFeedTookNewPost(const std::optional<ShowPostsBoard::RowChanges>& changes,
                                  const kit::Value& post) override;

private:
    std::shared_ptr<ShowPostsTableView> self();
    void refrushView();
    void applyChanges(const ShowPostsBoard::RowChanges& changes);
    void showTip(ShowPostsBoard::Tip tip);
    void setButtonStatus();
    void insertNewPost(const kit::Value& post);

    std::shared_ptr<ShowPostsFeed> feed_;
    std::shared_ptr<ShowPostsHeadView> showPostsHeadView_;
    std::shared_ptr<TablePullToLoadingView> footer_;
    std::shared_ptr<ViewTip> tip_;
};
