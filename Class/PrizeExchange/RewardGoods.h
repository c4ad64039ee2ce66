#pragma once

#include "Foundation/Value.h"

#include <memory>
#include <string>

// One exchange record as the records screen shows it, read from one order
// dictionary of GetAwardRecord's "Orders". The keys of the table below are
// read for every order type, the others only for the types that carry them
// (Phone, Address and Name for phone credit and goods; Card for cards; Code
// for gift codes, goods and cards; QQ for QQ coins; Account for transfers).
// Integer fields take a number or a numeric text; a missing key leaves 0 or
// an empty text. The time is written in the device's time zone.
class RewardGoods {
public:
    static constexpr int kDelivered = 1;
    static constexpr int kWaiting = 0;

    static std::shared_ptr<RewardGoods> initRewardGoodsByDic(const kit::Value& order);
    // "yyyy-MM-dd HH:mm:ss" of `seconds` since 1970, in the device's zone.
    static std::string localTimeText(const kit::Value& seconds);

    int goodsType() const { return goodsType_; }
    int goodsOrder() const { return goodsOrder_; }
    int goodsStatus() const { return goodsStatus_; }
    const std::string& goodsTime() const { return goodsTime_; }
    const std::string& goodsPs() const { return goodsPs_; }
    const std::string& goodsProduce() const { return goodsProduce_; }
    const std::string& goodsPhone() const { return goodsPhone_; }
    const std::string& goodsAddress() const { return goodsAddress_; }
    const std::string& goodsCard() const { return goodsCard_; }
    const std::string& goodsCode() const { return goodsCode_; }
    const std::string& goodsQQ() const { return goodsQQ_; }
    const std::string& goodsUserName() const { return goodsUserName_; }
    const std::string& goodsUserAccount() const { return goodsUserAccount_; }
    const std::string& goodsName() const { return goodsName_; }

private:
    int goodsType_ = 0;
    int goodsOrder_ = 0;
    int goodsStatus_ = 0;
    std::string goodsTime_;
    std::string goodsPs_;
    std::string goodsProduce_;
    std::string goodsPhone_;
    std::string goodsAddress_;
    std::string goodsCard_;
    std::string goodsCode_;
    std::string goodsQQ_;
    std::string goodsUserName_;
    std::string goodsUserAccount_;
    std::string goodsName_;
};
