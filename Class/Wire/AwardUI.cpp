/*
 * Builds the requests of the AwardUI web-service module (the prize list, limits, orders, prices
 * and order history) and reads their replies. Each builder starts from a dictionary holding only
 * the current sid, adds its own fields and passes it to ServiceRequest::json. Every order variant
 * goes through one payOrder helper, so they all reach the same method, and readPayOrder reads all
 * of their replies. Readers return nothing or a default answer when a reply is not usable.
 */
#include "Wire/AwardUI.h"

#include "Base/MyUserDefault.h"

#include <cstddef>
#include <utility>

namespace {

// Kept as text because this order type and the QQ-coin price query send "Type" as a string, while
// the other builders send the enum as a number.
constexpr const char* kPostedGoodsTypeText = "4";
constexpr const char* kQQCoinPriceTypeText = "0";

// Reads the sid anew on each call, so every request carries the session current at build time.
kit::Value sessionRequest()
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", MyUserDefault::standardUserDefaults().getSid());
    return request;
}

// Converts the enum to its underlying integer, so OrderType's values must match the service's type
// codes.
int number(AwardUI::OrderType type)
{
    return static_cast<int>(type);
}

ServiceRequest payOrder(kit::Value request)
{
    return ServiceRequest::json(AwardUI::kModule, AwardUI::kPayOrderMethod, std::move(request));
}

// Only a numeric field gives a value. A missing or text field gives no value rather than 0, so
// callers can tell "absent" from zero beans.
std::optional<long long> wholeNumber(const kit::Value& field)
{
    if (!field.isNumber())
        return std::nullopt;
    return field.longLongValue();
}

kit::Value listOrEmpty(const kit::Value& field)
{
    return field.isList() ? field : kit::Value::list();
}

}

ServiceRequest AwardUI::getAwardList(int page)
{
    kit::Value request = sessionRequest();
    request.set("PageNum", std::to_string(page));
    return ServiceRequest::json(kModule, kGetAwardListMethod, std::move(request));
}

std::optional<AwardUI::AwardPage> AwardUI::readGetAwardList(const ServiceReply& reply)
{
    // This reader checks only that the body is a dictionary, not reply.succeeded, so a dictionary
    // body with any flag still yields a page.
    const kit::Value body = reply.body();
    if (!body.isDictionary())
        return std::nullopt;
    return AwardPage{
        .awards = listOrEmpty(body["Award"]),
        .currentPage = ServiceReply::integer(body["CurPage"]),
        .maxPage = ServiceReply::integer(body["MaxPage"]),
        .bean = body["Bean"].longLongValue(),
    };
}

ServiceRequest AwardUI::getAwardFullInfoById(int awardId)
{
    kit::Value request = sessionRequest();
    request.set("AwardId", awardId);
    return ServiceRequest::json(kModule, "GetAwardFullInfoById", std::move(request));
}

std::optional<kit::Value> AwardUI::readGetAwardFullInfoById(const ServiceReply& reply)
{
    const kit::Value body = reply.body();
    // Both conditions are needed. A succeeded reply whose body is not a dictionary also gives
    // nothing.
    if (!reply.succeeded() || !body.isDictionary())
        return std::nullopt;
    return body;
}

ServiceRequest AwardUI::getLimit(int orderType, int awardId)
{
    kit::Value request = sessionRequest();
    request.set("Type", orderType);
    request.set("Num", kLimitCheckCount);
    request.set("AwardId", awardId);
    return ServiceRequest::json(kModule, "GetLimit", std::move(request));
}

AwardUI::LimitAnswer AwardUI::readGetLimit(const ServiceReply& reply)
{
    // A default LimitAnswer marks a reply that did not succeed. A succeeded reply whose "Info" is
    // not text keeps succeeded true and carries no info.
    if (!reply.succeeded())
        return {};
    const kit::Value info = reply.body()["Info"];
    if (!info.isText())
        return {.succeeded = true, .info = std::nullopt};
    return {.succeeded = true, .info = info.stringValue()};
}

ServiceRequest AwardUI::payOrderForQQCoins(const std::string& qqNumber, int coins)
{
    kit::Value request = sessionRequest();
    request.set("Type", number(OrderType::QQCoins));
    request.set("QQ", qqNumber);
    request.set("Num", coins);
    return payOrder(std::move(request));
}

