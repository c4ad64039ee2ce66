#include "PrizeExchange/DidRewardView.h"

#include "Application/AsynURLConnection.h"
#include "Application/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "Graphics/Image.h"
#include "LB_Utilities/LoadingView.h"
#include "LB_Utilities/StatusBar.h"
#include "PrizeExchange/GoodsModel.h"
#include "UI/Screen.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

constexpr const char* kCancelTitle = "取消";
constexpr const char* kConfirmTitle = "确定";
constexpr const char* kPaidText = "恭喜您兑换成功";
constexpr const char* kTimedOutText = "连接超时，请稍后再试";
// Told when a prize's kind is none the exchange knows: nothing can be
// ordered for it.
constexpr const char* kUnknownPrizeText = "报告金主,奖品下架";
constexpr const char* kPaidImage = "icon_yes.png";
constexpr const char* kBeanImage = "tipBean.png";
constexpr const char* kRefusalImage = "laba.png";

std::shared_ptr<const kit::Image> image(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

// "“label”": a label between Chinese quotation marks.
std::string inQuotationMarks(const std::string& label)
{
    return "“" + label + "”";
}

std::string cost(long long beans)
{
    return "-" + std::to_string(beans);
}

// The kinds of a prize's confirmation: the prize's type, as the detail
// screen passes it on.
bool isPrizeKind(int kind)
{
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

std::optional<std::string> DidRewardView::refusalText(int code)
{
    static const std::map<int, std::string> texts = {
        {AwardUI::kNotEnoughBeansCode, "报告金主,金豆不足"},
        {AwardUI::kOutOfStockCode, "报告金主,库存不足"},
        {AwardUI::kLimitReachedCode, "报告金主,奖品限兑"},
        {AwardUI::kWithdrawnCode, "报告金主,奖品下架"},
        {AwardUI::kOrderNotMadeCode, "报告金主,生成订单失败"},
        {AwardUI::kLedgerNotWrittenCode, "报告金主,生成消费记录失败"},
    };
    const auto text = texts.find(code);
    if (text == texts.end())
        return std::nullopt;
    return text->second;
}

std::optional<ServiceRequest> DidRewardView::orderRequest() const
{
    using OrderType = AwardUI::OrderType;
    if (isAdress_) {
        if (!goods_)
            return std::nullopt;
        return AwardUI::payOrderForPostedGoods(
            goods_->awardId(), {.phone = phoneNumber_, .name = name_, .area = area_, .address = adress_});
    }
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
    if (isAdress_) {
        const int beans = goods_ ? goods_->needBean() : 0;
        const std::string introduce = goods_ ? goods_->introduce() : std::string();
        showCoin_ = cost(beans);
        message_ = "奖品名称：" + introduce + "\n收货人：" + name_ + "\n邮寄地址：" + area_ + adress_ + "\n手机号码：" +
                   phoneNumber_;
        return true;
    }
    if (isPrizeKind(type_)) {
        // Only gift codes and cards are ordered as prizes here; goods by
        // post go through the address form, and a prize of another type
        // has no order that could be sent.
        if (!isPrizeOrderType(rewardType_))
            return false;
        showCoin_ = cost(needBean_);
        message_ = "您确认用" + std::to_string(needBean_) + "金豆兑换“" + goodsName_ + "”奖品么？";
        return true;
    }
    switch (type_) {
    case kQQCoinsKind:
        showCoin_ = cost(static_cast<long long>(std::atoi(getCoins_.c_str())) * arg0_);
        message_ = "兑换" + inQuotationMarks(chargeStyle_) + "\nQQ号：" + QNumber_;
        return true;
    case kRechargeKind:
        showCoin_ = cost(arg0_);
        message_ = isRecharge_ ? "兑换" + inQuotationMarks(chargeStyle_) + "\n" + rechargeType_ + "号：" + phoneNumber_
                               : "兑换" + inQuotationMarks(chargeStyle_) + "\n手机号：" + phoneNumber_;
        return true;
    default:
        return false;
    }
}

void DidRewardView::presentOn(const std::shared_ptr<kit::View>& screenView)
{
    if (screenView) {
        screenView->addSubview(shared_from_this());
    }
    setBasicView();
}

void DidRewardView::setBasicView()
{
    if (alert_)
        return;
    if (!makeMessage() || !orderRequest()) {
        StatusBar::showTipMessageWithStatus(kUnknownPrizeText, image(kRefusalImage));
        end();
        return;
    }
    const auto me = std::static_pointer_cast<DidRewardView>(shared_from_this());
    alert_ = kit::AlertView::create(kAlertTitle, message_, std::weak_ptr<kit::AlertViewDelegate>(me), kCancelTitle,
                                    {kConfirmTitle});
    alert_->show();
}

void DidRewardView::alertViewClickedButtonAtIndex(kit::AlertView& /*alert*/, int buttonIndex)
{
    if (answered_)
        return;
    answered_ = true;
    if (buttonIndex == kConfirmButtonIndex) {
        requestToSendInfo();
    } else {
        end();
    }
}

void DidRewardView::requestToSendInfo()
{
    const auto request = orderRequest();
    if (!request) {
        end();
        return;
    }
    LoadingView::showLoadingView().actViewStartAnimation();
    const auto me = std::static_pointer_cast<DidRewardView>(shared_from_this());
    request->sendReadInBackground(
        &AwardUI::readPayOrder, [me](const AwardUI::OrderAnswer& answer) { me->orderAnswered(answer); },
        [me](const kit::Error& error) {
            if (error.code() == AsynURLConnection::kTimeoutErrorCode) {
                me->orderTimedOut();
            }
        });
}

void DidRewardView::orderAnswered(const AwardUI::OrderAnswer& answer)
{
    if (ended_)
        return;
    LoadingView::showLoadingView().actViewStopAnimation();
    switch (answer.outcome) {
    case AwardUI::OrderOutcome::Paid:
        orderPaid();
        return;
    case AwardUI::OrderOutcome::Refused:
        if (const auto text = refusalText(answer.code)) {
            StatusBar::showTipMessageWithStatus(*text, image(kRefusalImage));
        }
        end();
        return;
    case AwardUI::OrderOutcome::Unknown:
        end();
        return;
    }
}

void DidRewardView::orderPaid()
{
    StatusBar::showTipMessageWithStatus(kPaidText, image(kPaidImage), showCoin_, image(kBeanImage));
    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    const long long spent = std::llabs(std::atoll(showCoin_.c_str()));
    const long long balance = settings.getUserBeanNum().longLongValue();
    settings.setUserBeanNum(static_cast<long>(std::max(0LL, balance - spent)));
    end();
    kit::NotificationCenter::defaultCenter().post(kChangeUserBeanNotification);
    kit::NotificationCenter::defaultCenter().post(kPopViewNotification);
}

void DidRewardView::orderTimedOut()
{
    if (ended_)
        return;
    LoadingView::showLoadingView().actViewStopAnimation();
    StatusBar::showTipMessageWithStatus(kTimedOutText, image(kRefusalImage));
    end();
}

void DidRewardView::end()
{
    ended_ = true;
    removeFromSuperview();
}
