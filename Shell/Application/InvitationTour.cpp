/*
 * Creates one invitation screen when the steps are built and shares it through every lambda. The
 * steps push it, photograph its methods tab, guide tab and QR panel in that order, then close the
 * panel and pop the screen. Each ready check also requires that the shared loading view is not
 * animating.
 */
#include "Application/InvitationTour.h"

#include "ActivityCentre/VisitViewController.h"
#include "Application/AppDelegate.h"
#include "Presentation/LoadingView.h"
#include "UI/NavigationController.h"

#include <string>

namespace {

bool loadingShows()
{
    return LoadingView::showLoadingView().animationView() != nullptr;
}

bool methodsShown(const VisitViewController& screen)
{
    // The methods tab counts as shown once the view model and its copy button exist.
    return screen.vm() && screen.vm()->copyBtn() && !loadingShows();
}

bool guideShown(const VisitViewController& screen)
{
    const auto& page = screen.webView();
    // Besides loading having finished, requires the web view to be taller than 1, so a page that
    // exists but has not been sized is not photographed.
    return page && !page->isLoading() && page->frame().height() > 1 && !loadingShows();
}

}

void InvitationTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    auto screen = VisitViewController::create();
    tour.add({.name = "invitation-open",
              .action = [delegate, screen] {
                  if (const auto navigation = delegate->rootNavigation())
                      navigation->pushViewController(screen, true);
              },
              .screenshot = false});
    tour.add({.name = "invitation-methods", .ready = [screen] { return methodsShown(*screen); }, .action = [] {}});
    tour.add({.name = "invitation-guide-open",
              .action = [] { Tour::tap(Tour::buttonTitled(VisitViewController::kGuideTab)); },
              .screenshot = false});
    tour.add({.name = "invitation-guide", .ready = [screen] { return guideShown(*screen); }, .action = [] {}});
    tour.add({.name = "invitation-qr",
              .action = [] { Tour::tap(Tour::buttonTitled(VisitViewController::kCodeTitle)); }});
    tour.add({.name = "invitation-qr-close",
              .ready = [] { return Tour::buttonTitled(VisitViewController::kCancelTitle) != nullptr; },
              .action = [] { Tour::tap(Tour::buttonTitled(VisitViewController::kCancelTitle)); },
              .screenshot = false});
    tour.add({.name = "leave-invitation",
              .action = [delegate] {
                  if (const auto navigation = delegate->rootNavigation())
                      navigation->popViewControllerAnimated(true);
              },
              .screenshot = false});
}
