#include "PrizeExchange/RewardListViewController.h"

#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Base/NetPrompt.h"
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

void RewardListViewController::initWithObjects()
{
    page_ = 1;
    curPage_ = 0;
    maxPage_ = 0;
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
    buildList();
}

void RewardListViewController::buildList()
{
    initWithObjects();
    allLogs_.reset();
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
    allLogs_.reset();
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
    const auto me = self();
    AwardUI::getAwardRecord(page_).sendReadInBackground(
        [](const ServiceReply& reply) { return AwardUI::readGetAwardRecord(reply); },
        requests_.guard([me](const std::optional<AwardUI::RecordPage>& page) { me->pageReplied(page); }),
        requests_.guard([me](const kit::Error& error) {
            if (AsynURLConnection::isTimeout(error)) {
                me->pageTimedOut();
            }
        }));
}

void RewardListViewController::stopWaiting()
{
    footer_->setHidden(true);
    requests_.stopWaiting();
}

void RewardListViewController::pageReplied(const std::optional<AwardUI::RecordPage>& page)
{
    timeOutCount_.reset();
    if (!page) {
        stopWaiting();
        return;
    }
    if (!page->hasBody) {
        stopWaiting();
        tableView0_->reloadData();
        return;
    }
    curPage_ = page->currentPage;
    maxPage_ = page->maxPage;
    if (page->maxNumber == 0) {
        stopWaiting();
        showTipView();
        return;
    }
    const kit::Value& orders = page->orders;
    if (!orders.isList() || orders.size() == 0 || curPage_ != page_)
        return;
    page_ = curPage_ + 1;
    if (!allLogs_) {
        allLogs_ = readOrders(orders);
        stopWaiting();
        tableView0_->reloadData();
        return;
    }
    std::vector<kit::IndexPath> rows;
    for (auto& goods : readOrders(orders)) {
        rows.push_back(kit::IndexPath::indexPathForRowInSection(int(allLogs_->size()), 0));
        allLogs_->push_back(std::move(goods));
    }
    tableView0_->insertRowsAtIndexPaths(rows, kit::TableViewRowAnimation::None);
    stopWaiting();
}

RewardListViewController::Orders RewardListViewController::readOrders(const kit::Value& orders)
{
    Orders read;
    read.reserve(orders.size());
    for (std::size_t index = 0; index < orders.size(); ++index) {
        read.push_back(RewardGoods::initRewardGoodsByDic(orders[index]));
    }
    return read;
}

void RewardListViewController::pageTimedOut()
{
    if (timeOutCount_.shouldRetryAfterTimeout()) {
        requestToGetRewardList();
        return;
    }
    stopWaiting();
    NetPrompt::showUnlessShowing(std::weak_ptr<kit::AlertViewDelegate>(self()), kNetAlertTag);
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

void RewardListViewController::scrollViewDidEndDraggingWillDecelerate(kit::ScrollView& scrollView,
                                                                      bool /*willDecelerate*/)
{
    if (&scrollView != tableView0_.get())
        return;
    const kit::Point offset = scrollView.contentOffset();
    if (offset.y < 0)
        return;
    const bool hasOrders = allLogs_ && allLogs_->size() > 0;
    if (hasOrders && maxPage_ != curPage_) {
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
    return allLogs_ ? int(allLogs_->size()) : 0;
}

double RewardListViewController::tableViewHeightForRowAtIndexPath(kit::TableView& /*tableView*/,
                                                                  const kit::IndexPath& indexPath)
{
    if (!allLogs_)
        return RewardListCell::kRowHeight;
    return RewardListCell::heightForType((*allLogs_)[static_cast<std::size_t>(indexPath.row())]->goodsType());
}

std::shared_ptr<kit::TableViewCell> RewardListViewController::tableViewCellForRowAtIndexPath(
    kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<RewardListCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
    if (!cell)
        cell = RewardListCell::create(kCellIdentifier);
    if (allLogs_) {
        cell->setGoods((*allLogs_)[static_cast<std::size_t>(indexPath.row())]);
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
