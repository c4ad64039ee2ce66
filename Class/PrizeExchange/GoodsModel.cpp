/*
 * Builds one prize from a service reply dictionary. Each number goes through ServiceReply::integer
 * or optionalInteger, and each text goes through ServiceReply::text. The file also derives the
 * prize's order type from its type without letting the sum wrap.
 */
#include "PrizeExchange/GoodsModel.h"

#include "Wire/AwardUI.h"
#include "Wire/ServiceReply.h"

std::shared_ptr<GoodsModel> GoodsModel::initGoodsModelByDictionary(const kit::Value& dictionary)
{
    auto goods = std::make_shared<GoodsModel>();
    goods->setAwardId(ServiceReply::integer(dictionary["AwardId"]));
    goods->setAwardName(ServiceReply::text(dictionary["Name"]));
    goods->setAwardImg(ServiceReply::text(dictionary["Img"]));
    // "Img" feeds both picture fields, so the list and the detail always show the same address.
    goods->setPicString(ServiceReply::text(dictionary["Img"]));
    goods->setNeedBean(ServiceReply::integer(dictionary["NeedBean"]));
    goods->setStock(ServiceReply::integer(dictionary["Stock"]));
    goods->setType(ServiceReply::integer(dictionary["Type"]));
    // A reply without "Limit" leaves limit_ at 0, not kNoLimit.
    if (const auto limit = ServiceReply::optionalInteger(dictionary["Limit"]))
        goods->setLimit(*limit);
    if (const int perman = ServiceReply::integer(dictionary["Perman"]); perman != 0)
        goods->setPerman(perman);
    goods->setDetail(ServiceReply::text(dictionary["Detail"]));
    goods->setIntroduce(ServiceReply::text(dictionary["Introduce"]));
    return goods;
}

int GoodsModel::orderType() const
{
    int orderType = 0;
    // If type_ plus the offset overflows int, kNoOrderType is returned instead of a wrapped
    // negative number.
    if (__builtin_add_overflow(type_, AwardUI::kPrizeOrderTypeOffset, &orderType))
        return kNoOrderType;
    return orderType;
}
