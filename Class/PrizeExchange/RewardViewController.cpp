/*
 * Drives the prize screen: a head bar with the bean balance and a statement button, a row of four
 * exchange buttons, and a table of prizes read page by page through feed_ into the list behind
 * prizes() and goodsList(). create() builds feed_ and registers for the push-reward and MoneyMoved
 * notifications, and the destructor removes those registrations. viewWillDisappear ends requests_,
 * and viewWillAppear reopens it through comeBack, which resumes feed_. Tapping a prize or one of
 * the exchange buttons pushes a screen through CoveringNavigation, and a push payload opens a
 * prize detail.
 */
#include "PrizeExchange/RewardViewController.h"

#include "Base/AppNotifications.h"
#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Graphics/Image.h"
#include "LB_Utilities/nowTime.h"
#include "Presentation/ButtonRowView.h"
#include "Presentation/CoveringNavigation.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/TMAlertView.h"
#include "Presentation/TablePullToLoadingView.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/ExchangeQViewController.h"
#include "PrizeExchange/GoodsDetailsController.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/RewardGoodsView.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "Wire/BeanBalance.h"

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
constexpr const char* kStatementImage = "statement.png";
constexpr const char* kStatementSelectedImage = "statement_sel.png";
constexpr const char* kPushedPrizeKey = "jp";
constexpr int kDutyShown = 1;
// How far the list's bottom may fall short of the content's end and still
// count as scrolled to the end.
constexpr double kBottomSlackPoints = 1;

// Loads the named image at the main screen's scale.
std::shared_ptr<const kit::Image> image(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

MyUserDefault& settings()
{
    return MyUserDefault::standardUserDefaults();
}

}

std::shared_ptr<RewardViewController> RewardViewController::create()
{
    auto screen = std::make_shared<RewardViewController>();
    // feed_ and the observers both need self(), so they come after make_shared; the observers are
    // registered before any view loads, which is why showStoredBalance checks headBar_ and
    // changeUserBean checks isViewLoaded.
    screen->feed_ = Pages::create(screen->requests_, screen->pagesOwner());
    screen->observeNotifications();
    return screen;
}

RewardViewController::~RewardViewController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<RewardViewController> RewardViewController::self()
{
    return std::static_pointer_cast<RewardViewController>(shared_from_this());
}

void RewardViewController::observeNotifications()
{
    std::weak_ptr<RewardViewController> weak = self();
    auto& center = kit::NotificationCenter::defaultCenter();
    // A reward push opens that prize's detail, through getPushRewardGoods.
    center.addObserver(weak, AppNotifications::kPushRewardNotification, [weak](const kit::Notification& notification) {
        if (const auto strong = weak.lock()) {
            strong->getPushRewardGoods(notification.userInfo);
        }
    });
    center.addObserver(weak, MoneyMoved::kNotification, [weak](const kit::Notification& notification) {
        if (const auto strong = weak.lock()) {
            strong->changeUserBean(MoneyMoved::changeOf(notification));
        }
    });
}

void RewardViewController::changeUserBean(const MoneyMoved::Change& change)
{
    // The head bar shows the stored balance for every change, whether or not orders changed.
    showStoredBalance();
    // An order took a prize's stock: the prizes are read again from page 1,
    // whose reply replaces them (before the screen's first load, that load
    // reads them).
    if (change.ordersChanged && isViewLoaded()) {
        initWithObjects();
    }
}

// --- Building ---------------------------------------------------------------------

void RewardViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::clear());
    isRequestingWithGold_ = false;
    initWithObjects();

    headBar_ = HeadToolBar::create(kTitle, "", image(kStatementImage), image(kStatementSelectedImage),
                                   kit::Value(BeanBalance::beans().value_or(0)), kTopBarColor);
    if (const auto& statement = headBar_->leftBtn()) {
        statement->addTarget(self(), "showDutyTip", &RewardViewController::showDutyTip,
                             kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);

    std::weak_ptr<RewardViewController> weak = self();
    buttonRowView_ = ButtonRowView::create(
        {0, headBar_->frame().maxY(), ScreenMetrics::screenWidth(), ButtonRowView::kRowHeight},
        {"icon_qcoin.png", "icon_hf.png", "icon_zfb.png", "icon_cft.png"},
        {"Q币兑换", "话费兑换", "支付宝兑换", "财付通兑换"},
        {kit::Color::rgb(239, 86, 104), kit::Color::rgb(150, 122, 220), kit::Color::rgb(93, 156, 236),
         kit::Color::rgb(79, 192, 232)},
        [weak](const std::shared_ptr<kit::Button>& button) {
            if (const auto strong = weak.lock()) {
                // The button's tag goes to onClickRewardButton, which accepts only tags inside the
                // ExchangeButton range.
                strong->onClickRewardButton(button->tag());
            }
        });
    view()->addSubview(buttonRowView_);

    setRewardGoodsContentView();
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
    }
}

void RewardViewController::setRewardGoodsContentView()
{
    const double top = buttonRowView_->frame().maxY();
    const double statusBar = ScreenMetrics::isModernSystem() ? 0 : kStatusBarHeight;
    // The table fills the space between the button row and the tab bar, and also leaves out the
    // status bar on older systems: with a top of 150, a screen of 568, a tab bar of 49 and a
    // status bar of 20, it is 349 high.
    const double height = ScreenMetrics::screenHeight() - top - kTabBarHeight - statusBar;
    goodsContent_ = kit::TableView::create({0, top, ScreenMetrics::screenWidth(), height});
    goodsContent_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    goodsContent_->setBackgroundColor(kit::Color::clear());
    goodsContent_->setDataSource(self());
    goodsContent_->setDelegate(self());
    footer_ = TablePullToLoadingView::create({0, 0, ScreenMetrics::screenWidth(), kFooterHeight});
    footer_->setHidden(true);
    goodsContent_->setTableFooterView(footer_);
    view()->addSubview(goodsContent_);
}

void RewardViewController::viewWillAppear(bool /*animated*/)
{
    comeBack();
    // The statement shows once: the stored flag is set before it is shown, so later appearances
    // skip it.
    if (settings().getIsShowDutyView().intValue() != kDutyShown) {
        settings().setIsShowDutyView(kDutyShown);
        showDutyTip();
    }
}

void RewardViewController::viewWillDisappear(bool /*animated*/)
{
    // Once requests_ ends, replies still in flight change nothing until comeBack opens it again.
    requests_->end();
}

void RewardViewController::comeBack()
{
    // An open scope means the screen never left, so nothing is resumed twice.
    if (requests_->isOpen())
        return;
    requests_->open();
    // The loading animation is claimed again only while a request is owed and no prizes are shown
    // yet.
    if (goodsList().isRequesting() && goodsList().isEmpty())
        listLoading_ = requests_->claimLoading();
    feed_->resume();
}

void RewardViewController::showDutyTip()
{
    const auto tip = TMAlertView::create("免责声明", "对于zoMarvikAPP内的奖品发放,我们声明:",
                                         "1.APP内所有发放的奖品，苹果公司既不是赞助商，也没有以任何形式参与;",
                                         "2.活动涉及到的奖品与苹果公司无关;", "3.每期活动内容以当天的活动详情为准。", "",
                                         nullptr, nullptr, "好的，我知道了", image("tmalert.png"), "");
    // The tip is built afresh each time and laid out by remakeContent before it shows.
    tip->remakeContent();
    tip->show();
}

// --- Pages ---------------------------------------------------------------------------

RewardViewController::Pages::Owner RewardViewController::pagesOwner()
{
    // Replies are read straight by AwardUI::readGetAwardList; the callbacks get a weak pointer,
    // transport errors wait for the time-out, and giving up shows the network alert tagged
    // kNetAlertTag.
    const std::weak_ptr<RewardViewController> weak = self();
    return {
        .request = [](const RewardGoodsList::Ticket& ticket) { return AwardUI::getAwardList(ticket.page); },
        .read = &AwardUI::readGetAwardList,
        .changedRows = Pages::calling(weak, &RewardViewController::showChangedRows),
        .ended = Pages::calling(weak, &RewardViewController::pageRequestEnded),
        .askAgain = Pages::calling(weak, &RewardViewController::askAgainAfterAlert),
        .onTransportError = Pages::OnTransportError::AwaitTimeOut,
        .onGiveUp = Pages::OnGiveUp::ShowAlert,
        .alertTag = kNetAlertTag,
    };
}

