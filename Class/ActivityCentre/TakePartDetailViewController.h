#pragma once

#include "ActivityCentre/TakePartDetailRows.h"
#include "Community/ReloadViewDelegate.h"
#include "Foundation/Value.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/PagedFeed.h"
#include "Presentation/ScreenRequests.h"
#include "Presentation/TablePullToLoadingView.h"
#include "UI/Control.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/ViewController.h"
#include "Wire/ActivityUI.h"

#include <memory>
#include <string>

class CommentCell2;

// The screen "活动详情" of one daily activity: the activity with its text,
// up to three pictures and the button "参与评论" in the first row, then its
// comments page by page (ActivityUI/GetActDetail), or a tip row while there
// is none. The button opens the composer for an activity comment; the
// comment the service took comes back through reloadView() and goes first,
// without a reload. Resting at the end of the table asks for the next page
// while the pages are not all in, with the loading footer showing meanwhile.
//
// Two ways in: the daily list makes it with the activity's id
// (initWithTakePartId) and the screen asks for page 1 when its view loads;
// a push makes it plain, sets isPush and asks for page 1 itself before the
// screen is pushed. The table stays hidden and the shared loading animation
// runs until page 1 is in. The animation stops on every outcome: a page
// applied, a reply the service refused (or that was not a reply), the third
// time-out in a row (the first two send the request again), and the screen
// going away. The pages' requests go through PagedFeed: a screen that gave
// up shows no alert, but the network alert another screen shows asks again.
//
// The screen is pushed on the root navigation controller and lives until it
// is popped; a request's blocks keep it until the reply, but a reply that
// comes after the pop changes nothing. Main thread only.
class TakePartDetailViewController : public kit::ViewController,
                                     public kit::TableViewDataSource,
                                     public kit::TableViewDelegate,
                                     public ReloadViewDelegate {
public:
    static constexpr const char* kTitle = "活动详情";
    static constexpr const char* kBackTitle = "返回";
    static constexpr int kBackButtonTag = 1;
    static constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);
    static constexpr double kNewCommentSeconds = 0.5;

    // The push's way in.
    static std::shared_ptr<TakePartDetailViewController> create();
    // The daily list's way in, with the activity's id as decimal text.
    static std::shared_ptr<TakePartDetailViewController> initWithTakePartId(std::string takePartId);

    bool isPush() const { return isPush_; }
    void setIsPush(bool isPush) { isPush_ = isPush; }
    const kit::Value& takePartId() const { return takePartId_; }

    // Asks for the next page of the activity `activityId` (page 1 first).
    void requestToGetTakePartDetail(const kit::Value& activityId);

    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent) override;

    void onClickedJoinPL();
    void onClickBackBtn(kit::Control& sender);
    // ReloadViewDelegate: the comment the composer sent.
    void reloadView(const kit::Value& item) override;

    const TakePartDetailRows& rows() const { return pages_->list(); }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }

    // TableViewDataSource.
    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    // TableViewDelegate.
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

private:
    std::shared_ptr<TakePartDetailViewController> self();
    void initWithTableFrame(const kit::Rect& frame);
    using Pages = PagedFeed<TakePartDetailRows, ActivityUI::ActivityDetailPage>;

    Pages::Owner pagesOwner();
    TakePartDetailRows& shownRows() { return pages_->list(); }
    void showChangedRows(const kit::RowChanges& changes);
    void stopLoading();
    void insertNewComment(const kit::Value& item);
    void scrollFirstCommentToMiddle();
    bool isAtEnd() const;

    kit::Value takePartId_;
    bool isPush_ = false;
    std::shared_ptr<ScreenRequests> requests_ = std::make_shared<ScreenRequests>();
    std::shared_ptr<Pages> pages_;
    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<TablePullToLoadingView> footer_;
    // Configured for a comment to tell its row's height.
    std::shared_ptr<CommentCell2> sizingCell_;
};
