#pragma once

#include "ActivityCentre/TakePartFeed.h"
#include "ActivityCentre/TakePartFeedDelegate.h"
#include "LB_Utilities/ReloadableListView.h"
#include "LB_Utilities/ScreenRequests.h"
#include "LB_Utilities/TablePullToLoadingView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"

#include <memory>

// The daily activities on the first page of the activity centre: one row per
// activity (TakePartCell), loaded page by page by its feed (TakePartFeed),
// which sends the requests and decides; the list draws. It asks for page 1
// as it is made and at every initObjects(); resting at the end of the list
// asks the feed for the next page, with the loading footer showing until
// that page is in. A tap on a row has the feed open the activity's detail.
//
// The request flag is set when a request is sent and cleared when the feed
// ends it (its page applied, refused, or given up after its time-outs); the
// footer hides then, so paging and the tab bar's reload keep
// working. As the root tab bar expects, the flag reads false while the very
// first page loads.
//
// The list takes its screen's ScreenRequests (a list made alone has its
// own), so its requests end with the screen; resume() sends again what the
// leave cut off. The list is its own data source and delegate. The activity
// centre makes it when its view is built and keeps it for its whole life.
// Main thread only.
class TakePartTableView : public ReloadableListView,
                          public kit::TableViewDataSource,
                          public kit::TableViewDelegate,
                          public TakePartFeedDelegate {
public:
    static constexpr double kRowHeight = 74;

    static std::shared_ptr<TakePartTableView> create(const kit::Rect& frame,
                                                     std::shared_ptr<ScreenRequests> requests =
                                                         std::make_shared<ScreenRequests>());

    TakePartTableView(Token token, const kit::Rect& frame);

    // The reload from page 1: the rows shown stay until its page is in.
    void initObjects() override;
    // While no activity shows and no page request is under way.
    bool needsLoadWhenChosen() const override { return list().shownRows().empty() && !list().isRequesting(); }
    void requestToGetTakePart();
    // The screen is back: the page request its leave cut off goes again.
    void resume() { feed_->resume(); }

    const TakePartList& list() const { return feed_->list(); }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }

    // TableViewDataSource.
    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    // TableViewDelegate.
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

    // TakePartFeedDelegate.
    void takePartFeedStartedRequest() override;
    void takePartFeedChangedRows(const kit::RowChanges& changes) override;
    void takePartFeedEndedRequest() override;

private:
    std::shared_ptr<TakePartTableView> self();
    void build(std::shared_ptr<ScreenRequests> requests);
    void loadFromFirstPage();
    bool isAtEnd() const;

    std::shared_ptr<TakePartFeed> feed_;
    std::shared_ptr<TablePullToLoadingView> footer_;
};
