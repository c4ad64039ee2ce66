#include "Application/ActivityCentreTour.h"

#include "ActivityCentre/ActivityCenterViewController.h"
#include "ActivityCentre/TakePartDetailViewController.h"
#include "Application/AppDelegate.h"
#include "Application/RVViewController.h"
#include "Application/TourScreens.h"
#include "Base/AppNotifications.h"
#include "Foundation/NotificationCenter.h"
#include "Presentation/LoadingView.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"

#include <string>

namespace {

// The daily list has had the outcome of its last request, whatever it was.
bool dailyListSettled(const AppDelegate& delegate)
{
    const auto& centre = delegate.wel()->active();
    return centre && centre->takePartTableView() && !centre->takePartTableView()->isRequesting();
}


void choosePage(const char* title)
{
    Tour::tap(Tour::buttonTitled(title));
}

void openActivityDetail(const AppDelegate& delegate)
{
    const auto& list = delegate.wel()->active()->takePartTableView();
    if (!list->list().shownRows().empty()) {
        Tour::tap(list->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(0, 0)));
        return;
    }
    kit::Value payload = kit::Value::dictionary();
    payload.set("hd", ActivityCentreTour::kPushedActivityId);
    kit::NotificationCenter::defaultCenter().post(AppNotifications::kPushHuoDongNotification, nullptr,
                                                  payload);
}

bool showsSettledDetail(const AppDelegate& delegate)
{
    const auto navigation = delegate.rootNavigation();
    const auto detail =
        navigation ? std::dynamic_pointer_cast<TakePartDetailViewController>(navigation->topViewController()) : nullptr;
    return detail && !LoadingView::showLoadingView().animationView();
}

}

// A tap on a pager still moving would only stop it: the page stands fully in
// view.
bool ActivityCentreTour::showsDailyPage(const AppDelegate& delegate)
{
    return dailyListSettled(delegate)
        && delegate.wel()->active()->takePartTableView()->convertPointToScreen({0, 0}).x == 0;
}

void ActivityCentreTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    // The stops before may leave screens pushed on the root navigation
    // controller: back to the tab bar first.
    tour.add({.name = "back-to-tabs",
              .action = [delegate] {
                  if (const auto navigation = delegate->rootNavigation())
                      navigation->popToRootViewControllerAnimated(false);
              },
              .screenshot = false});
    // The tab opens on the page shown last: its first page is chosen.
    tour.add({.name = "activity-tab",
              .action = [delegate] {
                  Tour::tap(delegate->wel()->tabButton(RVViewController::Tab::ActivityCentre));
                  TourScreens::closeDisclaimer();
                  choosePage(ActivityCenterViewController::kDailyTab);
              },
              .screenshot = false});
    tour.add({.name = "activity-centre-daily",
              .ready = [delegate] { return showsDailyPage(*delegate) && TourScreens::atRest(*delegate); }});
    tour.add({.name = "show-off-page",
              .action = [] { choosePage(ActivityCenterViewController::kShowOffTab); },
              .screenshot = false});
    // The pages ease over to the page chosen, which no animation counts: the
    // page's stop waits for them to stand on it.
    tour.add({.name = "activity-centre-show-off",
              .ready = [delegate] { return TourScreens::atRest(*delegate); },
              .action = [] { TourScreens::closeDisclaimer(); }});
    tour.add({.name = "share-page",
              .action = [] { choosePage(ActivityCenterViewController::kShareTab); },
              .screenshot = false});
    tour.add({.name = "activity-centre-share",
              .ready = [delegate] { return TourScreens::atRest(*delegate); },
              .action = [] { TourScreens::closeDisclaimer(); }});
    tour.add({.name = "daily-page",
              .action = [] { choosePage(ActivityCenterViewController::kDailyTab); },
              .screenshot = false});
    tour.add({.name = "open-activity-detail",
              .ready = [delegate] { return showsDailyPage(*delegate); },
              .action = [delegate] { openActivityDetail(*delegate); },
              .screenshot = false});
    tour.add({.name = "activity-detail", .ready = [delegate] { return showsSettledDetail(*delegate); }});
    tour.add({.name = "leave-activity-detail",
              .action = [delegate] {
                  if (const auto navigation = delegate->rootNavigation())
                      navigation->popViewControllerAnimated(true);
              },
              .screenshot = false});
}
