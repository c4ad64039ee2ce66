/*
 * Guarded blocks capture the shared Round, whose flag end() clears, and each claim is kept as a
 * weak hold so all can be let go together.
 */
#include "Presentation/ScreenRequests.h"

#include "Presentation/LoadingView.h"

#include <vector>

ScreenRequests::ScreenRequests() : round_(std::make_shared<Round>()) {}

void ScreenRequests::end()
{
    round_->isOpen = false;
    letGoLoading();
}

void ScreenRequests::letGoLoading()
{
    for (const auto& claim : std::exchange(claims_, {}))
        LoadingClaim::letGo(claim);
}

void ScreenRequests::open()
{
    // A fresh Round keeps the ended one's blocks closed for good, while an open round is kept as
    // it is.
    if (!round_->isOpen)
        round_ = std::make_shared<Round>();
}

LoadingClaim ScreenRequests::claimLoading()
{
    if (!isOpen())
        return {};
    // Drops claims already let go, so the list does not grow with every request.
    std::erase_if(claims_, [](const auto& claim) { return !LoadingClaim::isHeld(claim); });
    auto claim = LoadingView::showLoadingView().claim();
    claims_.push_back(claim.hold());
    return claim;
}
