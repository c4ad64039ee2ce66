#pragma once

#include "Presentation/LoadingClaim.h"
#include "PrizeExchange/OrderPayment.h"
#include "UI/AlertView.h"
#include "UI/Label.h"
#include "UI/View.h"
#include "Wire/ServiceRequest.h"

#include <memory>
#include <optional>
#include <string>

class GoodsModel;

// The order confirmation every exchange ends in. The opening screen makes it
// with the frame of its whole view, fills in the facts of the order and
// presents it on its view: the view covers the screen (it has no content of
// its own) while a platform alert "兑换确认" says what is exchanged. "确定"
// hands the order to an OrderPayment, "取消" ends it without sending.
//
// The kind of confirmation: the address (isAdress, goods by post, order type
// 4); a prize (type 1, 3 or 5, order type 3 or 5); QQ coins (type
// kQQCoinsKind); phone credit or a transfer (type kRechargeKind, order type
// 2, 6 or 7). A kind it cannot show or an order it cannot send (a transfer
// without an account, a prize of an unknown type) is refused with a toast and
// nothing is sent.
//
// From "确定" until the outcome the loading animation shows, and while the
// payment cannot tell whether the order went through the view says so
// (kUnsureText) over the screen it still covers, so that the screen takes
// no second order meanwhile. When the payment's first round ends with the
// order still pending, the screen is the user's again (its back button,
// another try, which asks about the order): the view lets every touch
// through but keeps the note and, while its screen is in front, the loading
// animation, until the outcome is known. The outcome is the payment's to
// tell (the beans the service charged, a refusal's reason, or that the
// order is still being checked), with "popview" after a paid order while
// its screen is in front; the view then goes. While an earlier order is in doubt, "确定" places
// nothing: it asks about that order (OrderPayment::settlePending), which is
// named to the user as the earlier one unless it was confirmed on this same
// screen, and the view goes once the user has been told, so that a new order
// is the user's next try. One view places at most one order. While its order
// is under way, the payment holds the view. Main thread only.
class DidRewardView : public kit::View, public kit::AlertViewDelegate {
public:
    static constexpr const char* kAlertTitle = "兑换确认";
    static constexpr const char* kUnsureText = "网络不畅，正在确认兑换结果，请勿重复兑换";
    static constexpr const char* kPopViewNotification = OrderPayment::kPopViewNotification;
    static constexpr int kQQCoinsKind = 101;
    static constexpr int kRechargeKind = 102;
    static constexpr int kCancelButtonIndex = 0;
    static constexpr int kConfirmButtonIndex = 1;

    static std::shared_ptr<DidRewardView> create(const kit::Rect& frame);
    DidRewardView(Token token, const kit::Rect& frame);

    // The facts of the order, set by the opening screen before it presents
    // the view.
    bool isAdress() const { return isAdress_; }
    void setIsAdress(bool isAdress) { isAdress_ = isAdress; }
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    int rewardType() const { return rewardType_; }
    void setRewardType(int orderType) { rewardType_ = orderType; }
    const std::shared_ptr<GoodsModel>& goods() const { return goods_; }
    void setGoods(std::shared_ptr<GoodsModel> goods) { goods_ = std::move(goods); }
    int needBean() const { return needBean_; }
    void setNeedBean(int beans) { needBean_ = beans; }
    const std::string& goodsName() const { return goodsName_; }
    void setGoodsName(std::string name) { goodsName_ = std::move(name); }
    const std::string& name() const { return name_; }
    void setName(std::string receiver) { name_ = std::move(receiver); }
    const std::string& area() const { return area_; }
    void setArea(std::string area) { area_ = std::move(area); }
    const std::string& adress() const { return adress_; }
    void setAdress(std::string street) { adress_ = std::move(street); }
    // The mobile number of an address, the phone number, or the account.
    const std::string& phoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(std::string number) { phoneNumber_ = std::move(number); }
    const std::string& QNumber() const { return QNumber_; }
    void setQNumber(std::string number) { QNumber_ = std::move(number); }
    // The number of Q coins as text (the cost is read from it) and as a number.
    const std::string& getCoins() const { return getCoins_; }
    void setGetCoins(std::string coins) { getCoins_ = std::move(coins); }
    int QCount() const { return QCount_; }
    void setQCount(int coins) { QCount_ = coins; }
    int getHfInt() const { return getHfInt_; }
    void setGetHfInt(int yuan) { getHfInt_ = yuan; }
    // The bean price per Q coin, or of the chosen amount.
    int arg0() const { return arg0_; }
    void setArg0(int beans) { arg0_ = beans; }
    const std::string& chargeStyle() const { return chargeStyle_; }
    void setChargeStyle(std::string label) { chargeStyle_ = std::move(label); }
    bool isRecharge() const { return isRecharge_; }
    void setIsRecharge(bool isRecharge) { isRecharge_ = isRecharge; }
    const std::string& rechargeType() const { return rechargeType_; }
    void setRechargeType(std::string word) { rechargeType_ = std::move(word); }

    // Adds the view over `screenView` and asks for confirmation.
    void presentOn(const std::shared_ptr<kit::View>& screenView);
    // Builds the alert with the message of the kind and shows it; refuses
    // what it cannot show or send.
    void setBasicView();

    // The alert's message and the cost as "-%d"; both empty until made.
    const std::string& message() const { return message_; }
    const std::string& showCoin() const { return showCoin_; }
    const std::shared_ptr<kit::AlertView>& alert() const { return alert_; }

    // The PayOrder request of this order; nothing when it cannot be sent.
    std::optional<ServiceRequest> orderRequest() const;
    // What the user ordered, in the words an earlier order is named by: the
    // prize, the amount's label, or the account's kind and the yuan.
    std::string orderName() const;

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;
    // While the order waits in the open, the loading animation shows only
    // as long as its screen is in front.
    void didMoveToWindow() override;

private:
    // Makes message_ and showCoin_ for the kind; false when the kind has none.
    bool makeMessage();
    void requestToSendInfo();
    void orderProgressed(const OrderPayment::Progress& progress);
    void showUnsureNote();
    void waitInTheOpen();
    void end();

    bool isAdress_ = false;
    int type_ = 0;
    int rewardType_ = 0;
    std::shared_ptr<GoodsModel> goods_;
    int needBean_ = 0;
    std::string goodsName_;
    std::string name_;
    std::string area_;
    std::string adress_;
    std::string phoneNumber_;
    std::string QNumber_;
    std::string getCoins_;
    int QCount_ = 0;
    int getHfInt_ = 0;
    int arg0_ = 0;
    std::string chargeStyle_;
    bool isRecharge_ = false;
    std::string rechargeType_;

    std::shared_ptr<kit::AlertView> alert_;
    std::string message_;
    std::string showCoin_;
    long long cost_ = 0;
    // The dark bubble of kUnsureText, its lines balanced.
    std::shared_ptr<kit::View> unsureNote_;
    // The loading animation, from "确定" until the view goes.
    LoadingClaim loading_;
    // The first round ended with the order still pending.
    bool waitingInTheOpen_ = false;
    bool answered_ = false;
    bool ended_ = false;
};
