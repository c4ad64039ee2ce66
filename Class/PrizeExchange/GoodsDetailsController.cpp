/*
 * Builds a prize's detail page inside a scroll view, loads the prize by id when opened from a
 * push, and runs the exchange flow. A tap first lets OrderPayment settle any earlier order in
 * doubt; otherwise it sends the GetLimit check, and the answer, the stored bean balance and the
 * model go through decideAfterLimitCheck to pick a toast, the low-balance alert, the address form
 * or the confirmation. Every request callback is wrapped by requests_ and holds the controller
 * strongly until it fires, and the pop ends requests_. Each waiting request has its own
 * LoadingClaim, let go when that request finishes.
 */
#include "PrizeExchange/GoodsDetailsController.h"

#include "Base/AppNotifications.h"
#include "Base/AsynURLConnection.h"
#include "Foundation/NotificationCenter.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Presentation/AttributedLabel.h"
#include "Presentation/CButton.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/MScrollVIew.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/OrderPayment.h"
#include "PrizeExchange/PostGoodsController.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/ImageView.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "Wire/BeanBalance.h"

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
constexpr kit::Color kTitleColor = kit::Color::rgb(66, 68, 70);
constexpr kit::Color kGreyColor = kit::Color::rgb(137, 142, 145);
constexpr kit::Color kPriceColor = kit::Color::rgb(255, 170, 25);
constexpr kit::Color kButtonColor = kit::Color::rgb(112, 166, 35);
constexpr kit::Color kButtonTouchedColor = kit::Color::rgb(139, 183, 76);
constexpr double kMargin = 7;
constexpr kit::Rect kPictureFrame{7, 10, 306, 183};
constexpr double kContentWidth = 306;
constexpr double kButtonHeight = 40;
constexpr double kTitleFontSize = 16;
constexpr double kSmallFontSize = 11;
constexpr double kPriceFontSize = 14;
constexpr double kPriceHeight = 15;
constexpr double kButtonFontSize = 16;
constexpr double kGapAfterPicture = 10;
constexpr double kGapAfterTitle = 6;
constexpr double kGapAroundButton = 10;
constexpr double kBottomRoom = 5;
// The price line's label, drawn in the title's colour before the figure.
constexpr int kPriceLabelLength = 3;
constexpr const char* kOutOfStockText = "报告金主,库存不足";
constexpr const char* kUnknownPrizeText = "报告金主,奖品下架";
constexpr const char* kToastImage = "laba.png";
// showNotEnough passes "算了" as the cancel title and "赚金豆" as the only other button, which is the
// one this index names.
constexpr int kLowBalanceEarnIndex = 1;

std::shared_ptr<const kit::Image> image(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

void toast(const std::string& text)
{
    StatusBar::showTipMessageWithStatus(text, image(kToastImage));
}

// Only these three types lead on to an order; any other type that passes the limit check ends in
// the "奖品下架" toast.
bool isKnownPrizeType(int type)
{
    return type == GoodsModel::kGiftCodeType || type == GoodsModel::kPostedGoodsType || type == GoodsModel::kCardType;
}

}

GoodsDetailsController::LimitDecision GoodsDetailsController::decideAfterLimitCheck(
    const std::optional<std::string>& info, long long balance, const GoodsModel& goods)
{
    // No info text in the answer leads to nothing at all.
    if (!info)
        return LimitDecision::Nothing;
    // A balance equal to the price is enough; a stock of exactly 0 is the only one counted as
    // empty.
    const bool enoughBeans = balance >= goods.needBean();
    const bool inStock = goods.stock() != 0;
    // "ok" means one more may be taken; the checks run balance, stock, type, so balance 500, price
    // 800 and stock 0 give LowBalance, not the stock toast.
    if (*info == "ok") {
        if (!enoughBeans)
            return LimitDecision::LowBalance;
        if (!inStock)
            return LimitDecision::OutOfStockToast;
        if (!isKnownPrizeType(goods.type()))
            return LimitDecision::UnknownPrizeToast;
        return goods.type() == GoodsModel::kPostedGoodsType ? LimitDecision::AddressForm : LimitDecision::Confirmation;
    }
    // "no" means the limit is reached; the balance is still checked first, and an empty stock is
    // reported before the limit.
    if (*info == "no") {
        if (!enoughBeans)
            return LimitDecision::LowBalance;
        return inStock ? LimitDecision::LimitToast : LimitDecision::OutOfStockToast;
    }
    return LimitDecision::Nothing;
}

