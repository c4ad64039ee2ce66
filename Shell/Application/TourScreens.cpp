#include "Application/TourScreens.h"

#include "LB_Utilities/LoadingView.h"
#include "UI/Animation.h"

bool TourScreens::atRest(const AppDelegate& delegate)
{
    const auto navigation = delegate.rootNavigation();
    return navigation && !navigation->presentedViewController() && !LoadingView::showLoadingView().animationView() &&
           kit::Animation::inFlightCount() == 0;
}
