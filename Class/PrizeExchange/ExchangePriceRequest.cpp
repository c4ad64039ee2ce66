/*
 * Sends the form's price request and routes each outcome: a reply hands the prices on through the
 * block, and a time-out resends until TimeoutRetry gives up, then raises the shared network alert,
 * whose button sends again with the loading animation. The loading claim is taken on the first
 * sending or a waiting one and let go on a reply or the last time-out; every callback is wrapped
 * by requests_, which end() shuts.
 */
#include "PrizeExchange/ExchangePriceRequest.h"

#include "Presentation/NetPrompt.h"

std::shared_ptr<ExchangePriceRequest> ExchangePriceRequest::create(ServiceRequest request, PricesBlock pricesArrived)
{
    return std::make_shared<ExchangePriceRequest>(std::move(request), std::move(pricesArrived));
}

ExchangePriceRequest::ExchangePriceRequest(ServiceRequest request, PricesBlock pricesArrived)
    : request_(std::move(request)), pricesArrived_(std::move(pricesArrived))
{
}

void ExchangePriceRequest::send()
{
    // Only the first sending claims the animation; the resends after a time-out keep the claim
    // already held.
    if (isFrist_) {
        isFrist_ = false;
        loading_ = requests_.claimLoading();
    }
    underWay_ = true;
    // Each callback holds the object strongly, so it lives until its reply even if the form lets
    // go of it.
    const auto me = shared_from_this();
    request_.sendReadInBackground(&AwardUI::readGetAwardFullInfoByType,
                                  requests_.guard([me](const std::optional<AwardUI::Prices>& prices) {
                                      me->replied(prices);
                                  }),
                                  requests_.guard([me](const kit::Error& error) {
                                      if (AsynURLConnection::isTimeout(error)) {
                                          me->timedOut();
                                      }
                                  }));
}

void ExchangePriceRequest::replied(const std::optional<AwardUI::Prices>& prices)
{
    underWay_ = false;
    loading_.letGo();
    // A reply starts the time-out count over, so the next request gets its full resends.
    retry_.reset();
    if (!prices) {
        return;
    }
    if (pricesArrived_) {
        pricesArrived_(*prices);
    }
}

void ExchangePriceRequest::timedOut()
{
    if (retry_.shouldRetryAfterTimeout()) {
        send();
        return;
    }
    underWay_ = false;
    loading_.letGo();
    NetPrompt::showUnlessShowing(weak_from_this(), NetPrompt::kScreenRequestTag);
}

void ExchangePriceRequest::alertViewClickedButtonAtIndex(kit::AlertView& alert, int /*buttonIndex*/)
{
    if (alert.tag() != NetPrompt::kScreenRequestTag) {
        return;
    }
    alert.dismissWithClickedButtonIndex(0, false);
    NetPrompt::resetNetAlertNil();
    sendWaiting();
}

void ExchangePriceRequest::sendWaiting()
{
    if (!requests_.isOpen()) {
        return;
    }
    loading_ = requests_.claimLoading();
    send();
}

void ExchangePriceRequest::end()
{
    underWay_ = false;
    requests_.end();
}