std::string GoodsDetailsController::stockLine(int stock, int limit)
{
    // The blanks are part of the text; the kPlentyStock and kNoLimit values switch to words.
    // Example: stock 12 and limit 3 give "库存:12       每人限兑3个".
    const std::string stockPart =
        stock == GoodsModel::kPlentyStock ? "库存充足        " : "库存:" + std::to_string(stock) + "       ";
    const std::string limitPart =
        limit == GoodsModel::kNoLimit ? "限兑:无限制" : "每人限兑" + std::to_string(limit) + "个";
    return stockPart + limitPart;
}

std::shared_ptr<GoodsDetailsController> GoodsDetailsController::create()
{
    return std::make_shared<GoodsDetailsController>();
}

GoodsDetailsController::~GoodsDetailsController()
{
    // The observer block holds the page only weakly, and this removal ends the observation when
    // the page is destroyed.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<GoodsDetailsController> GoodsDetailsController::self()
{
    // The cast holds because create() makes a GoodsDetailsController under a shared_ptr; the
    // page's targets, callbacks and alert delegate all go through this pointer.
    return std::static_pointer_cast<GoodsDetailsController>(shared_from_this());
}

void GoodsDetailsController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    headBar_ = HeadToolBar::create(kTitle, "返回", image("back.png"), image("back_sel.png"), kit::Value(),
                                   kTopBarColor);
    if (const auto& back = headBar_->leftBtn()) {
        back->setTag(kBackButtonTag);
        back->addTarget(self(), "onClickBackBtn", &GoodsDetailsController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);

    const double top = headBar_->frame().maxY();
    const double height = ScreenMetrics::screenHeight() - top;
    ms_ = MScrollVIew::create({0, top, ScreenMetrics::screenWidth(), height}, 1, nullptr);
    // The content starts one point taller than the frame so the page can bounce even when short;
    // initViewContent only ever grows it.
    ms_->setContentSize({ScreenMetrics::screenWidth(), height + 1});
    ms_->setBounces(true);
    ms_->setAlwaysBounceVertical(true);
    view()->addSubview(ms_);

    // In the list way the model is already set, so the page fills now; in the push way it fills in
    // detailReplied once the prize has loaded.
    if (!isPush_ && goodsModel_) {
        initViewContent(goodsModel_);
    }

    std::weak_ptr<GoodsDetailsController> weak = self();
    // The block holds the page weakly, so the notification centre never keeps it alive; each
    // "popview" pushes the records screen.
    kit::NotificationCenter::defaultCenter().addObserver(weak, DidRewardView::kPopViewNotification, [weak](const kit::Notification&) {
        if (const auto strong = weak.lock()) {
            strong->pop2View();
        }
    });
}

std::shared_ptr<kit::Label> GoodsDetailsController::loadWithGoodsInfo(const kit::Rect& frame, const std::string& text,
                                                                     double fontSize, kit::Color textColor)
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setTextAlignment(kit::TextAlignment::Left);
    label->setNumberOfLines(0);
    label->setLineBreakMode(kit::LineBreakMode::WordWrap);
    label->setUserInteractionEnabled(false);
    label->setFont(kit::Font::systemFont(fontSize));
    label->setTextColor(textColor);
    label->setText(text);
    // With no line limit and word wrap, sizeToFit gives the label the height of its text, and
    // callers lay out the next item from its frame().maxY().
    label->sizeToFit();
    ms_->addSubview(label);
    return label;
}

