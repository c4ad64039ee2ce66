#pragma once

#include "Community/ShowPostsBoard.h"
#include "Community/ShowPostsFeedDelegate.h"
#include "Community/ShowPostsHeadView.h"
#include "Community/ShowPostsRefreshTableHeaderDelegate.h"
#include "Presentation/ReloadableListView.h"
#include "Presentation/TablePullToLoadingView.h"
#include "Presentation/ViewTip.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"

#include <functional>
#include <memory>
#include <optional>

// The board of show-off posts, the middle page of the activity centre: the
// square (everybody's approved posts) or the user's own posts in every
// state, switched by pulling the table past its header's threshold. The
// header carries the join button, enabled while the user has chances left;
// the post the composer hands back goes on top of the own list without
// asking the service again. The board pages through the list as the user
// scrolls to its end and shows a tip on an empty own list.
//
// What the board shows is ShowPostsBoard's, which its feed (ShowPostsFeed)
// loads and changes; the feed decides what the replies, a pull and the
// composer's post change; the board draws: it applies the row changes, the
// tip, the join button, the header's states and the new post's arrival. It
// reports what the user does: a pull, a rest at the end and the place the
// new post takes go to the feed (Paging); a tap on a post or on the join
// button goes to the screen that holds the board (Taps), which opens the
// post's detail or the composer. Whatever way a request ends, the request
// flag clears and the header leaves its loading state, so the root tab bar
// can always reload the board.
//
// The screen's controller owns the feed and the board; the board holds what
// it draws weakly. The board is its own data source and delegate, and its
// header's. Main thread only.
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

    // What the board reports to its feed.
    struct Paging {
        // A pull switched the list: the kind of list shown now.
        std::function<ShowPostsHeadView::ListKind()> switchList = [] { return ShowPostsHeadView::ListKind::Square; };
        // A page is wanted after `seconds` (a pull's switch settles first).
        std::function<void(double seconds)> askPageAfter = [](double) {};
        // The board came to rest at its end with a further page to show.
        std::function<void()> askNextPage = [] {};
        // The post the composer handed back goes on top: the rows to change.
        std::function<ShowPostsBoard::RowChanges(const kit::Value& post)> placeNewPost = [](const kit::Value&) {
            return ShowPostsBoard::RowChanges{};
        };
    };
    // What the board reports to the screen that holds it.
    struct Taps {
        std::function<void(int row)> chosePost = [](int) {};
        std::function<void()> join = [] {};
    };

    static std::shared_ptr<ShowPostsTableView> create(const kit::Rect& frame);
    ShowPostsTableView(Token token, const kit::Rect& frame);

    // What the board draws; an empty board once it has gone.
    void setBoard(std::weak_ptr<const ShowPostsBoard> board) { board_ = std::move(board); }
    void setPaging(Paging paging) { paging_ = std::move(paging); }
    void setTaps(Taps taps) { taps_ = std::move(taps); }

    const ShowPostsBoard& board() const;
    const std::shared_ptr<ShowPosts>& showPosts() const { return board().showPosts(); }
    const std::shared_ptr<ShowPosts>& myShowPosts() const { return board().myShowPosts(); }
    const std::shared_ptr<ShowPostsHeadView>& showPostsHeadView() const { return showPostsHeadView_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }
    const std::shared_ptr<ViewTip>& tip() const { return tip_; }

    // The join button: reported to the screen, which opens the composer.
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

    std::weak_ptr<const ShowPostsBoard> board_;
    Paging paging_;
    Taps taps_;
    std::shared_ptr<ShowPostsHeadView> showPostsHeadView_;
    std::shared_ptr<TablePullToLoadingView> footer_;
    std::shared_ptr<ViewTip> tip_;
};
