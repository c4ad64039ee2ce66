#include "Application/TourScreens.h"

#include "ActivityCentre/ActivityCenterViewController.h"
#include "LoopPump.h"
#include "Presentation/LoadingView.h"
#include "Tour.h"
#include "UI/Animation.h"
#include "UI/ScrollView.h"

namespace {

// Whether a shown scroll view still moves by itself: eases to an offset it
// was given with animation, or glides on after a finger let go. Neither is
// an animation the application counts.
bool scrollsByItself()
{
    return Tour::findView([](const kit::View& view) {
               const auto* scrollView = dynamic_cast<const kit::ScrollView*>(&view);
               return scrollView && (scrollView->isAnimatingScroll() || scrollView->isDecelerating());
           }) != nullptr;
}

}

bool TourScreens::atRest(const AppDelegate& delegate)
{
    const auto navigation = delegate.rootNavigation();
    return navigation && !navigation->presentedViewController() && !LoadingView::showLoadingView().animationView() &&
           nothingMoves();
}

bool TourScreens::nothingMoves()
{
    return kit::Animation::inFlightCount() == 0 && !scrollsByItself();
}

void TourScreens::backToTabs(const AppDelegate& delegate)
{
    if (const auto navigation = delegate.rootNavigation())
        navigation->popToRootViewControllerAnimated(false);
}

void TourScreens::push(const AppDelegate& delegate, const std::shared_ptr<kit::ViewController>& screen)
{
    if (const auto navigation = delegate.rootNavigation())
        navigation->pushViewController(screen, true);
}

void TourScreens::closeDisclaimer()
{
    LoopPump::runUntil([] { return kit::Animation::inFlightCount() == 0; }, Tour::kSettleSeconds);
    Tour::tap(Tour::buttonTitled(ActivityCenterViewController::kDisclaimerOk));
}