void GoodsDetailsController::initViewContent(const std::shared_ptr<GoodsModel>& goods)
{
    // Nothing is built before viewDidLoad has made the scroll view, or without a prize.
    if (!ms_ || !goods)
        return;
    auto picture = kit::ImageView::create(kPictureFrame);
    SDWebCacheCategory::setImageWithURL(*picture, goods->awardImg(), SDWebCacheCategory::RefreshCache::No,
                                        image("pic_def.png"));
    ms_->addSubview(picture);

    // The two ways use different model fields: the push way shows awardName, perman and introduce,
    // the list way introduce, limit and detail.
    const std::string& title = isPush_ ? goods->awardName() : goods->introduce();
    const double titleY = kPictureFrame.maxY() + kGapAfterPicture;
    const auto titleLabel = loadWithGoodsInfo({kMargin, titleY, kContentWidth, 0}, title, kTitleFontSize, kTitleColor);

    const int limit = isPush_ ? goods->perman() : goods->limit();
    stockLabel_ = loadWithGoodsInfo({kMargin, titleLabel->frame().maxY() + kGapAfterTitle, kContentWidth, 0},
                                    stockLine(goods->stock(), limit), kSmallFontSize, kGreyColor);

    auto price = AttributedLabel::create({0, titleY, 0, kPriceHeight});
    price->setBackgroundColor(kit::Color::clear());
    price->setFont(kit::Font::named("Helvetica-Bold", kPriceFontSize));
    price->setTextColor(kPriceColor);
    const std::string priceText = "价格:" + std::to_string(goods->needBean());
    price->setText(priceText);
    // The first three characters, "价格:", take the title colour; the figure keeps the price colour.
    price->setColor(kTitleColor, 0, kPriceLabelLength);
    price->sizeToFit();
    const double priceWidth = price->frame().size.width;
    // The label is measured at zero width first, then placed so its right edge sits kMargin from
    // the screen's right edge, on the title's line.
    price->setFrame({ScreenMetrics::screenWidth() - kMargin - priceWidth, titleY, priceWidth, kPriceHeight});
    ms_->addSubview(price);

    exchangeButton_ = CButton::create(
        {kMargin, stockLabel_->frame().maxY() + kGapAroundButton, kContentWidth, kButtonHeight});
    exchangeButton_->setTitle(kExchangeTitle, kit::ControlState::Normal);
    exchangeButton_->titleLabel()->setFont(kit::Font::systemFont(kButtonFontSize));
    exchangeButton_->setBackgroundColor(kButtonColor);
    exchangeButton_->setNomalColor(kButtonColor);
    exchangeButton_->setChangeColor(kButtonTouchedColor);
    exchangeButton_->setTag(kExchangeButtonTag);
    exchangeButton_->addTarget(self(), "onClickExchangeBtn", &GoodsDetailsController::onClickExchangeBtn,
                               kit::ControlEvents::TouchUpInside);
    ms_->addSubview(exchangeButton_);

    const std::string& description = isPush_ ? goods->introduce() : goods->detail();
    const auto descriptionLabel =
        loadWithGoodsInfo({kMargin, exchangeButton_->frame().maxY() + kGapAroundButton, kContentWidth, 0},
                          description, kSmallFontSize, kGreyColor);
    const double needed = descriptionLabel->frame().maxY() + kBottomRoom;
    // The content only grows, to end kBottomRoom below the description; a short page keeps its
    // one-point-taller size.
    if (needed > ms_->contentSize().height) {
        ms_->setContentSize({ScreenMetrics::screenWidth(), needed});
    }
}

// --- Loading by id ------------------------------------------------------------------------

