#pragma once

#include "ActivityCentre/TakePartList.h"
#include "LB_Utilities/ReloadableListView.h"
#include "LB_Utilities/TablePullToLoadingView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "Wire/ActivityUI.h"

#include <memory>
#include <optional>

namespace kit {
class Error;
class NavigationController;
}

// The daily activities on the first page of the activity centre: one row per
// activity (TakePartCell), loaded page by page from ActivityUI/GetActList.
// It asks for page 1 as it is made and at every initObjects(); resting at the
// end of the list asks for the next page while the pages are not all in,
// with the loading footer showing until that page is in. A tap on a row
// opens the activity's detail on the root navigation controller.
//
// The request flag is set when a request is sent and cleared when its reply
// is applied, when the service refuses it (or answers something that is not
// a reply), and when the third time-out in a row gives up; the footer hides
// in each of those outcomes, so paging and the tab bar's reload keep
// working. The first two time-outs in a row send the request again. A reply
// counts only for the request under way (TakePartList). As the
// root tab bar expects, the flag reads false while the very first page loads,
// and reloadCount() counts only the reloads asked for after the list was made.
//
// The list is its own data source and delegate. The activity centre makes it
// when its view is built and keeps it for its whole life; a request's blocks
// keep the list until the reply. Main thread only.
class TakePartTableView : public ReloadableListView, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    static constexpr double kRowHeight = 74;

    static std::shared_ptr<TakePartTableView> create(const kit::Rect& frame);

    TakePartTableView(Token token, const kit::Rect& frame);

    // The reload from page 1: the rows shown stay until its page is in.
    void initObjects() override;
    // While no activity shows.
    bool needsLoadWhenChosen() const override { return list_.shownRows().empty(); }
    void requestToGetTakePart();

    const TakePartList& list() const { return list_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }

    // TableViewDataSource.
    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    // TableViewDelegate.
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

private:
    std::shared_ptr<TakePartTableView> self();
    void build();
    void loadFromFirstPage();
    void send(const TakePartList::Ticket& ticket);
    void takePage(const TakePartList::Ticket& ticket, const std::optional<ActivityUI::ActivityListPage>& page);
    void requestFailed(const TakePartList::Ticket& ticket, const kit::Error& error);
    void finishRequest();
    bool isAtEnd() const;

    TakePartList list_;
    std::shared_ptr<TablePullToLoadingView> footer_;
    std::weak_ptr<kit::NavigationController> nc_;
};