void RewardViewController::initWithObjects()
{
    prizes().resetPaging();
    // Only the very first call prepares: whether a page request started the
    // loading animation in between (isFrist_) does not make a reload skip.
    if (prepared_) {
        requestToGoodsAry();
    }
    prepared_ = true;
    isFrist_ = true;
}

void RewardViewController::requestToGoodsAry()
{
    // The loading animation is claimed only by the first request after a reset and only while no
    // prizes are shown, so a reload over shown prizes runs without it.
    if (isFrist_ && goodsList().isEmpty()) {
        listLoading_ = requests_->claimLoading();
        isFrist_ = false;
    }
    feed_->send(prizes().requestPage());
}

// A page taken; a reply dropped as stale, duplicate or out of order comes
// not here, and leaves the refresh time as it was.
void RewardViewController::showChangedRows(const kit::RowChanges& changes)
{
    if (goodsContent_) {
        goodsContent_->apply(changes, kit::TableViewRowAnimation::Fade);
    }
    // The refresh time is stored even when goodsContent_ no longer exists.
    settings().setRewordRefreshTime(nowTime::getNowTime());
}

void RewardViewController::pageRequestEnded(Pages::Ending /*ending*/)
{
    // While another request is still under way, the footer and the loading animation stay.
    if (goodsList().isRequesting())
        return;
    if (footer_) {
        footer_->setHidden(true);
    }
    listLoading_.letGo();
}

void RewardViewController::askAgainAfterAlert()
{
    // A retry from the alert always claims the loading animation, even when prizes are shown.
    listLoading_ = requests_->claimLoading();
    requestToGoodsAry();
}

void RewardViewController::scrollViewDidEndDecelerating(kit::ScrollView& scrollView)
{
    const kit::Point offset = scrollView.contentOffset();
    // A rest above the top (negative offset) does nothing.
    if (offset.y < 0)
        return;
    // An empty list with nothing pending asks again, for instance after a first page that failed.
    if (goodsList().isEmpty() && !goodsList().isRequesting()) {
        requestToGoodsAry();
        return;
    }
    // A hidden footer means no further page is loading; frame height 400, offset 600 and inset 0
    // give a shown bottom of 1000, above 999 for content 1000 points high, so the next page is
    // asked for.
    if (goodsList().hasMorePages() && footer_->isHidden()) {
        const double shownBottom = offset.y + scrollView.frame().size.height - scrollView.contentInset().bottom;
        if (shownBottom > scrollView.contentSize().height - kBottomSlackPoints) {
            footer_->setHidden(false);
            requestToGoodsAry();
            return;
        }
    }
    footer_->setHidden(true);
}

// --- The balance ---------------------------------------------------------------------

void RewardViewController::requestForUserBeans()
{
    // isRequestingWithGold_ is set during the refresh and cleared when BeanBalance reports its
    // end, whatever the ending; nothing is done if the screen is gone by then.
    isRequestingWithGold_ = true;
    const std::weak_ptr<RewardViewController> weak = self();
    BeanBalance::shared().refresh([weak](BeanBalance::Ending) {
        if (const auto strong = weak.lock())
            strong->isRequestingWithGold_ = false;
    });
}

void RewardViewController::showStoredBalance()
{
    const auto beans = BeanBalance::beans();
    // Nothing changes before the head bar exists or while no balance is stored.
    if (headBar_ && beans) {
        headBar_->setRightLabText(std::to_string(*beans));
    }
}

// --- Rows ------------------------------------------------------------------------------

int RewardViewController::tableViewNumberOfRowsInSection(kit::TableView& /*tableView*/, int /*section*/)
{
    return goodsList().numberOfRows();
}