void GoodsDetailsController::requestToGoodsDetailedInfo(int awardId)
{
    // Each call, the resends included, stores a new claim in detailLoading_.
    detailLoading_ = requests_.claimLoading();
    const auto me = self();
    AwardUI::getAwardFullInfoById(awardId).sendReadInBackground(
        [](const ServiceReply& reply) { return AwardUI::readGetAwardFullInfoById(reply); },
        requests_.guard([me, awardId](const std::optional<kit::Value>& body) { me->detailReplied(awardId, body); }),
        requests_.guard([me, awardId](const kit::Error& error) {
            // Only time-outs are handled here; any other error is let go.
            if (!AsynURLConnection::isTimeout(error))
                return;
            // The same id is sent again until detailTimeouts_ gives up, after which only the
            // animation stops and the page stays empty.
            if (me->detailTimeouts_.shouldRetryAfterTimeout()) {
                me->requestToGoodsDetailedInfo(awardId);
                return;
            }
            me->detailLoading_.letGo();
        }));
}

void GoodsDetailsController::detailReplied(int /*awardId*/, const std::optional<kit::Value>& body)
{
    // A reply starts the time-out count over, so a later load gets its full resends.
    detailTimeouts_.reset();
    detailLoading_.letGo();
    if (!body)
        return;
    goodsModel_ = GoodsModel::initGoodsModelByDictionary(*body);
    // view() is touched first so that viewDidLoad has run and made the scroll view, which
    // initViewContent needs.
    view();
    initViewContent(goodsModel_);
}

// --- The limit check -----------------------------------------------------------------------

void GoodsDetailsController::onClickExchangeBtn(kit::Control& sender)
{
    // Taps do nothing without a prize, while a limit check waits, or while an earlier order is
    // being settled.
    if (!goodsModel_ || limitCheckUnderWay_ || settlingEarlierOrder_)
        return;
    // When an earlier order is in doubt, this tap only asks about it; no limit check goes out.
    if (settleEarlierOrder())
        return;
    limitCheckUnderWay_ = true;
    limitLoading_ = requests_.claimLoading();
    // The button stays closed to touches until limitAnswered or limitTimedOut opens it again.
    sender.setUserInteractionEnabled(false);
    const auto me = self();
    AwardUI::getLimit(goodsModel_->orderType(), goodsModel_->awardId())
        .sendReadInBackground(
            [](const ServiceReply& reply) { return AwardUI::readGetLimit(reply); },
            requests_.guard([me](const AwardUI::LimitAnswer& answer) { me->limitAnswered(answer); }),
            requests_.guard([me](const kit::Error& error) {
                if (AsynURLConnection::isTimeout(error)) {
                    me->limitTimedOut();
                }
            }));
}

bool GoodsDetailsController::settleEarlierOrder()
{
    const std::weak_ptr<GoodsDetailsController> weak = self();
    // settlePending returns whether there was an order to settle; the callback holds the page
    // weakly, so once it is gone the outcome changes nothing here.
    settlingEarlierOrder_ = OrderPayment::settlePending(view(), [weak] {
        if (const auto detail = weak.lock())
            detail->earlierOrderSettled();
    });
    if (!settlingEarlierOrder_)
        return false;
    // The animation and the closed button last until earlierOrderSettled runs.
    settleLoading_ = requests_.claimLoading();
    if (exchangeButton_)
        exchangeButton_->setUserInteractionEnabled(false);
    return true;
}

void GoodsDetailsController::earlierOrderSettled()
{
    settlingEarlierOrder_ = false;
    settleLoading_.letGo();
    if (exchangeButton_)
        exchangeButton_->setUserInteractionEnabled(true);
}

void GoodsDetailsController::limitTimedOut()
{
    // A time-out that comes when no check is waiting changes nothing.
    if (!limitCheckUnderWay_)
        return;
    limitCheckUnderWay_ = false;
    limitLoading_.letGo();
    // The button takes touches again, so the user can ask once more.
    if (exchangeButton_) {
        exchangeButton_->setUserInteractionEnabled(true);
    }
}

