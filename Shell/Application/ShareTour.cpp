#include "Application/ShareTour.h"

#include "ActivityCentre/ShareTableView.h"
#include "Application/AppDelegate.h"
#include "LB_Utilities/HeadToolBar.h"
#include "LB_Utilities/LoadingView.h"
#include "Services/SocialSharing.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/ViewController.h"

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
constexpr const char* kTitle = "分享有奖";
// The root tab bar's height, which the list leaves free as on its page.
constexpr double kTabBarHeight = 51;

// What the tour keeps between its steps.
struct Visit {
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<kit::ViewController> screen;
    std::shared_ptr<ShareTableView> list;
};

void openList(Visit& visit)
{
    visit.screen = std::make_shared<kit::ViewController>();
    const auto& view = visit.screen->view();
    view->setBackgroundColor(kit::Color::white());
    const auto topBar = HeadToolBar::create(kTitle, kTopBarColor);
    view->addSubview(topBar);
    const kit::Rect screen = kit::Screen::main().bounds();
    const double top = topBar->frame().maxY();
    visit.list = ShareTableView::create({0, top, screen.width(), screen.height() - top - kTabBarHeight});
    view->addSubview(visit.list);
    if (const auto navigation = visit.delegate->rootNavigation())
        navigation->pushViewController(visit.screen, true);
}

// The list shows its first page with the first entry's picture loaded.
bool listShown(const Visit& visit)
{
    if (!visit.list || visit.list->isRequesting() || visit.list->list().rowCount() == 0 ||
        LoadingView::showLoadingView().animationView())
        return false;
    const auto first = visit.list->visibleCell(0);
    if (!first)
        return false;
    const auto& picture = first->pictureView();
    return picture->isHidden() ||
           picture->image() != kit::Image::named(ShareCell::kPicturePlaceholder, kit::Screen::main().scale());
}

}

void ShareTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    auto visit = std::make_shared<Visit>();
    visit->delegate = delegate;
    tour.add({.name = "share-to-earn-open", .action = [visit] { openList(*visit); }, .screenshot = false});
    tour.add({.name = "share-to-earn", .ready = [visit] { return listShown(*visit); }, .action = [] {}});
    tour.add({.name = "share-sheet", .action = [visit] { Tour::tap(visit->list->visibleCell(0)->shareBtn()); }});
    tour.add({.name = "share-to-earn-close",
              .ready = [] { return kit::SocialSharing::shared().isShareSheetShowing(); },
              .action = [visit] {
                  kit::SocialSharing::shared().dismissShareSheet();
                  if (const auto navigation = visit->delegate->rootNavigation())
                      navigation->popViewControllerAnimated(true);
              },
              .screenshot = false});
}
