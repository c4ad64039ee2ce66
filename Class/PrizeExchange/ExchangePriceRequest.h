#pragma once

#include "Base/AsynURLConnection.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/ScreenRequests.h"
#include "UI/AlertView.h"
#include "Wire/AwardUI.h"
#include "Wire/ServiceRequest.h"

#include <functional>
#include <memory>

// The price request of an exchange form (AwardUI GetAwardFullInfoByType):
// the first sending starts the loading animation, every reply stops it. A
// reply with flag 1 hands the prices to the form, once the balance it
// carries ("Residue") has reached the balance's owner (BeanBalance, through
// MoneyMoved); any other reply changes nothing. Time-outs follow
// TimeoutRetry: two silent resends, then the shared network alert, whose
// button sends again with the animation. Other transport errors are let go
// (the animation keeps running, as the form's own always did).
//
// The form owns the request object and end()s it when it leaves: from then
// on a reply, a time-out or the network alert's button changes nothing,
// shows nothing and stops no loading animation but the one this request
// started. Each connection under way holds the object strongly until its
// reply, and it tells the form only through the block it was given, which
// holds the form weakly. Main thread only.
class ExchangePriceRequest : public kit::AlertViewDelegate,
                             public std::enable_shared_from_this<ExchangePriceRequest> {
public:
    using PricesBlock = std::function<void(const AwardUI::Prices& prices)>;

    static std::shared_ptr<ExchangePriceRequest> create(ServiceRequest request, PricesBlock pricesArrived);

    ExchangePriceRequest(ServiceRequest request, PricesBlock pricesArrived);

    void send();
    // Sends with the loading animation showing until the reply.
    void sendWaiting();
    // The form left: whatever still comes for the request is let go.
    void end();
    // A request is sent and its reply (or its last time-out) has not come yet.
    bool isUnderWay() const { return underWay_; }
    int timeOutCount() const { return retry_.count(); }

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    void replied(const std::optional<AwardUI::Prices>& prices);
    void timedOut();

    ServiceRequest request_;
    PricesBlock pricesArrived_;
    TimeoutRetry retry_;
    bool isFrist_ = true;
    bool underWay_ = false;
    ScreenRequests requests_;
    // Shows the loading animation from the first sending (or a sending with
    // it) until a reply or the last time-out.
    LoadingClaim loading_;
};
