#include "Application/BoardPullTour.h"

#include "ActivityCentre/ActivityCenterViewController.h"
#include "Application/AppDelegate.h"
#include "Application/RVViewController.h"
#include "Application/TourScreens.h"
#include "Community/ShowPostsHeadView.h"
#include "Community/ShowPostsTableView.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/SDWebCacheCategory.h"
#include "UI/Animation.h"
#include "UI/Screen.h"
#include "UI/Touch.h"

#include <string>

namespace {

// A pull of the show-off board, from below its top down past the header's
// threshold, in small moves as a finger goes; the switch it starts is asked
// for a second later and may take its own time-out.
constexpr double kPullStartBelowTopPoints = 60;
constexpr double kPullLengthPoints = 200;
constexpr int kPullMoves = 20;

// What the tour keeps between its steps.
struct Visit {
    std::shared_ptr<AppDelegate> delegate;
    BoardPullTour::Operator acts;
    // The finger held on the board, and where it rests.
    std::shared_ptr<kit::Touch> finger;
    kit::Point fingerPoint;
};

std::shared_ptr<ShowPostsTableView> shownBoard()
{
    return std::dynamic_pointer_cast<ShowPostsTableView>(
        Tour::findView([](const kit::View& view) { return dynamic_cast<const ShowPostsTableView*>(&view) != nullptr; }));
}

bool headerSays(const std::string& text)
{
    const auto board = shownBoard();
    return board && board->showPostsHeadView()->showTextLab()->text() == text;
}

// A finger goes down near the board's top and is dragged down past the
// header's threshold, and stays there.
void holdPull(Visit& visit)
{
    const auto board = shownBoard();
    kit::Screen::main().layoutIfNeeded();
    const kit::Rect frame = board->convertRectTo(board->bounds(), nullptr);
    const kit::Point start{frame.midX(), frame.minY() + kPullStartBelowTopPoints};
    auto& touches = kit::Screen::main().touches();
    visit.finger = touches.touchBegan(start);
    for (int move = 1; move <= kPullMoves; ++move) {
        visit.fingerPoint = {start.x, start.y + kPullLengthPoints * move / kPullMoves};
        touches.touchMoved(visit.finger, visit.fingerPoint);
    }
}

void lift(Visit& visit)
{
    kit::Screen::main().touches().touchEnded(visit.finger, visit.fingerPoint);
    visit.finger.reset();
}

// The activity centre's show-off page, its list in and nothing moving.
void addOpenShowOffPage(Tour& tour, const std::shared_ptr<Visit>& visit, const std::string& prefix)
{
    const auto& delegate = visit->delegate;
    tour.add({.name = prefix + "-activity-tab",
              .ready = [delegate] { return TourScreens::atRest(*delegate); },
              .action = [delegate] {
                  TourScreens::backToTabs(*delegate);
                  Tour::tap(delegate->wel()->tabButton(RVViewController::Tab::ActivityCentre));
              },
              .screenshot = false});
    tour.add({.name = prefix + "-show-off-page",
              .ready = [delegate] { return TourScreens::atRest(*delegate); },
              .action = [] { Tour::tap(Tour::buttonTitled(ActivityCenterViewController::kShowOffTab)); },
              .screenshot = false});
}

// The finger lifted, the switch is waited for, so that nothing it started
// runs past the stops that follow.
void addSwitched(Tour& tour, const std::shared_ptr<Visit>& visit, const std::string& prefix)
{
    const auto& delegate = visit->delegate;
    tour.add({.name = prefix + "-switched",
              .ready = [delegate] {
                  const auto board = shownBoard();
                  return board && !board->board().isRequesting() && !headerSays(ShowPostsHeadView::kLoadingText) &&
                         TourScreens::atRest(*delegate);
              },
              .screenshot = false});
}

// The board has its list and nothing moves, the activity centre's pages
// included: the tap on the page's tab eases them over to the board, and a
// pull made before they come to rest lands beside it.
bool boardAtRest(const AppDelegate& delegate)
{
    const auto board = shownBoard();
    return board && !board->board().isRequesting() && TourScreens::atRest(delegate);
}

}

void BoardPullTour::addPulled(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    auto visit = std::make_shared<Visit>();
    visit->delegate = std::move(delegate);
    addOpenShowOffPage(tour, visit, "pull");
    tour.add({.name = "pull-hold",
              .ready = [visit] { return boardAtRest(*visit->delegate); },
              .action = [visit] { holdPull(*visit); },
              .screenshot = false});
    tour.add({.name = "show-posts-pulling", .ready = [] { return headerSays(ShowPostsHeadView::kReleaseText); }});
    tour.add({.name = "pull-release", .action = [visit] { lift(*visit); }, .screenshot = false});
    addSwitched(tour, visit, "pull");
}

void BoardPullTour::addRefreshing(Tour& tour, std::shared_ptr<AppDelegate> delegate, Operator acts)
{
    auto visit = std::make_shared<Visit>();
    visit->delegate = std::move(delegate);
    visit->acts = std::move(acts);
    addOpenShowOffPage(tour, visit, "refresh");
    // The page's first showing brings its disclaimer.
    tour.add({.name = "refresh-disclaimer", .action = [] { TourScreens::closeDisclaimer(); }, .screenshot = false});
    // The square's pictures are in before the service stops answering. The
    // finger rests before it lifts, as a person's does, so the release
    // flings nothing.
    tour.add({.name = "refresh-pull",
              .ready = [visit] { return boardAtRest(*visit->delegate) && SDWebCacheCategory::picturesSettled(); },
              .action = [visit] {
                  if (visit->acts.holdReplies)
                      visit->acts.holdReplies();
                  holdPull(*visit);
              },
              .screenshot = false});
    tour.add({.name = "refresh-lift",
              .ready = [] { return headerSays(ShowPostsHeadView::kReleaseText) && kit::Animation::inFlightCount() == 0; },
              .action = [visit] { lift(*visit); },
              .screenshot = false});
    // The header has faded back in over the square's posts and the list has
    // eased back to show it whole; the first page of the own list is asked
    // for a second later, and held.
    tour.add({.name = "show-posts-refreshing", .ready = [] {
                  const auto board = shownBoard();
                  return board && headerSays(ShowPostsHeadView::kLoadingText) &&
                         board->showPostsHeadView()->showTextLab()->alpha() == 1 && TourScreens::nothingMoves();
              }});
    tour.add({.name = "refresh-release",
              .action = [visit] {
                  if (visit->acts.releaseReplies)
                      visit->acts.releaseReplies();
              },
              .screenshot = false});
    addSwitched(tour, visit, "refresh");
    tour.add({.name = "refresh-back-to-square",
              .ready = [visit] { return boardAtRest(*visit->delegate); },
              .action = [visit] { holdPull(*visit); },
              .screenshot = false});
    tour.add({.name = "refresh-back-lift",
              .ready = [] { return headerSays(ShowPostsHeadView::kReleaseText) && kit::Animation::inFlightCount() == 0; },
              .action = [visit] { lift(*visit); },
              .screenshot = false});
    addSwitched(tour, visit, "refresh-back");
}
