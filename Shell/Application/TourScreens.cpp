#include "Application/TourScreens.h"

#include "LB_Utilities/LoadingView.h"
#include "UI/Animation.h"

bool TourScreens::atRest(const AppDelegate& delegate)
{
    const auto navigation = delegate.rootNavigation();
    return navigation && !navigation->presentedViewController() && !LoadingView::showLoadingView().animationView() &&
           kit::Animation::inFlightCount() == 0;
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
