/*
 * Keeps the round that guarded reply blocks check, and a weak handle on the loading animation this
 * screen started.
 */
#include "LB_Utilities/ScreenRequests.h"

#include "LB_Utilities/LoadingView.h"

ScreenRequests::ScreenRequests() : round_(std::make_shared<Round>()) {}

void ScreenRequests::end()
{
    stopWaiting();
    round_->isOpen = false;
}

void ScreenRequests::open()
{
    // Only a closed round is replaced, so blocks guarded in it stay dead while an open round keeps
    // its blocks live.
    if (!round_->isOpen)
        round_ = std::make_shared<Round>();
}

void ScreenRequests::startWaiting()
{
    if (!isOpen())
        return;
    auto& loading = LoadingView::showLoadingView();
    loading.actViewStartAnimation();
    animation_ = loading.animationView();
}

void ScreenRequests::stopWaiting()
{
    if (!isWaiting()) {
        animation_.reset();
        return;
    }
    LoadingView::showLoadingView().actViewStopAnimation();
    animation_.reset();
}

bool ScreenRequests::isWaiting() const
{
    const auto mine = animation_.lock();
    return mine && mine == LoadingView::showLoadingView().animationView();
}
