#pragma once

#include "ActivityCentre/ShareCell.h"
#include "ActivityCentre/ShareFeedDelegate.h"
#include "ActivityCentre/ShareList.h"
#include "Presentation/ReloadableListView.h"
#include "Presentation/TablePullToLoadingView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"

#include <functional>
#include <memory>
#include <vector>

// The share-to-earn list "分享有奖", the third page of the activity centre:
// the operator's entries, a page at a time, each in a ShareCell with a
// praise and a share button. Its feed (ShareFeed) loads the entries and
// decides what their replies and the buttons do; the list draws the rows,
// the footer while a next page loads, and a praise at once on its button.
// Cells that scroll off show the rows that come on; a row's height comes
// from its entry (ShareCell::heightFor()), without a cell.
//
// It asks for nothing itself: resting at the end of the rows while there is
// a further page shows the footer and is reported to the feed (Paging), as
// is a tap on a praise button; a tap on a share button is reported to the
// screen that holds the list, over which the share sheet shows. The request
// flag is up from a page request until the feed ends it.
//
// The screen's controller owns the feed and the list; the list holds what
// it draws weakly. Main thread only.
class ShareTableView : public ReloadableListView,
                       public kit::TableViewDataSource,
                       public kit::TableViewDelegate,
                       public ShareFeedDelegate {
public:
    // What the list reports to its feed.
    struct Paging {
        // Rested at the end of the rows with a further page to show.
        std::function<void()> askNextPage = [] {};
        // The praise button of `row` was tapped, showing a praise or not.
        std::function<void(int row, bool buttonShowsPraised)> praise = [](int, bool) {};
    };

    static std::shared_ptr<ShareTableView> create(const kit::Rect& frame);
    ShareTableView(Token token, const kit::Rect& frame);

    // What the list draws; an empty list once it has gone.
    void setList(std::weak_ptr<const ShareList> list) { list_ = std::move(list); }
    void setPaging(Paging paging) { paging_ = std::move(paging); }
    // Told the row whose share button the user tapped.
    void setOnShare(std::function<void(int row)> share) { share_ = std::move(share); }

    const ShareList& list() const;
    const std::vector<kit::Value>& allShares() const { return list().entries(); }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }
    // The cell showing `row`, when it is on screen.
    std::shared_ptr<ShareCell> visibleCell(int row);
    // The praise the feed counted for `row` shows on its button at once.
    void showPraised(int row);

    void onClickedShare(kit::Control& sender);
    void onClickedPraise(kit::Control& sender);

    // TableViewDataSource and TableViewDelegate.
    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    // ShareFeedDelegate.
    void shareFeedStartedRequest() override;
    void shareFeedChangedRows(const kit::RowChanges& changes) override;
    void shareFeedEndedRequest() override;

private:
    std::shared_ptr<ShareTableView> self();
    void build();
    // A cell that scrolled off, or a new one whose buttons report to the list.
    std::shared_ptr<ShareCell> reusableCell(kit::TableView& tableView);

    std::weak_ptr<const ShareList> list_;
    Paging paging_;
    std::function<void(int)> share_ = [](int) {};
    std::shared_ptr<TablePullToLoadingView> footer_;
};