double RewardViewController::tableViewHeightForRowAtIndexPath(kit::TableView& /*tableView*/,
                                                              const kit::IndexPath& /*indexPath*/)
{
    return RewardGoodsView::kRowHeight;
}

std::shared_ptr<kit::TableViewCell> RewardViewController::tableViewCellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RewardGoodsView>(
        tableView.dequeueReusableCellWithIdentifier(RewardGoodsView::kReuseIdentifier));
    if (!cell) {
        cell = RewardGoodsView::create(RewardGoodsView::kReuseIdentifier);
    }
    // Each row holds two prizes: row 3 holds prizes 6 and 7 when kPrizesPerRow is 2, and the right
    // half is empty when the row has no second prize.
    const int left = indexPath.row() * RewardGoodsList::kPrizesPerRow;
    const int right = left + 1;
    cell->setGoods(goodsList().shownPrize(left), goodsList().rowHasRightHalf(indexPath.row()) ? goodsList().shownPrize(right) : nullptr);
    cell->initCellContent();
    // Each button's tag is its prize index, which onClicked reads back; the old target is removed
    // first, so a reused cell does not get a second target.
    for (const auto& [button, tag] : {std::pair{cell->leftBtn(), left}, std::pair{cell->rightBtn(), right}}) {
        button->setTag(tag);
        button->removeTarget(this, "onClicked", kit::ControlEvents::TouchUpInside);
        button->addTarget(self(), "onClicked", &RewardViewController::onClicked, kit::ControlEvents::TouchUpInside);
    }
    return cell;
}

// --- Navigation ------------------------------------------------------------------------

void RewardViewController::onClicked(kit::Control& sender)
{
    const auto goods = goodsList().shownPrize(sender.tag());
    // When the tag names no shown prize, nothing is pushed.
    if (!goods)
        return;
    const auto detail = GoodsDetailsController::create();
    detail->setGoodsModel(goods);
    CoveringNavigation::push(*this, detail);
}

void RewardViewController::getPushRewardGoods(const kit::Value& payload)
{
    const auto covering = CoveringNavigation::of(*this);
    // A pushed prize can show only on a screen under a CoveringNavigation; otherwise the payload
    // is dropped.
    if (!covering)
        return;
    const auto detail = GoodsDetailsController::create();
    detail->setIsPush(true);
    // The detail loads its prize by the number under kPushedPrizeKey and is pushed without
    // animation.
    detail->requestToGoodsDetailedInfo(payload[kPushedPrizeKey].intValue());
    covering->pushViewController(detail, false);
}

void RewardViewController::onClickRewardButton(int tag)
{
    // Tags outside the range from QQCoins to Tenpay are ignored, so the cast below only ever gets
    // a listed value.
    if (tag < static_cast<int>(ExchangeButton::QQCoins) || tag > static_cast<int>(ExchangeButton::Tenpay))
        return;
    CoveringNavigation::push(*this, exchangeFormFor(static_cast<ExchangeButton>(tag)));
}

std::shared_ptr<kit::ViewController> RewardViewController::exchangeFormFor(ExchangeButton button)
{
    using Mode = ExchangePViewController::Mode;
    // Builds an ExchangePViewController in the given mode and sets the recharge type only when one
    // is given.
    const auto form = [](Mode mode, bool isRecharge, const char* rechargeType) {
        auto screen = ExchangePViewController::create(static_cast<int>(mode));
        screen->setIsRecharge(isRecharge);
        if (rechargeType) {
            screen->setRechargeType(rechargeType);
        }
        return screen;
    };
    switch (button) {
    case ExchangeButton::QQCoins:
        // The QQCoins button has its own screen.
        return ExchangeQViewController::create();
    case ExchangeButton::PhoneCredit:
        // Phone credit uses the form without recharge; Alipay and Tenpay use the recharge form
        // with their type name.
        return form(Mode::PhoneCredit, false, nullptr);
    case ExchangeButton::Alipay:
        return form(Mode::Alipay, true, "支付宝");
    case ExchangeButton::Tenpay:
        return form(Mode::Tenpay, true, "财付通");
    }
    // Reached only for a value outside the enum.
    return nullptr;
}
