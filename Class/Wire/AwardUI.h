#pragma once

#include "Foundation/Value.h"
#include "Wire/ServiceReply.h"
#include "Wire/ServiceRequest.h"

#include <array>
#include <optional>
#include <string>

// The wire of the web service's AwardUI module, the prize exchange's: the
// pages of prizes, one prize by id, the per-user limit check, the order in
// its seven types, the bean prices of the fixed amounts and the pages of the
// user's exchange records. Every request carries "sid", taken from the
// session store when it is built. The keys and their JSON kinds are the
// service's own: a page number is text in the prize list but a number in the
// records, and an order of goods by post sends even its type and prize id as
// text.
class AwardUI {
public:
    static constexpr const char* kModule = "AwardUI";
    // The methods named beyond their own builders (MoneyMoved reads their
    // replies, and two builders send GetAwardFullInfoByType).
    static constexpr const char* kGetAwardListMethod = "GetAwardList";
    static constexpr const char* kGetAwardFullInfoByTypeMethod = "GetAwardFullInfoByType";
    static constexpr const char* kPayOrderMethod = "PayOrder";

    // The order types, sent as "Type" of PayOrder and GetLimit and read back
    // as "Type" of each exchange record. A prize's order type is its prize
    // type plus kPrizeOrderTypeOffset.
    enum class OrderType {
        QQCoins = 1,
        PhoneCredit = 2,
        GiftCode = 3,
        PostedGoods = 4,
        Card = 5,
        AlipayTransfer = 6,
        TenpayTransfer = 7,
    };
    static constexpr int kPrizeOrderTypeOffset = 2;
    static constexpr int kLimitCheckCount = 1;

    // The codes of PayOrder's refusals ("message" with flag 2).
    static constexpr int kNotEnoughBeansCode = -20006002;
    static constexpr int kOutOfStockCode = -20006003;
    static constexpr int kLimitReachedCode = -20006004;
    static constexpr int kWithdrawnCode = -20006005;
    static constexpr int kOrderNotMadeCode = -20006006;
    static constexpr int kLedgerNotWrittenCode = -20006007;

    // GetAwardList: {"sid", "PageNum": the page as text}.
    static ServiceRequest getAwardList(int page);
    // One page of prizes. A reply without "body" (or not JSON) is no page.
    struct AwardPage {
        // The prize dictionaries of "Award", as they came; a list.
        kit::Value awards;
        int currentPage = 0;
        int maxPage = 0;
        long long bean = 0;
    };
    static std::optional<AwardPage> readGetAwardList(const ServiceReply& reply);

    // GetAwardFullInfoById: {"sid", "AwardId": the id as a number}.
    static ServiceRequest getAwardFullInfoById(int awardId);
    // The prize dictionary of a reply with flag 1; nothing otherwise.
    static std::optional<kit::Value> readGetAwardFullInfoById(const ServiceReply& reply);

    // GetLimit: {"sid", "Type": the order type, "Num": 1, "AwardId"}, all numbers.
    static ServiceRequest getLimit(int orderType, int awardId);
    // What the limit check answered: whether the service took the request
    // (flag 1) and, when it did, "Info" of the body ("ok", "no" or another
    // text; nothing when missing).
    struct LimitAnswer {
        bool succeeded = false;
        std::optional<std::string> info;
    };
    static LimitAnswer readGetLimit(const ServiceReply& reply);

    // PayOrder, one request per order type.
    // Type 1: {"sid", "Type": 1, "QQ": text, "Num": the coins as a number}.
    static ServiceRequest payOrderForQQCoins(const std::string& qqNumber, int coins);
    // Type 2: {"sid", "Type": 2, "Phone": text, "Num": yuan as a number}.
    static ServiceRequest payOrderForPhoneCredit(const std::string& phoneNumber, int yuan);
    // Types 3 and 5 (a gift code, a card): {"sid", "Type", "AwardId"}, numbers.
    static ServiceRequest payOrderForPrize(OrderType orderType, int awardId);
    // Type 4, goods by post: {"sid", "Type": "4", "AwardId", "Phone", "Name",
    // "Area", "Address"}, every value text.
    struct PostalAddress {
        std::string phone;
        std::string name;
        std::string area;
        std::string address;
    };
    static ServiceRequest payOrderForPostedGoods(int awardId, const PostalAddress& address);
    // Types 6 and 7: {"sid", "Type", "account": text, "Num": yuan as a number}.
    static ServiceRequest payOrderForTransfer(OrderType orderType, const std::string& account, int yuan);

    // PayOrder with a dictionary one of the builders above made, sent again
    // as it is (its request token included, see RequestToken).
    static ServiceRequest payOrderAgain(kit::Value dictionary);

    // How an order ended: paid (flag 1), refused with a code (flag 2), or
    // anything else, a reply that says neither.
    enum class OrderOutcome { Paid, Refused, Unknown };
    struct OrderAnswer {
        OrderOutcome outcome = OrderOutcome::Unknown;
        // The refusal's code ("message"); 0 unless refused.
        int code = 0;
        // What a paid order cost ("NeedBean") and the balance after it
        // ("Bean"), as the service counted them; nothing when the body lacks
        // them or they are not numbers.
        std::optional<long long> needBean;
        std::optional<long long> bean;
    };
    static OrderAnswer readPayOrder(const ServiceReply& reply);

    // GetAwardFullInfoByType for the phone-credit and transfer forms: {"sid",
    // "Type": the form's mode as a number}.
    static ServiceRequest getAwardFullInfoByType(int mode);
    // The same for the QQ-coin form, whose type is the text "0".
    static ServiceRequest getAwardFullInfoByTypeForQQCoins();
    // The bean prices "Arg0" to "Arg3" and the balance "Residue" of a reply
    // with flag 1; nothing otherwise. The QQ-coin form reads only "Arg0", the
    // price of one coin.
    struct Prices {
        std::array<int, 4> prices{};
        std::optional<long long> residue;
    };
    static std::optional<Prices> readGetAwardFullInfoByType(const ServiceReply& reply);

    // GetAwardRecord: {"sid", "PageNum": the page as a number}.
    static ServiceRequest getAwardRecord(int page);
    // One page of exchange records, from a reply with flag 1. Without
    // "body" the page has no figures (hasBody false).
    struct RecordPage {
        bool hasBody = false;
        int currentPage = 0;
        int maxPage = 0;
        int maxNumber = 0;
        // The order dictionaries of "Orders", as they came; nothing when missing.
        kit::Value orders;
    };
    static std::optional<RecordPage> readGetAwardRecord(const ServiceReply& reply);
};
