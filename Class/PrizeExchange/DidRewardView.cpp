/*
 * Turns the facts the opening screen set into a confirmation alert and, on "确定", into an order
 * handed to OrderPayment. presentOn() adds the view and calls setBasicView(), which needs both
 * makeMessage() and orderRequest() to succeed before it shows the alert; otherwise a toast refuses
 * the order and end() removes the view. The alert's answer either ends the view or calls
 * requestToSendInfo(), which first lets OrderPayment settle an earlier order and only then starts
 * this one. Progress reports then drive the unsure note, the wait in the open and the final end();
 * after end(), ended_ makes later reports do nothing.
 */
#include "PrizeExchange/DidRewardView.h"

#include "Graphics/Image.h"
#include "Graphics/TextMeasurer.h"
#include "Presentation/LoadingView.h"
#include "Presentation/StatusBar.h"
#include "PrizeExchange/GoodsModel.h"
#include "UI/Screen.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kCancelTitle = "取消";
constexpr const char* kConfirmTitle = "确定";
// Told when a prize's kind is none the exchange knows: nothing can be
// ordered for it.
constexpr const char* kUnknownPrizeText = "报告金主,奖品下架";
constexpr const char* kRefusalImage = "laba.png";
constexpr double kNoteWidthPoints = 240;
constexpr double kNoteHeightPoints = 44;
// Below the loading animation, which sits at the centre of the screen.
constexpr double kNoteBelowCentrePoints = 50;
constexpr double kNoteFontSize = 13;
constexpr double kNoteCornerRadius = 6;
constexpr double kNoteBackgroundAlpha = 0.75;
// The note's text keeps this much room from the bubble's sides.
constexpr double kNoteSidePoints = 4;
// How finely the note's balanced text width is sought.
constexpr double kBalanceStepPoints = 0.5;

std::shared_ptr<const kit::Image> image(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

// "“label”": a label between Chinese quotation marks.
std::string inQuotationMarks(const std::string& label)
{
    return "“" + label + "”";
}

// The narrowest width at which `text` still takes no more lines than at
// `width`: wrapped there, its lines come out about as long as each other,
// so that the last line never holds a word or two alone ("兑换" under a full
// line).
double balancedWidth(const std::string& text, const kit::Font& font, double width)
{
    // Each probe asks the current TextMeasurer for the text's word-wrapped height at a trial
    // width.
    const auto height = [&](double wrapWidth) {
        return kit::TextMeasurer::current()->sizeOfText(text, font, wrapWidth, kit::LineBreakMode::WordWrap, 0).height;
    };
    const double fullHeight = height(width);
    double tooNarrow = 0;
    double fits = width;
    // Bisection: fits stays at a width whose height is no more than the full one, tooNarrow below
    // it. For the note's 232 points, nine halvings shrink the gap from 232 to about 0.45, so ten
    // measurements are taken in all.
    while (fits - tooNarrow > kBalanceStepPoints) {
        const double middle = (tooNarrow + fits) / 2;
        if (height(middle) > fullHeight)
            tooNarrow = middle;
        else
            fits = middle;
    }
    // Rounded up so the label is never narrower than the width that was measured to fit.
    return std::ceil(fits);
}

std::string costText(long long beans)
{
    // The beans in decimal with a leading minus: a cost of 300 gives "-300".
    return std::string("-").append(std::to_string(beans));
}

// The kinds of a prize's confirmation: the prize's type, as the detail
// screen passes it on.
bool isPrizeKind(int kind)
{
    // Type 5 counts as a prize kind here; whether it can be ordered is decided by the order type
    // below.
    constexpr int kUnknownPrizeKind = 5;
    return kind == GoodsModel::kGiftCodeType || kind == GoodsModel::kCardType || kind == kUnknownPrizeKind;
}

bool isPrizeOrderType(int orderType)
{
    return orderType == static_cast<int>(AwardUI::OrderType::GiftCode) ||
           orderType == static_cast<int>(AwardUI::OrderType::Card);
}

}

std::shared_ptr<DidRewardView> DidRewardView::create(const kit::Rect& frame)
{
    return std::make_shared<DidRewardView>(Token(), frame);
}

DidRewardView::DidRewardView(Token token, const kit::Rect& frame)
    : View(token, frame)
{
}

