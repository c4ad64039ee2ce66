/*
 * Adds the share-to-earn stops to the tour as six steps that share one Visit, each lambda holding
 * it through a shared pointer. The first two stops open the activity centre's tab and then its
 * share page, where chooseSharePage keeps the share list. listShown waits on that list, and the
 * share-sheet stop taps the first entry's share button, so the stops must run in the order added.
 * The last two close the share sheet and pick the daily page.
 */
#include "Application/ShareTour.h"

#include "ActivityCentre/ActivityCenterViewController.h"
#include "ActivityCentre/ShareTableView.h"
#include "Application/AppDelegate.h"
#include "Application/RVViewController.h"
#include "Application/TourScreens.h"
#include "Presentation/LoadingView.h"
#include "Services/SocialSharing.h"
#include "UI/Screen.h"

namespace {

// What the tour keeps between its steps.
struct Visit {
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<ShareTableView> list;
};

// The activity centre's tab, then its share page.
void enterActivityCentre(const Visit& visit)
{
    TourScreens::backToTabs(*visit.delegate);
    Tour::tap(visit.delegate->wel()->tabButton(RVViewController::Tab::ActivityCentre));
}

// Must run before listShown and before the share-sheet stop, since both read visit.list; until
// then the list is null and listShown answers false.
void chooseSharePage(Visit& visit)
{
    Tour::tap(Tour::buttonTitled(ActivityCenterViewController::kShareTab));
    visit.list = visit.delegate->wel()->active()->shareTableView();
}

// The list shows its first page with the first entry's picture loaded.
bool listShown(const Visit& visit)
{
    // Any of these means the page is still loading: no list yet, a request in flight, no rows, or
    // the loading view's animation showing.
    if (!visit.list || visit.list->isRequesting() || visit.list->list().rowCount() == 0 ||
        LoadingView::showLoadingView().animationView())
        return false;
    const auto first = visit.list->visibleCell(0);
    if (!first)
        return false;
    const auto& picture = first->pictureView();
    // A hidden picture counts as done; otherwise the picture must differ from the placeholder
    // image at the screen's scale, so a first entry whose picture is still downloading keeps the
    // stop waiting.
    return picture->isHidden() ||
           picture->image() != kit::Image::named(ShareCell::kPicturePlaceholder, kit::Screen::main().scale());
}

}

void ShareTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    auto visit = std::make_shared<Visit>();
    visit->delegate = delegate;
    tour.add({.name = "share-to-earn-open",
              .ready = [visit] { return TourScreens::atRest(*visit->delegate); },
              .action = [visit] { enterActivityCentre(*visit); },
              .screenshot = false});
    tour.add({.name = "share-to-earn-page",
              .ready = [visit] { return TourScreens::atRest(*visit->delegate); },
              .action = [visit] {
                  chooseSharePage(*visit);
                  TourScreens::closeDisclaimer();
              },
              .screenshot = false});
    tour.add({.name = "share-to-earn",
              .ready = [visit] { return listShown(*visit) && TourScreens::atRest(*visit->delegate); }});
    tour.add({.name = "share-sheet", .action = [visit] { Tour::tap(visit->list->visibleCell(0)->shareBtn()); }});
    tour.add({.name = "share-to-earn-close",
              .ready = [] { return kit::SocialSharing::shared().isShareSheetShowing(); },
              .action = [] { kit::SocialSharing::shared().dismissShareSheet(); },
              .screenshot = false});
    tour.add({.name = "share-to-earn-leave",
              .ready = [visit] { return TourScreens::atRest(*visit->delegate); },
              .action = [] { Tour::tap(Tour::buttonTitled(ActivityCenterViewController::kDailyTab)); },
              .screenshot = false});
}
