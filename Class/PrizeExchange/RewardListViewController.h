#pragma once

#include "Presentation/LoadingClaim.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/PagedFeed.h"
#include "Presentation/ScreenRequests.h"
#include "PrizeExchange/RewardRecordList.h"
#include "UI/GestureRecognizer.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/ViewController.h"
#include "Wire/AwardUI.h"
#include "Wire/MoneyMoved.h"

#include <memory>

class HeadToolBar;
class MScrollVIew;
class TablePullToLoadingView;
class ViewTip;

// The exchange records "兑奖记录": the user's orders, page by page as
// GetAwardRecord returns them, kept in a RewardRecordList and asked for
// through the screen's PagedFeed, which the screen owns; one RewardListCell
// a row, cells reused as rows scroll off, heights from the order's type
// alone. A user without orders sees the placeholder "您还没有兑换任何奖品".
// The first page shows the loading animation, a further page the footer;
// both show until the request ends. The next page is asked for when the user
// lifts the finger more than kOverPullPoints past the end of the list, and
// when the list comes to rest at its end, while no page is loading, after a
// scroll no finger made: the mouse wheel, which scrolls within the content
// and lifts no finger, pages the records as it pages every list. A
// refusal or an unreadable reply leaves the list as it was; a transport
// error changes nothing, the time-out that follows decides. Time-outs follow
// TimeoutRetry; when it gives up, the shared network alert shows, whose
// button sends the page once more.
//
// The records follow the orders while they show: when the wire says that
// the orders changed (MoneyMoved: an order paid, a delivery told by its
// push), the first page is read again and merged in place, a new order on
// top and a delivered one with its new status, without the loading
// animation.
//
// Two ways in: right after a paid order, from the prize detail and the
// exchange forms, with setIsRootPush(true); and from the account tab in its
// ordinary mode (create() and a push, nothing more). The back button always
// returns to the root of the navigation. With the flag, the swipe from the
// left edge returns there too. (The prize tab reads its prizes again from
// page 1 on the paid order's own word, MoneyMoved.)
//
// The screen drops its list and its table when it disappears and builds them
// again, from page 1, when it shows again; replies to the dropped list change
// nothing, and its loading animation stops with it. Main thread only.
class RewardListViewController : public kit::ViewController,
                                 public kit::TableViewDataSource,
                                 public kit::TableViewDelegate,
                                 public kit::GestureRecognizerDelegate {
public:
    static constexpr const char* kTitle = "兑奖记录";
    static constexpr const char* kEmptyText = "您还没有兑换任何奖品";
    static constexpr int kNetAlertTag = NetPrompt::kScreenRequestTag;
    static constexpr double kOverPullPoints = 40;
    // How far the list's bottom may fall short of the content's end and still
    // count as resting at the end.
    static constexpr double kBottomSlackPoints = 1;
    static constexpr double kTableShortening = 20;
    static constexpr int kContainerPages = 3;

    static std::shared_ptr<RewardListViewController> create();

    bool isRootPush() const { return isRootPush_; }
    void setIsRootPush(bool isRootPush) { isRootPush_ = isRootPush; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Resets the paging: page 1 next.
    void initWithObjects();
    void requestToGetRewardList();
    void showTipView();

    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<kit::TableView>& tableView0() const { return tableView0_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }
    using Orders = RewardRecordList::Orders;

    // Whether a page request is under way: from the request until its page
    // is taken, it fails or is given up.
    bool isRequesting() const { return records().isRequesting(); }
    // The orders received so far; nothing before the first page.
    const Orders* allLogs() const { return records().hasTakenPage() ? &records().orders() : nullptr; }

    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(kit::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(kit::GestureRecognizer& recognizer,
                                                                         kit::GestureRecognizer& other) override;

private:
    using Pages = PagedFeed<RewardRecordList, AwardUI::RecordPage>;

    std::shared_ptr<RewardListViewController> self();
    void observeMoneyMoved();
    void moneyMoved(const MoneyMoved::Change& change);
    void buildList();
    void scheduleFirstRequest();
    Pages::Owner pagesOwner();
    static std::optional<AwardUI::RecordPage> readPage(const ServiceReply& reply);
    const RewardRecordList& records() const { return feed_->list(); }
    RewardRecordList& records() { return feed_->list(); }
    void showChangedRows(const kit::RowChanges& changes);
    void pageRequestEnded(Pages::Ending ending);
    void askAgainAfterAlert();
    void stopLoading();
    void hideTipView();
    // The bottom of what `scrollView` shows, in its content.
    static double shownBottom(const kit::ScrollView& scrollView);
    void askNextPage();
    void onClickBackBtn();

    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<kit::TableView> tableView0_;
    std::shared_ptr<TablePullToLoadingView> footer_;
    std::shared_ptr<ViewTip> tipView_;

    bool isFrist_ = true;
    // Shows the loading animation from the first page request until the
    // list requests nothing.
    LoadingClaim listLoading_;
    bool isRootPush_ = false;
    // A drag began and the list has not come to rest since: the drag's own
    // rule decides about the next page.
    bool dragged_ = false;
    // Ended when the list is dropped, so that a reply to a list since dropped changes nothing.
    std::shared_ptr<ScreenRequests> requests_ = std::make_shared<ScreenRequests>();
    std::shared_ptr<Pages> feed_;
};