ServiceRequest AwardUI::payOrderForPhoneCredit(const std::string& phoneNumber, int yuan)
{
    kit::Value request = sessionRequest();
    request.set("Type", number(OrderType::PhoneCredit));
    request.set("Phone", phoneNumber);
    request.set("Num", yuan);
    return payOrder(std::move(request));
}

ServiceRequest AwardUI::payOrderForPrize(OrderType orderType, int awardId)
{
    kit::Value request = sessionRequest();
    request.set("Type", number(orderType));
    request.set("AwardId", awardId);
    return payOrder(std::move(request));
}

ServiceRequest AwardUI::payOrderForPostedGoods(int awardId, const PostalAddress& address)
{
    kit::Value request = sessionRequest();
    // Type and award id go out as text here, whereas payOrderForPrize sends both as numbers.
    request.set("Type", kPostedGoodsTypeText);
    request.set("AwardId", std::to_string(awardId));
    request.set("Phone", address.phone);
    request.set("Name", address.name);
    request.set("Area", address.area);
    request.set("Address", address.address);
    return payOrder(std::move(request));
}

ServiceRequest AwardUI::payOrderForTransfer(OrderType orderType, const std::string& account, int yuan)
{
    kit::Value request = sessionRequest();
    request.set("Type", number(orderType));
    request.set("account", account);
    request.set("Num", yuan);
    return payOrder(std::move(request));
}

// The dictionary is sent exactly as given. No sid is read or added here, so it carries whatever
// sid it already held.
ServiceRequest AwardUI::payOrderAgain(kit::Value dictionary)
{
    return payOrder(std::move(dictionary));
}

AwardUI::OrderAnswer AwardUI::readPayOrder(const ServiceReply& reply)
{
    // On success, the needed and remaining beans are read with wholeNumber, so each may be absent.
    if (reply.succeeded()) {
        const kit::Value body = reply.body();
        return {.outcome = OrderOutcome::Paid,
                .code = 0,
                .needBean = wholeNumber(body["NeedBean"]),
                .bean = wholeNumber(body["Bean"])};
    }
    // Only an explicit failure becomes Refused, with the service's message code. Any other reply
    // falls to the default answer below.
    if (reply.failed())
        return {.outcome = OrderOutcome::Refused, .code = reply.messageCode(), .needBean = {}, .bean = {}};
    return {};
}

ServiceRequest AwardUI::getAwardFullInfoByType(int mode)
{
    kit::Value request = sessionRequest();
    request.set("Type", mode);
    return ServiceRequest::json(kModule, kGetAwardFullInfoByTypeMethod, std::move(request));
}

ServiceRequest AwardUI::getAwardFullInfoByTypeForQQCoins()
{
    kit::Value request = sessionRequest();
    request.set("Type", kQQCoinPriceTypeText);
    return ServiceRequest::json(kModule, kGetAwardFullInfoByTypeMethod, std::move(request));
}

std::optional<AwardUI::Prices> AwardUI::readGetAwardFullInfoByType(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    Prices prices;
    // Fills each price slot from "Arg" plus its index, so slot 0 reads "Arg0" and slot 2 reads
    // "Arg2". Missing keys read as 0.
    for (std::size_t index = 0; index < prices.prices.size(); ++index)
        prices.prices[index] = ServiceReply::integer(body["Arg" + std::to_string(index)]);
    // Residue is set only when present. Otherwise it keeps the value Prices was constructed with.
    if (const kit::Value residue = body["Residue"]; ServiceReply::present(residue))
        prices.residue = residue.longLongValue();
    return prices;
}

ServiceRequest AwardUI::getAwardRecord(int page)
{
    kit::Value request = sessionRequest();
    request.set("PageNum", page);
    return ServiceRequest::json(kModule, "GetAwardRecord", std::move(request));
}

std::optional<AwardUI::RecordPage> AwardUI::readGetAwardRecord(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    // A succeeded reply without a dictionary body still returns a page, the default one, so it
    // stays distinct from a failed reply.
    if (!body.isDictionary())
        return RecordPage{};
    return RecordPage{
        .hasBody = true,
        .currentPage = ServiceReply::integer(body["CurPage"]),
        .maxPage = ServiceReply::integer(body["MaxPage"]),
        .maxNumber = ServiceReply::integer(body["MaxNum"]),
        .orders = body["Orders"],
    };
}
