#include "PrizeExchange/ExchangePriceRequest.h"

#include "Application/MyUserDefault.h"
#include "Application/NetPrompt.h"
#include "LB_Utilities/LoadingView.h"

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
    if (isFrist_) {
        isFrist_ = false;
        LoadingView::showLoadingView().actViewStartAnimation();
    }
    underWay_ = true;
    const auto me = shared_from_this();
    request_.sendReadInBackground(&AwardUI::readGetAwardFullInfoByType,
                                  [me](const std::optional<AwardUI::Prices>& prices) { me->replied(prices); },
                                  [me](const kit::Error& error) {
                                      if (error.code() == AsynURLConnection::kTimeoutErrorCode) {
                                          me->timedOut();
                                      }
                                  });
}

void ExchangePriceRequest::replied(const std::optional<AwardUI::Prices>& prices)
{
    underWay_ = false;
    LoadingView::showLoadingView().actViewStopAnimation();
    retry_.reset();
    if (!prices) {
        return;
    }
    if (prices->residue) {
        MyUserDefault::standardUserDefaults().setUserBeanNum(static_cast<long>(*prices->residue));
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
    LoadingView::showLoadingView().actViewStopAnimation();
    NetPrompt::showUnlessShowing(weak_from_this(), NetPrompt::kScreenRequestTag);
}

void ExchangePriceRequest::alertViewClickedButtonAtIndex(kit::AlertView& alert, int /*buttonIndex*/)
{
    if (alert.tag() != NetPrompt::kScreenRequestTag) {
        return;
    }
    alert.dismissWithClickedButtonIndex(0, false);
    NetPrompt::resetNetAlertNil();
    LoadingView::showLoadingView().actViewStartAnimation();
    send();
}