std::optional<ServiceRequest> DidRewardView::orderRequest() const
{
    using OrderType = AwardUI::OrderType;
    // The address flag overrides rewardType_: posted goods need the GoodsModel for its award id,
    // and without one nothing is sent.
    if (isAdress_) {
        if (!goods_)
            return std::nullopt;
        return AwardUI::payOrderForPostedGoods(
            goods_->awardId(), {.phone = phoneNumber_, .name = name_, .area = area_, .address = adress_});
    }
    // A rewardType_ that matches no case falls through to nullopt; PostedGoods is sent only by way
    // of the address flag.
    switch (static_cast<OrderType>(rewardType_)) {
    case OrderType::QQCoins:
        return AwardUI::payOrderForQQCoins(QNumber_, QCount_);
    case OrderType::PhoneCredit:
        return AwardUI::payOrderForPhoneCredit(phoneNumber_, getHfInt_);
    case OrderType::GiftCode:
    case OrderType::Card:
        if (!goods_)
            return std::nullopt;
        return AwardUI::payOrderForPrize(static_cast<OrderType>(rewardType_), goods_->awardId());
    case OrderType::AlipayTransfer:
    case OrderType::TenpayTransfer:
        // A transfer goes to an account; without one there is nothing to send.
        if (phoneNumber_.empty())
            return std::nullopt;
        return AwardUI::payOrderForTransfer(static_cast<OrderType>(rewardType_), phoneNumber_, getHfInt_);
    case OrderType::PostedGoods:
        break;
    }
    return std::nullopt;
}

bool DidRewardView::makeMessage()
{
    // Without goods, the address kind costs 0 and names an empty prize.
    if (isAdress_) {
        const int beans = goods_ ? goods_->needBean() : 0;
        const std::string introduce = goods_ ? goods_->introduce() : std::string();
        cost_ = beans;
        message_ = "奖品名称：" + introduce + "\n收货人：" + name_ + "\n邮寄地址：" + area_ + adress_ + "\n手机号码：" +
                   phoneNumber_;
        return true;
    }
    // Checked before the switch, so a prize type never reaches the QQ-coin or recharge cases.
    if (isPrizeKind(type_)) {
        // Only gift codes and cards are ordered as prizes here; goods by
        // post go through the address form, and a prize of another type
        // has no order that could be sent.
        if (!isPrizeOrderType(rewardType_))
            return false;
        cost_ = needBean_;
        message_ = "您确认用" + std::to_string(needBean_) + "金豆兑换“" + goodsName_ + "”奖品么？";
        return true;
    }
    switch (type_) {
    case kQQCoinsKind:
        // Coin text times the per-coin price, widened first so the product is taken in long long:
        // "10" coins at 100 beans cost 1000. Text that atoi cannot read gives 0 coins and a cost
        // of 0.
        cost_ = static_cast<long long>(std::atoi(getCoins_.c_str())) * arg0_;
        message_ = "兑换" + inQuotationMarks(chargeStyle_) + "\nQQ号：" + QNumber_;
        return true;
    case kRechargeKind:
        cost_ = arg0_;
        // isRecharge_ picks whether the number is named by rechargeType_ or as a mobile number.
        message_ = isRecharge_ ? "兑换" + inQuotationMarks(chargeStyle_) + "\n" + rechargeType_ + "号：" + phoneNumber_
                               : "兑换" + inQuotationMarks(chargeStyle_) + "\n手机号：" + phoneNumber_;
        return true;
    default:
        return false;
    }
}

void DidRewardView::presentOn(const std::shared_ptr<kit::View>& screenView)
{
    // A null screenView still gets a confirmation; the view is just not added anywhere.
    if (screenView) {
        screenView->addSubview(shared_from_this());
    }
    setBasicView();
}

void DidRewardView::setBasicView()
{
    // A second call once the alert exists does nothing, so one view never shows two alerts.
    if (alert_)
        return;
    // The request is built here only to check that it can be sent, so a transfer without an
    // account is refused before any alert; it is built again on "确定".
    if (!makeMessage() || !orderRequest()) {
        StatusBar::showTipMessageWithStatus(kUnknownPrizeText, image(kRefusalImage));
        end();
        return;
    }
    showCoin_ = costText(cost_);
    // The alert holds the view only weakly, as its delegate.
    const auto me = std::static_pointer_cast<DidRewardView>(shared_from_this());
    alert_ = kit::AlertView::create(kAlertTitle, message_, std::weak_ptr<kit::AlertViewDelegate>(me), kCancelTitle,
                                    {kConfirmTitle});
    alert_->setButtonReadiness(kit::AlertView::ButtonReadiness::Deliberate);
    alert_->show();
}

void DidRewardView::alertViewClickedButtonAtIndex(kit::AlertView& /*alert*/, int buttonIndex)
{
    // Only the first button report gets through, so a second tap cannot place a second order.
    if (answered_)
        return;
    answered_ = true;
    // Every index other than the confirm one, the cancel button included, ends the view without
    // sending.
    if (buttonIndex == kConfirmButtonIndex) {
        requestToSendInfo();
    } else {
        end();
    }
}

