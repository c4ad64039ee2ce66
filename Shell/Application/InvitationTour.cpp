#include "Application/InvitationTour.h"

#include "ActivityCentre/VisitViewController.h"
#include "Application/AppDelegate.h"
#include "LB_Utilities/LoadingView.h"
#include "UI/Button.h"
#include "UI/NavigationController.h"
#include "UI/Window.h"

#include <string>

namespace {

std::shared_ptr<kit::NavigationController> rootNavigation(const AppDelegate& delegate)
{
    return std::dynamic_pointer_cast<kit::NavigationController>(delegate.window()->rootController());
}

std::shared_ptr<kit::Button> buttonTitled(const std::string& title)
{
    return std::dynamic_pointer_cast<kit::Button>(Tour::findView([&](const kit::View& view) {
        const auto* button = dynamic_cast<const kit::Button*>(&view);
        return button && button->currentTitle() == title;
    }));
}

bool loadingShows()
{
    return LoadingView::showLoadingView().animationView() != nullptr;
}

bool methodsShown(const VisitViewController& screen)
{
    return screen.vm() && screen.vm()->copyBtn() && !loadingShows();
}

bool guideShown(const VisitViewController& screen)
{
    const auto& page = screen.webView();
    return page && !page->isLoading() && page->frame().height() > 1 && !loadingShows();
}

}

void InvitationTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    auto screen = VisitViewController::create();
    tour.add({.name = "invitation-open",
              .action = [delegate, screen] {
                  if (const auto navigation = rootNavigation(*delegate))
                      navigation->pushViewController(screen, true);
              },
              .screenshot = false});
    tour.add({.name = "invitation-methods", .ready = [screen] { return methodsShown(*screen); }, .action = [] {}});
    tour.add({.name = "invitation-guide-open",
              .action = [] { Tour::tap(buttonTitled(VisitViewController::kGuideTab)); },
              .screenshot = false});
    tour.add({.name = "invitation-guide", .ready = [screen] { return guideShown(*screen); }, .action = [] {}});
    tour.add({.name = "invitation-qr",
              .action = [] { Tour::tap(buttonTitled(VisitViewController::kCodeTitle)); }});
    tour.add({.name = "invitation-qr-close",
              .ready = [] { return buttonTitled(VisitViewController::kCancelTitle) != nullptr; },
              .action = [] { Tour::tap(buttonTitled(VisitViewController::kCancelTitle)); },
              .screenshot = false});
    tour.add({.name = "leave-invitation",
              .action = [delegate] {
                  if (const auto navigation = rootNavigation(*delegate))
                      navigation->popViewControllerAnimated(true);
              },
              .screenshot = false});
}