void GoodsDetailsController::limitAnswered(const AwardUI::LimitAnswer& answer)
{
    // An answer that comes when no check is waiting changes nothing; the flag is cleared before
    // anything is shown.
    if (!limitCheckUnderWay_)
        return;
    limitCheckUnderWay_ = false;
    limitLoading_.letGo();
    if (exchangeButton_) {
        exchangeButton_->setUserInteractionEnabled(true);
    }
    // A failed answer only reopens the button; nothing is shown.
    if (!answer.succeeded || !goodsModel_)
        return;
    // An unknown balance counts as zero, so any prize with a price above zero then leads to the
    // low-balance alert.
    const long long balance = BeanBalance::beans().value_or(0);
    switch (decideAfterLimitCheck(answer.info, balance, *goodsModel_)) {
    case LimitDecision::Nothing:
        return;
    case LimitDecision::LowBalance:
        showNotEnough();
        return;
    case LimitDecision::AddressForm:
        // The address form is pushed only when the page sits in a navigation stack.
        if (const auto form = addressFormFor(goodsModel_); form && navigationController()) {
            navigationController()->pushViewController(form, true);
        }
        return;
    case LimitDecision::Confirmation:
        openConfirmation();
        return;
    case LimitDecision::OutOfStockToast:
        toast(kOutOfStockText);
        return;
    case LimitDecision::LimitToast:
        // The number in the toast comes from the model's limit field.
        toast("报告金主，每人限兑" + std::to_string(goodsModel_->limit()) + "个");
        return;
    case LimitDecision::UnknownPrizeToast:
        toast(kUnknownPrizeText);
        return;
    }
}

void GoodsDetailsController::openConfirmation()
{
    // The confirmation covers the page's bounds; a paid order's "popview" reaches this page
    // through the observer set up in viewDidLoad.
    auto confirmation = DidRewardView::create(view()->bounds());
    confirmation->setNeedBean(goodsModel_->needBean());
    confirmation->setType(goodsModel_->type());
    confirmation->setGoodsName(goodsModel_->introduce());
    confirmation->setIsAdress(false);
    confirmation->setGoods(goodsModel_);
    confirmation->setRewardType(goodsModel_->orderType());
    confirmation->presentOn(view());
}

std::shared_ptr<kit::ViewController> GoodsDetailsController::addressFormFor(const std::shared_ptr<GoodsModel>& goods)
{
    auto form = PostGoodsController::create();
    form->setGood(goods);
    form->setGoodsName(goods->introduce());
    return form;
}

void GoodsDetailsController::showNotEnough()
{
    // The alert's delegate is this page, so its buttons come back to
    // alertViewClickedButtonAtIndex; "算了" closes it and nothing more.
    const auto alert = kit::AlertView::create(kLowBalanceTitle, kLowBalanceMessage,
                                              std::weak_ptr<kit::AlertViewDelegate>(self()), "算了", {kEarnBeansTitle});
    alert->show();
}

void GoodsDetailsController::alertViewClickedButtonAtIndex(kit::AlertView& /*alert*/, int buttonIndex)
{
    if (buttonIndex != kLowBalanceEarnIndex)
        return;
    if (const auto navigation = navigationController()) {
        // The stack is unwound without animation before the notification is posted, so the task
        // hall is reached from the root.
        navigation->popToRootViewControllerAnimated(false);
    }
    kit::NotificationCenter::defaultCenter().post(AppNotifications::kGoBackToMarvikNotification);
}

// --- Leaving -----------------------------------------------------------------------------------

void GoodsDetailsController::pop2View()
{
    if (const auto navigation = navigationController()) {
        const auto records = RewardListViewController::create();
        // The records screen is pushed in the mode that returns to the root.
        records->setIsRootPush(true);
        navigation->pushViewController(records, true);
    }
}

void GoodsDetailsController::willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent)
{
    // A null parent means the page is leaving its stack; ending requests_ lets any later reply go
    // and stops this page's loading animations.
    if (!parent)
        requests_.end();
}

void GoodsDetailsController::onClickBackBtn(kit::Control& /*sender*/)
{
    if (const auto navigation = navigationController()) {
        navigation->popViewControllerAnimated(true);
    }
}