void DidRewardView::requestToSendInfo()
{
    // Rebuilt from the same facts as in setBasicView(); if it no longer yields an order, the view
    // just ends.
    const auto request = orderRequest();
    if (!request) {
        end();
        return;
    }
    // Claimed before anything is sent, so the animation also shows while an earlier order is asked
    // about.
    loading_ = LoadingView::showLoadingView().claim();
    const auto me = std::static_pointer_cast<DidRewardView>(shared_from_this());
    const std::weak_ptr<kit::View> screen = superview();
    // Must run before start(), so that nothing new is placed while an earlier order is in doubt.
    // When it asks, the closure holds the view strongly and ends it once the user has been told.
    const bool askingAboutAnEarlierOrder = OrderPayment::settlePending(screen, [me] { me->end(); });
    if (askingAboutAnEarlierOrder)
        return;
    // The progress callback holds the view strongly, which keeps it alive while the order is under
    // way.
    OrderPayment::start({.order = *request, .cost = cost_, .name = orderName(), .screen = screen},
                        [me](const OrderPayment::Progress& progress) { me->orderProgressed(progress); });
}

std::string DidRewardView::orderName() const
{
    if (isAdress_)
        return goods_ ? goods_->introduce() : std::string();
    switch (static_cast<AwardUI::OrderType>(rewardType_)) {
    case AwardUI::OrderType::QQCoins:
    case AwardUI::OrderType::PhoneCredit:
        return chargeStyle_;
    case AwardUI::OrderType::AlipayTransfer:
    case AwardUI::OrderType::TenpayTransfer:
        // With getHfInt_ 50, a transfer is named rechargeType_ followed by "50元".
        return rechargeType_ + std::to_string(getHfInt_) + "元";
    case AwardUI::OrderType::GiftCode:
    case AwardUI::OrderType::Card:
    case AwardUI::OrderType::PostedGoods:
        break;
    }
    // Gift codes, cards, posted goods and any unmatched order type fall back to goodsName_.
    return goodsName_;
}

void DidRewardView::orderProgressed(const OrderPayment::Progress& progress)
{
    using State = OrderPayment::State;
    // Reports that arrive after end() are dropped, so a removed view never shows the note again.
    if (ended_)
        return;
    switch (progress.state) {
    // Nothing to add while sending: the loading animation already shows.
    case State::Sending:
        return;
    case State::Unsure:
        showUnsureNote();
        return;
    case State::StillPending:
        waitInTheOpen();
        return;
    // The payment tells the outcome itself; the view only goes.
    case State::Paid:
    case State::Refused:
        end();
        return;
    }
}

void DidRewardView::waitInTheOpen()
{
    // The flag hands the loading animation over to didMoveToWindow().
    waitingInTheOpen_ = true;
    // Touches pass through the view to the screen under it, which the user may use again, while
    // the note stays.
    setUserInteractionEnabled(false);
    showUnsureNote();
}

void DidRewardView::didMoveToWindow()
{
    if (!waitingInTheOpen_ || ended_)
        return;
    // Another screen took the front, so the animation is released; on coming back it is claimed
    // again unless it is still held.
    if (!window())
        loading_.letGo();
    else if (!loading_.isHeld())
        loading_ = LoadingView::showLoadingView().claim();
}

void DidRewardView::showUnsureNote()
{
    // Built once, since both Unsure and StillPending call here.
    if (unsureNote_)
        return;
    const kit::Rect area = bounds();
    // 240 by 44 points, centred horizontally, with its top 50 points below the view's centre so
    // that it sits under the central loading animation.
    unsureNote_ = kit::View::create({area.midX() - kNoteWidthPoints / 2, area.midY() + kNoteBelowCentrePoints,
                                     kNoteWidthPoints, kNoteHeightPoints});
    unsureNote_->setBackgroundColor(kit::Color::withWhite(0, kNoteBackgroundAlpha));
    unsureNote_->setCornerRadius(kNoteCornerRadius);
    unsureNote_->setClipsToBounds(true);

    const kit::Font font = kit::Font::systemFont(kNoteFontSize);
    // The room for text is 240 less 4 on each side, 232 points, narrowed to the balanced width.
    const double textWidth = balancedWidth(kUnsureText, font, kNoteWidthPoints - 2 * kNoteSidePoints);
    // Centred in the bubble: a balanced width of 200 puts the label at x = 20.
    const auto text = kit::Label::create({(kNoteWidthPoints - textWidth) / 2, 0, textWidth, kNoteHeightPoints});
    text->setText(kUnsureText);
    text->setNumberOfLines(2);
    text->setFont(font);
    text->setTextColor(kit::Color::white());
    text->setTextAlignment(kit::TextAlignment::Center);
    text->setBackgroundColor(kit::Color::clear());
    unsureNote_->addSubview(text);
    addSubview(unsureNote_);
}

void DidRewardView::end()
{
    // Set first, so any report or window move after this call is ignored.
    ended_ = true;
    loading_.letGo();
    removeFromSuperview();
}
