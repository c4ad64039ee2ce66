#pragma once

#include "Foundation/Value.h"

#include <memory>
#include <string>

// One prize as the web service describes it, in an element of a prize
// page's "Award" or in the body of a prize asked for by id. The list, the
// detail, the order confirmation and the delivery-address form share the
// same object. A key that is missing leaves its field at 0 or empty; numbers
// are read by the integer rules of replies (a number or a numeric text).
//
// The prize's type says what the user gets (1 a gift code, 2 goods sent by
// post, 3 a card); its order type, sent with the limit check and the order,
// is the type plus 2. A stock of kPlentyStock means plenty, 0 none; a limit
// of kNoLimit means no limit per user.
class GoodsModel {
public:
    static constexpr int kPlentyStock = -1;
    static constexpr int kNoLimit = -1;
    static constexpr int kGiftCodeType = 1;
    static constexpr int kPostedGoodsType = 2;
    static constexpr int kCardType = 3;

    static std::shared_ptr<GoodsModel> initGoodsModelByDictionary(const kit::Value& dictionary);

    int awardId() const { return awardId_; }
    void setAwardId(int awardId) { awardId_ = awardId; }
    const std::string& awardName() const { return awardName_; }
    void setAwardName(std::string name) { awardName_ = std::move(name); }
    // The picture's address, as the detail reads it.
    const std::string& awardImg() const { return awardImg_; }
    void setAwardImg(std::string address) { awardImg_ = std::move(address); }
    // The same address, as the list reads it.
    const std::string& picString() const { return picString_; }
    void setPicString(std::string address) { picString_ = std::move(address); }
    int needBean() const { return needBean_; }
    void setNeedBean(int beans) { needBean_ = beans; }
    int stock() const { return stock_; }
    void setStock(int stock) { stock_ = stock; }
    int type() const { return type_; }
    void setType(int type) { type_ = type; }
    // The limit per user as the list sends it ("Limit").
    int limit() const { return limit_; }
    void setLimit(int limit) { limit_ = limit; }
    // The limit per user as a prize by id sends it ("Perman").
    int perman() const { return perman_; }
    void setPerman(int perman) { perman_ = perman; }
    const std::string& detail() const { return detail_; }
    void setDetail(std::string detail) { detail_ = std::move(detail); }
    // The short description, which the list shows as the prize's name.
    const std::string& introduce() const { return introduce_; }
    void setIntroduce(std::string introduce) { introduce_ = std::move(introduce); }

    // What orderType() gives for a prize type too large to have one; the
    // service knows no such order type and refuses it.
    static constexpr int kNoOrderType = 0;

    // The order type of this prize: its type plus 2.
    int orderType() const;

private:
    int awardId_ = 0;
    std::string awardName_;
    std::string awardImg_;
    std::string picString_;
    int needBean_ = 0;
    int stock_ = 0;
    int type_ = 0;
    int limit_ = 0;
    int perman_ = 0;
    std::string detail_;
    std::string introduce_;
};
