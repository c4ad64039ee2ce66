#pragma once

// The module "AwardUI": the prize exchange's requests, in the order the
// client makes them. "PayOrder" is done once per request token (see
// RequestTokens).
//
// - "GetAwardList": page "PageNum" of the prizes on sale (see PrizeCatalog),
//   each in "Award" as a prize dictionary, with "CurPage", "MaxPage",
//   "MaxNum" (all prizes on sale) and "Bean" (the user's balance). A page
//   outside 1 to "MaxPage" is refused with PageOutOfRange.
// - "GetAwardFullInfoById": the prize dictionary of prize "AwardId";
//   a prize that does not exist or is not on sale is PrizeOffSale.
// - "GetLimit": whether the user may take "Num" more of prize "AwardId" of
//   order type "Type": "Info" is "ok" or "no".
// - "PayOrder": places an order of any of the seven types (see OrderForm for
//   its keys and OrderDesk for its rules) at the service's own price and
//   answers the order's number "Order", its cost "NeedBean" and the balance
//   left "Bean".
// - "GetAwardFullInfoByType": the prices of exchange form "Type" (0 QQ
//   coins, 1 phone credit, 2 Alipay, 3 Tenpay; see ExchangePrices) as
//   "Arg0" to "Arg3" in the form's order, the beans of one Q coin being
//   "Arg0", and the balance as "Residue".
// - "GetAwardRecord": page "PageNum" of the user's exchange records (see
//   ExchangeRecords) in "Orders", with "CurPage", "MaxPage" and "MaxNum"
//   (all the user's orders); a page outside 1 to "MaxPage" is refused with
//   PageOutOfRange.
//
// Every request needs a session.

#include "modules/Handlers.h"

namespace service {

class AwardUI {
public:
    static void registerIn(Handlers& handlers);
};

}
