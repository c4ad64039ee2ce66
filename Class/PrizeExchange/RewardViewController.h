#pragma once

#include "Foundation/Value.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/PagedFeed.h"
#include "Presentation/ScreenRequests.h"
#include "PrizeExchange/RewardGoodsList.h"
#include "UI/Control.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "UI/ViewController.h"
#include "Wire/AwardUI.h"
#include "Wire/BeanBalance.h"
#include "Wire/MoneyMoved.h"

#include <memory>
#include <vector>

class ButtonRowView;
class GoodsModel;
class HeadToolBar;
class TablePullToLoadingView;

// The prize tab, the root screen of the third tab, where beans are spent.
// Under the top bar "奖品兑换", which shows the balance and whose left button
// shows the disclaimer, a row of four exchange buttons (QQ coins, phone
// credit, Alipay, Tenpay) opens the exchange forms, and below it the paged
// prize list shows two prizes a row (RewardGoodsView). A tap on a prize
// opens its detail; a push naming a prize ("PushReward" with "jp") opens
// that prize's detail at once. The disclaimer shows on the first appearance
// ever.
//
// The screen is the glue of its parts: RewardGoodsList holds the loaded and
// shown prizes and the paging and returns the row changes, AwardUI is the
// wire. The root tab bar creates the screen once, keeps it for the whole
// run, tells it when to reload from page 1 (initWithObjects; the very first
// call only prepares, as the screen's own load makes it) and asks it for the
// balance (requestForUserBeans).
//
// Page requests go through the tab's PagedFeed, which the tab owns. A reply
// without a body is a failure: the list and the balance stay as they were. A reply the list does not take (stale after a
// reload, a duplicate, out of order) changes nothing, not even the time of
// the last load that the tab bar's refresh rule reads ("rewordRefreshTime").
// A transport error changes nothing: the time-out that follows decides.
// Time-outs follow the one rule of the paged list (TimeoutRetry): when it
// gives up, the shared network alert shows, whose button sends the page
// again with the loading animation. A list given up is not under way any more, so the
// tab bar reloads it when the tab is chosen; and a list left empty by an
// outage asks for page 1 again when a flick or a pull comes to rest on it.
// While the service is away the prizes shown stay.
//
// The balance is BeanBalance's: the top bar shows the stored balance
// whenever money moved (MoneyMoved, the one word of a paid order, which the
// page reply's "Bean" passes through too); the tab reads none itself. The
// balance request asks the owner, joining a question under way; any reply or
// the owner giving up ends it, so the tab bar asks again on later visits. It
// shows no loading animation, and its end stops none: the list's animation
// is the list's until its page comes. A
// change of the orders (a paid order, a delivery) reads the prizes again
// from page 1, so that their stock is the service's: at once while the tab
// shows, else when it shows again, before the page the leave cut off.
//
// Leaving. The tab's requests end whenever it disappears (another tab chosen,
// a screen pushed over it): a reply or time-out that comes later shows no
// alert, stops no other screen's loading animation and changes nothing. A
// page asked for while the tab is away waits, and a page the leave cut off
// is sent again when the tab shows again.
//
// The screen observes "PushReward" and MoneyMoved from its creation until it
// is destroyed. Main thread only.
class RewardViewController : public kit::ViewController,
                             public kit::TableViewDataSource,
                             public kit::TableViewDelegate {
public:
    static constexpr const char* kTitle = "奖品兑换";
    static constexpr int kNetAlertTag = NetPrompt::kScreenRequestTag;
    static constexpr double kTabBarHeight = 51;
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kFooterHeight = 20;

    // The exchange buttons' tags, in the row's order.
    enum class ExchangeButton { QQCoins = 1, PhoneCredit = 2, Alipay = 3, Tenpay = 4 };

    static std::shared_ptr<RewardViewController> create();
    ~RewardViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Whether a page request is under way, as the list's paging says: from
    // the request until its page is taken, it fails or is given up.
    bool isRequesting() const { return goodsList().isRequesting(); }
    bool isRequestingWithGold() const { return isRequestingWithGold_; }
    void setIsRequestingWithGold(bool requesting) { isRequestingWithGold_ = requesting; }

    // The loaded prizes, every page so far.
    const std::vector<std::shared_ptr<GoodsModel>>& allGoodsAry() const { return goodsList().allGoodsAry(); }
    void setAllGoodsAry(std::vector<std::shared_ptr<GoodsModel>> goods) { prizes().setAllGoodsAry(std::move(goods)); }
    const RewardGoodsList& goodsList() const { return feed_->list(); }

    // Resets the paging to page 1 and, except on its first call, loads it.
    void initWithObjects();
    // The page request, for the list's next page.
    void requestToGoodsAry();
    // The balance request.
    void requestForUserBeans();

    // What the screen shows.
    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<ButtonRowView>& buttonRowView() const { return buttonRowView_; }
    const std::shared_ptr<kit::TableView>& goodsContent() const { return goodsContent_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }

    // Table.
    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

private:
    std::shared_ptr<RewardViewController> self();
    void observeNotifications();
    void setRewardGoodsContentView();
    void showDutyTip();
    void onClickRewardButton(int tag);
    // The exchange form a button opens, made for the push.
    static std::shared_ptr<kit::ViewController> exchangeFormFor(ExchangeButton button);
    void onClicked(kit::Control& sender);
    void getPushRewardGoods(const kit::Value& payload);
    // Money moved (MoneyMoved): the stored balance shows, and a change of the
    // orders reads the prizes again from page 1.
    void changeUserBean(const MoneyMoved::Change& change);
    void comeBack();
    using Pages = PagedFeed<RewardGoodsList, AwardUI::AwardPage>;
    Pages::Owner pagesOwner();
    RewardGoodsList& prizes() { return feed_->list(); }
    void showChangedRows(const kit::RowChanges& changes);
    void pageRequestEnded(Pages::Ending ending);
    void askAgainAfterAlert();
    void showStoredBalance();

    bool isRequestingWithGold_ = false;
    // A page request on an empty list shows the loading animation.
    bool isFrist_ = false;
    // Shows the loading animation until the list requests nothing.
    LoadingClaim listLoading_;
    // initWithObjects() was called before: later calls load.
    bool prepared_ = false;
    std::shared_ptr<ScreenRequests> requests_ = std::make_shared<ScreenRequests>();
    std::shared_ptr<Pages> feed_;

    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<ButtonRowView> buttonRowView_;
    std::shared_ptr<kit::TableView> goodsContent_;
    std::shared_ptr<TablePullToLoadingView> footer_;
};
