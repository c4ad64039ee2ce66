#pragma once

#include "ActivityCentre/TakePartFeedDelegate.h"
#include "ActivityCentre/TakePartList.h"
#include "Presentation/ReloadableListView.h"
#include "Presentation/TablePullToLoadingView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"

#include <functional>
#include <memory>

// The daily activities on the first page of the activity centre: one row per
// activity (TakePartCell) of the list it is given, which its feed
// (TakePartFeed) loads page by page and changes; the list draws. It asks
// for nothing itself: resting at the end of the list is reported (the feed
// asks for the next page while there is one, and the loading footer shows
// until that page is in), and a tap on a row is reported to the screen that
// holds the list, which opens the activity's detail.
//
// The request flag is set when the feed sends a request and cleared when it
// ends it (its page applied, refused, or given up after its time-outs); the
// footer hides then, so paging and the tab bar's reload keep working.
//
// The list holds what it draws weakly: the screen's controller owns the feed
// and the list. The list is its own data source and delegate. Main thread
// only.
class TakePartTableView : public ReloadableListView,
                          public kit::TableViewDataSource,
                          public kit::TableViewDelegate,
                          public TakePartFeedDelegate {
public:
    static constexpr double kRowHeight = 74;

    // Whether resting at the end asked for a further page.
    enum class NextPage { Asked, NoneLeft };

    static std::shared_ptr<TakePartTableView> create(const kit::Rect& frame);

    TakePartTableView(Token token, const kit::Rect& frame);

    // What the list draws; an empty list once it has gone.
    void setList(std::weak_ptr<const TakePartList> list) { list_ = std::move(list); }
    const TakePartList& list() const;
    // Told when the list comes to rest at its end.
    void setOnRestAtEnd(std::function<NextPage()> restedAtEnd) { restedAtEnd_ = std::move(restedAtEnd); }
    // Told the row the user chose.
    void setOnChooseRow(std::function<void(int row)> choseRow) { choseRow_ = std::move(choseRow); }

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
    void build();
    bool isAtEnd() const;

    std::weak_ptr<const TakePartList> list_;
    std::function<NextPage()> restedAtEnd_ = [] { return NextPage::NoneLeft; };
    std::function<void(int)> choseRow_ = [](int) {};
    std::shared_ptr<TablePullToLoadingView> footer_;
};
