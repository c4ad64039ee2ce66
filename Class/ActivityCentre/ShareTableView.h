#pragma once

#include "ActivityCentre/ShareCell.h"
#include "ActivityCentre/ShareFeed.h"
#include "ActivityCentre/ShareFeedDelegate.h"
#include "LB_Utilities/ReloadableListView.h"
#include "LB_Utilities/ScreenRequests.h"
#include "LB_Utilities/TablePullToLoadingView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"

#include <memory>

// The share-to-earn list "分享有奖", the third page of the activity centre:
// the operator's entries, a page at a time, each in a ShareCell with a
// praise and a share button. Its feed (ShareFeed) sends the requests and
// decides what their replies and the buttons do; the list draws the rows,
// the footer while a next page loads, and a praise at once on its button.
// Cells that scroll off show the rows that come on; a row's height comes
// from its entry (ShareCell::heightFor()), without a cell.
//
// It asks for page 1 as it is made and at every initObjects(); resting at
// the end of the rows asks for the next page while there is one. The
// request flag is up from a page request until the feed ends it. The list
// takes its screen's ScreenRequests (a list made alone has its own), so its
// requests end with the screen; resume() sends again what the leave cut
// off. The sheet shows over the screen that holds the list.
//
// The activity centre makes the list with its view and keeps it. Main
// thread only.
class ShareTableView : public ReloadableListView,
                       public kit::TableViewDataSource,
                       public kit::TableViewDelegate,
                       public ShareFeedDelegate {
public:
    static constexpr const char* kSharedToast = ShareFeed::kSharedToast;
    static constexpr const char* kPraiseAlertTitle = ShareFeed::kPraiseAlertTitle;
    static constexpr const char* kAlreadyPraisedMessage = ShareFeed::kAlreadyPraisedMessage;
    static constexpr const char* kEnoughTitle = ShareFeed::kEnoughTitle;
    static constexpr const char* kShareTitle = ShareFeed::kShareTitle;

    static std::shared_ptr<ShareTableView> create(const kit::Rect& frame,
                                                  std::shared_ptr<ScreenRequests> requests =
                                                      std::make_shared<ScreenRequests>());
    ShareTableView(Token token, const kit::Rect& frame);

    // Starts again from page 1; the rows shown stay until its reply.
    void initObjects() override;
    // A list without entries and without a page request under way loads
    // again when its page is chosen.
    bool needsLoadWhenChosen() const override { return list().isEmpty() && !list().isRequesting(); }
    // The screen is back: the page request its leave cut off goes again.
    void resume() { feed_->resume(); }

    const ShareList& list() const { return feed_->list(); }
    const std::vector<kit::Value>& allShares() const { return feed_->list().entries(); }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }
    // The cell showing `row`, when it is on screen.
    std::shared_ptr<ShareCell> visibleCell(int row);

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
    std::shared_ptr<kit::ViewController> shareFeedContainer() const override;

private:
    std::shared_ptr<ShareTableView> self();
    void build(std::shared_ptr<ScreenRequests> requests);
    // A cell that scrolled off, or a new one whose buttons report to the list.
    std::shared_ptr<ShareCell> reusableCell(kit::TableView& tableView);

    std::shared_ptr<ShareFeed> feed_;
    std::shared_ptr<TablePullToLoadingView> footer_;
};
