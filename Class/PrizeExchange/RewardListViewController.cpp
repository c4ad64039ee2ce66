#include "PrizeExchange/RewardListViewController.h"

#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Base/NetPrompt.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Graphics/Image.h"
#include "LB_Utilities/HeadToolBar.h"
#include "LB_Utilities/MScrollVIew.h"
#include "LB_Utilities/ScreenMetrics.h"
#include "LB_Utilities/TablePullToLoadingView.h"
#include "LB_Utilities/ViewTip.h"
#include "PrizeExchange/RewardGoods.h"
#include "PrizeExchange/RewardListCell.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/ScreenEdgePanGestureRecognizer.h"

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
constexpr const char* kCellIdentifier = "RewardListCell";
constexpr const char* kEmptyImage = "a3.png";
constexpr int kNeedsReload = 1;

std::shared_ptr<const kit::Image> image(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<RewardListViewController> RewardListViewController::create()
{
    return std::make_shared<RewardListViewController>();
}

std::shared_ptr<RewardListViewController> RewardListViewController::self()
{
    return std::static_pointer_cast<RewardListViewController>(shared_from_this());
}

std::optional<long long> RewardListViewController::orderKey(const std::shared_ptr<RewardGoods>& goods)
{
    if (!goods || goods->goodsOrder() == 0)
        return std::nullopt;
    return goods->goodsOrder();
}

void RewardListViewController::initWithObjects()
{
    list_.restart();
    isFrist_ = true;
}

void RewardListViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    headBar_ = HeadToolBar::create(kTitle, "返回", image("back.png"), image("back_sel.png"), kit::Value(),
                                   kTopBarColor);
    if (const auto& back = headBar_->leftBtn()) {
        back->addTarget(self(), "onClickBackBtn", &RewardListViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
    observeMoneyMoved();
    buildList();
}

void RewardListViewController::observeMoneyMoved()
{
    std::weak_ptr<RewardListViewController> weak = self();
    kit::NotificationCenter::defaultCenter().addObserver(
        weak, MoneyMoved::kNotification, [weak](const kit::Notification& notification) {
            if (const auto strong = weak.lock())
                strong->moneyMoved(MoneyMoved::changeOf(notification));
        });
}

void RewardListViewController::moneyMoved(const MoneyMoved::Change& change)
{
    // A list not built, or whose first page is still to come, shows the
    // orders as they are when that page is read.
    if (!change.ordersChanged || !tableView0_ || !list_.hasTakenPage())
        return;
    send(list_.requestRefresh());
}

void RewardListViewController::buildList()
{
    initWithObjects();
    list_.clear();
    requests_.open();
    const double top = headBar_->frame().maxY();
    const double width = ScreenMetrics::screenWidth();
    const double height = ScreenMetrics::screenHeight() - top;
    ms_ = MScrollVIew::create({0, top, width, height}, kContainerPages, nullptr);
    ms_->setBounces(false);
    ms_->setContentSize({width, height});

    tableView0_ = kit::TableView::create({0, 0, width, height - kTableShortening});
    tableView0_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    tableView0_->setBackgroundColor(kit::Color::clear());
    tableView0_->setDelaysContentTouches(false);
    tableView0_->setDataSource(self());
    tableView0_->setDelegate(self());
    footer_ = TablePullToLoadingView::create();
    footer_->setHidden(true);
    tableView0_->setTableFooterView(footer_);
    ms_->addSubview(tableView0_);
    view()->addSubview(ms_);
    scheduleFirstRequest();
}

void RewardListViewController::scheduleFirstRequest()
{
    std::weak_ptr<RewardListViewController> weak = self();
    kit::RunLoop::main().perform(requests_.guard([weak] {
        if (const auto strong = weak.lock(); strong && strong->tableView0_) {
            strong->requestToGetRewardList();
        }
    }));
}

void RewardListViewController::viewWillAppear(bool /*animated*/)
{
    // The list was dropped when the screen went: it is built again.
    if (!ms_ && headBar_) {
        buildList();
    }
}

void RewardListViewController::viewDidAppear(bool /*animated*/)
{
    if (!ScreenMetrics::isModernSystem())
        return;
    const auto navigation = navigationController();
    if (!navigation)
        return;
    const auto& swipe = navigation->interactivePopGestureRecognizer();
    swipe->setDelegate(std::weak_ptr<kit::GestureRecognizerDelegate>(self()));
    if (isRootPush_) {
        swipe->setDelaysTouchesBegan(true);
        MyUserDefault::standardUserDefaults().setIsNeedReloadRV(kNeedsReload);
    }
}

void RewardListViewController::viewDidDisappear(bool /*animated*/)
{
    requests_.end();
    list_.clear();
    if (ms_) {
        ms_->removeFromSuperview();
    }
    tableView0_.reset();
    footer_.reset();
    tipView_.reset();
    ms_.reset();
}

// --- Pages -----------------------------------------------------------------------------------

void RewardListViewController::requestToGetRewardList()
{
    if (isFrist_) {
        requests_.startWaiting();
        isFrist_ = false;
    }
    send(list_.requestPage());
}

void RewardListViewController::send(const Records::Ticket& ticket)
{
    const auto me = self();
    AwardUI::getAwardRecord(ticket.page).sendReadInBackground(
        [](const ServiceReply& reply) { return AwardUI::readGetAwardRecord(reply); },
        requests_.guard(
            [me, ticket](const std::optional<AwardUI::RecordPage>& page) { me->pageReplied(ticket, page); }),
        requests_.guard([me, ticket](const kit::Error& error) {
            if (AsynURLConnection::isTimeout(error)) {
                me->pageTimedOut(ticket);
            }
        }));
}

void RewardListViewController::stopWaiting()
{
    footer_->setHidden(true);
    requests_.stopWaiting();
}

void RewardListViewController::stopWaitingUnlessRequesting()
{
    if (!list_.isRequesting())
        stopWaiting();
}

void RewardListViewController::pageReplied(const Records::Ticket& ticket,
                                           const std::optional<AwardUI::RecordPage>& page)
{
    if (!page || !page->hasBody) {
        list_.failed(ticket);
        stopWaitingUnlessRequesting();
        if (page)
            tableView0_->reloadData();
        return;
    }
    applyPage(ticket, *page);
    stopWaitingUnlessRequesting();
    if (page->maxNumber == 0 && list_.isEmpty()) {
        showTipView();
    } else if (!list_.isEmpty()) {
        hideTipView();
    }
}

void RewardListViewController::applyPage(const Records::Ticket& ticket, const AwardUI::RecordPage& page)
{
    // An empty page (no orders at all, or none left past the last page) is
    // taken like any other, so that paging and the loading animation end.
    Records::Page taken{.items = readOrders(page.orders), .maxPage = page.maxPage, .currentPage = page.currentPage};
    if (const auto changes = list_.apply(ticket, std::move(taken)))
        tableView0_->apply(*changes);
}

RewardListViewController::Orders RewardListViewController::readOrders(const kit::Value& orders)
{
    Orders read;
    if (!orders.isList())
        return read;
    read.reserve(orders.size());
    for (std::size_t index = 0; index < orders.size(); ++index) {
        read.push_back(RewardGoods::initRewardGoodsByDic(orders[index]));
    }
    return read;
}

void RewardListViewController::pageTimedOut(const Records::Ticket& ticket)
{
    switch (list_.timedOut(ticket)) {
    case Records::AfterTimeout::Ignore:
        return;
    case Records::AfterTimeout::SendAgain:
        send(list_.again(ticket));
        return;
    case Records::AfterTimeout::GiveUp:
        stopWaiting();
        NetPrompt::showUnlessShowing(std::weak_ptr<kit::AlertViewDelegate>(self()), kNetAlertTag);
        return;
    }
}

void RewardListViewController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int /*buttonIndex*/)
{
    if (alert.tag() != kNetAlertTag)
        return;
    alert.dismissWithClickedButtonIndex(0, true);
    NetPrompt::resetNetAlertNil();
    requests_.stopWaiting();
    if (tableView0_) {
        requestToGetRewardList();
    }
}

void RewardListViewController::showTipView()
{
    if (tipView_)
        return;
    tipView_ = ViewTip::create({0, 0, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight()});
    tipView_->setViewTipByImage(image(kEmptyImage));
    tipView_->setViewTipByStringOne(kEmptyText);
    tableView0_->addSubview(tipView_);
}

void RewardListViewController::hideTipView()
{
    if (!tipView_)
        return;
    tipView_->removeFromSuperview();
    tipView_.reset();
}

void RewardListViewController::scrollViewDidEndDraggingWillDecelerate(kit::ScrollView& scrollView,
                                                                      bool /*willDecelerate*/)
{
    if (&scrollView != tableView0_.get())
        return;
    const kit::Point offset = scrollView.contentOffset();
    if (offset.y < 0)
        return;
    if (list_.hasNextPage()) {
        const double shownBottom = offset.y + scrollView.bounds().size.height - scrollView.contentInset().bottom;
        if (shownBottom - scrollView.contentSize().height > kOverPullPoints) {
            footer_->setHidden(false);
            requestToGetRewardList();
            return;
        }
    }
    footer_->setHidden(true);
}

// --- Rows ---------------------------------------------------------------------------------------

int RewardListViewController::tableViewNumberOfRowsInSection(kit::TableView& /*tableView*/, int /*section*/)
{
    return list_.size();
}

double RewardListViewController::tableViewHeightForRowAtIndexPath(kit::TableView& /*tableView*/,
                                                                  const kit::IndexPath& indexPath)
{
    const auto* goods = list_.at(indexPath.row());
    return goods ? RewardListCell::heightFor(**goods) : RewardListCell::kRowHeight;
}

std::shared_ptr<kit::TableViewCell> RewardListViewController::tableViewCellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RewardListCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = RewardListCell::create(kCellIdentifier);
    if (const auto* goods = list_.at(indexPath.row())) {
        cell->setGoods(*goods);
        cell->initCellContent();
    }
    return cell;
}

// --- Leaving ----------------------------------------------------------------------------------------

void RewardListViewController::onClickBackBtn()
{
    if (const auto navigation = navigationController()) {
        navigation->popToRootViewControllerAnimated(true);
    }
}

bool RewardListViewController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    kit::GestureRecognizer& recognizer, kit::GestureRecognizer& other)
{
    const auto navigation = navigationController();
    const bool isSwipeBack = navigation && &recognizer == navigation->interactivePopGestureRecognizer().get() &&
                             dynamic_cast<kit::ScreenEdgePanGestureRecognizer*>(&recognizer) != nullptr;
    const bool otherIsTable = dynamic_cast<kit::TableView*>(other.view().get()) != nullptr;
    if (isSwipeBack && !otherIsTable && isRootPush_) {
        navigation->popToRootViewControllerAnimated(true);
    }
    return true;
}
