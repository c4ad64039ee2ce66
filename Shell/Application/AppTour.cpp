/*
 * Builds the whole headless tour as one Tour. It first sets the checks for arriving pictures and
 * vanished toasts, then adds the task hall, the other three tabs, the prize exchange and its
 * forms, the three games and the stops of the other tour classes. The order is fixed, and each
 * stop starts on the screen the one before left. Stops that need something made by an earlier stop
 * share it through captured shared_ptrs: the game screen, the ordered prize's name and a playable
 * flag. An action writes these, and later ready checks read them. The helpers reach the task hall,
 * the prize tab and the root navigation through the AppDelegate.
 */
#include "Application/AppTour.h"

#include "ActivityCentre/GuessViewController.h"
#include "ActivityCentre/ScratchViewController.h"
#include "ActivityCentre/ShakeViewController.h"
#include "Application/AccountTour.h"
#include "Application/ActivityCentreTour.h"
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/BoardPullTour.h"
#include "Application/ClosingTour.h"
#include "Application/CommunityBoardTour.h"
#include "Application/CommunityTour.h"
#include "Application/FocusedFieldTour.h"
#include "Application/FurtherStatesTour.h"
#include "Application/IncomeTour.h"
#include "Application/InvitationTour.h"
#include "Application/NewUserTour.h"
#include "Application/RVViewController.h"
#include "Application/RemainingTour.h"
#include "Application/ShareTour.h"
#include "Application/TourScreens.h"
#include "Device/Accelerometer.h"
#include "Foundation/Clock.h"
#include "Presentation/CButton.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/StatusBar.h"
#include "Presentation/TablePullToLoadingView.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/GoodsDetailsController.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/PostGoodsController.h"
#include "PrizeExchange/RewardGoodsView.h"
#include "PrizeExchange/RewardListCell.h"
#include "PrizeExchange/RewardListViewController.h"
#include "PrizeExchange/RewardViewController.h"
#include "TaskHall/NewJFQCell.h"
#include "TaskHall/TaskAppCell.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "UI/AlertView.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/Window.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

kit::IndexPath firstRowOfList(const AppDelegate& delegate, int list)
{
    // Row 0 of the section that getCurrentSectionWithIndex gives for the list; both callers skip a
    // negative section.
    return kit::IndexPath::indexPathForRowInSection(0, delegate.wel()->task()->getCurrentSectionWithIndex(list));
}

// Brings the first row of one of the task hall's lists to the top of the table.
void revealList(const AppDelegate& delegate, int list)
{
    const auto firstRow = firstRowOfList(delegate, list);
    // The scroll is unanimated, so the table already stands on the list when the next stop begins.
    if (firstRow.section() >= 0)
        delegate.wel()->task()->tableView()->scrollToRowAtIndexPath(firstRow, kit::TableViewScrollPosition::Top,
                                                                     kit::Animated::No);
}

void tapFirstRowOfList(const AppDelegate& delegate, int list)
{
    const auto firstRow = firstRowOfList(delegate, list);
    // A missing cell for that row leaves the tap to Tour::tap with whatever cellForRowAtIndexPath
    // returns.
    if (firstRow.section() >= 0)
        Tour::tap(delegate.wel()->task()->tableView()->cellForRowAtIndexPath(firstRow));
}

// Whether the task hall shows an open task's rows in one of its lists.
bool showsOpenTask(const AppDelegate& delegate, int list)
{
    // Any one row of Install kind is enough, and an empty list gives false.
    const auto& rows = delegate.wel()->task()->shownRows(list);
    return std::any_of(rows.begin(), rows.end(),
                       [](const TaskHallRow& row) { return row.kind() == TaskHallRow::Kind::Install; });
}

// --- The prize exchange -------------------------------------------------------


bool showsPrizes(const AppDelegate& delegate)
{
    // The tab counts as loaded once temporaryAllGoodsAry holds at least one prize.
    return !delegate.wel()->reward()->goodsList().temporaryAllGoodsAry().empty();
}

void openFirstPrize(const AppDelegate& delegate)
{
    const auto& table = delegate.wel()->reward()->goodsContent();
    // This is the first cell of section 0; when it is missing or not a RewardGoodsView, no tap is
    // made.
    const auto row = std::dynamic_pointer_cast<RewardGoodsView>(
        table->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(0, 0)));
    if (row)
        Tour::tap(row->leftBtn());
}

std::shared_ptr<GoodsDetailsController> shownPrizeDetail(const AppDelegate& delegate)
{
    const auto navigation = delegate.rootNavigation();
    return navigation ? std::dynamic_pointer_cast<GoodsDetailsController>(navigation->topViewController()) : nullptr;
}

// The detail's exchange button has had its answer, and that answer is the
// order's confirmation: the tour's user, new on the service, holds the
// welcome beans that pay for the first prize.
// The order's confirmation, once its buttons take a tap.
bool showsOrderConfirmation()
{
    // The alert is recognised by DidRewardView's title alone.
    return Tour::alertShows(DidRewardView::kAlertTitle);
}

void confirmOrder()
{
    // Taps the button with this title, the confirmation alert's button.
    Tour::tap(Tour::buttonTitled("确定"));
}

// The records screen that a paid order opens, its first page in, with a row
// on screen for the prize just ordered.
bool showsRecordOf(const AppDelegate& delegate, const std::string& prizeName)
{
    const auto navigation = delegate.rootNavigation();
    const auto records =
        navigation ? std::dynamic_pointer_cast<RewardListViewController>(navigation->topViewController()) : nullptr;
    // The footer must exist and be hidden, and allLogs and tableView0 must both be present; any
    // one missing keeps the stop waiting.
    if (!records || !records->footer() || !records->footer()->isHidden() || !records->allLogs() ||
        !records->tableView0())
        return false;
    const auto rows = records->tableView0()->visibleCells();
    return std::any_of(rows.begin(), rows.end(), [&prizeName](const std::shared_ptr<kit::TableViewCell>& row) {
        const auto record = std::dynamic_pointer_cast<RewardListCell>(row);
        // With prize name N, a visible row matches only when its first label reads exactly
        // kPrizeNamePrefix followed by N.
        return record && record->firstLB() && record->firstLB()->text() == RewardListCell::kPrizeNamePrefix + prizeName;
    });
}

bool showsLoadedPicture(const std::shared_ptr<kit::ImageView>& view)
{
    // The placeholder is looked up at the main screen's scale, to be compared with the image the
    // view holds.
    const auto placeholder = kit::Image::named(TaskAppCell::kPlaceholderImage, kit::Screen::main().scale());
    // A null or hidden view has no picture to wait for, so it does not hold the stop back.
    if (!view || view->isHidden())
        return true;
    // A fade counts as over only when its progress at the current clock reaches 1.
    const bool fading = view->fadingImage() && view->fadeProgress(kit::Clock::now()) < 1;
    return view->image() && view->image() != placeholder && !fading;
}

// Whether every task icon and wall logo on screen shows its picture from the
// service rather than the placeholder, its fade from the placeholder over,
// so that screenshots show the demo's own pictures.
bool showsLoadedIcons(const AppDelegate& delegate)
{
    for (const auto& cell : delegate.wel()->task()->tableView()->visibleCells()) {
        // Task cells are judged by their app icon. Wall cells are judged by their left logo, and
        // by their right logo as well only when isDouble.
        if (const auto task = std::dynamic_pointer_cast<TaskAppCell>(cell); task && !showsLoadedPicture(task->appIconImg()))
            return false;
        const auto walls = std::dynamic_pointer_cast<NewJFQCell>(cell);
        if (walls && (!showsLoadedPicture(walls->leftImage()) || (walls->isDouble() && !showsLoadedPicture(walls->rightImage()))))
            return false;
    }
    return true;
}

void goBack(const AppDelegate& delegate)
{
    if (const auto navigation = delegate.rootNavigation())
        navigation->popViewControllerAnimated(true);
}

// A tab's stop, taken once the tab shows what it loaded.
struct TabVisit {
    // The stop's name; the stop that opens the tab is named "open-" followed by it.
    const char* screenshot;
    RVViewController::Tab tab;
    // The tab's own loaded check, which the stop combines with TourScreens::atRest.
    bool (*loaded)(const AppDelegate& delegate);
};

// Visited in this order, each tab adding two stops in AppTour::make.
constexpr std::array<TabVisit, 3> kOtherTabs{{
    {"activity-centre", RVViewController::Tab::ActivityCentre, ActivityCentreTour::showsDailyPage},
    {"prize-exchange", RVViewController::Tab::Prize, showsPrizes},
    {"my-account", RVViewController::Tab::Account, AccountTour::showsLoadedAccount},
}};

// The exchange forms' stops, pushed on the root navigation as the prize tab
// and a prize's detail push them.
void push(const AppDelegate& delegate, const std::shared_ptr<kit::ViewController>& screen)
{
    // The push is animated, as a tap on the prize tab would make it.
    if (const auto navigation = delegate.rootNavigation())
        navigation->pushViewController(screen, true);
}

void addExchangeFormStops(Tour& tour, const std::shared_ptr<AppDelegate>& delegate)
{
    // The phone-credit form is created afresh each time its action runs.
    tour.add({.name = "phone-credit-form",
              .action = [delegate] { push(*delegate, ExchangePViewController::create(1)); }});
    tour.add({.name = "back-from-form", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
    // The address form is built once, when the tour is made, with a posted-type prize. The same
    // form is pushed by one stop and has its area button tapped by the next, so both lambdas
    // capture it.
    const auto addressForm = PostGoodsController::create();
    auto prize = std::make_shared<GoodsModel>();
    prize->setType(GoodsModel::kPostedGoodsType);
    prize->setIntroduce("保温杯");
    addressForm->setGood(prize);
    addressForm->setGoodsName(prize->introduce());
    // No screenshot is taken here; the next stop takes one after opening the area picker.
    tour.add({.name = "address-form", .action = [delegate, addressForm] { push(*delegate, addressForm); },
              .screenshot = false});
    tour.add({.name = "address-form-picker", .action = [addressForm] { Tour::tap(addressForm->areaButton()); }});
    tour.add({.name = "back-from-address-form", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
}

// Pushes a game screen as the activity centre's launcher will, keeping it in
// `screen` for the steps that follow.
template <class Screen>
void open(const AppDelegate& delegate, const std::shared_ptr<std::shared_ptr<Screen>>& screen)
{
    *screen = Screen::init();
    // *screen is filled in before the push, so the later stops' ready checks find the screen.
    if (const auto navigation = delegate.rootNavigation())
        navigation->pushViewController(*screen, true);
}

// Sweeps the scratch card row by row from edge to edge, as a mouse would.
void scratchCard(const ScratchViewController& screen)
{
    // With these numbers the seven sweeps run 4.5, 13.5 and so on up to 58.5 points below the
    // card's top. Each runs from 2 points inside its left edge to 2 points inside its right edge,
    // in 40 moves.
    constexpr int kRows = 7;
    constexpr double kRowStepPoints = 9;
    constexpr double kEdgeInsetPoints = 2;
    constexpr int kMovesPerRow = 40;
    const auto& card = screen.scratchImageView();
    if (!card)
        return;
    const kit::Rect frame = card->convertRectTo(card->bounds(), nullptr);
    for (int row = 0; row < kRows; ++row) {
        const double y = frame.minY() + kRowStepPoints * (row + 0.5);
        Tour::drag({frame.minX() + kEdgeInsetPoints, y}, {frame.maxX() - kEdgeInsetPoints, y}, kMovesPerRow);
    }
}

void addScratchCard(Tour& tour, const std::shared_ptr<AppDelegate>& delegate)
{
    // A pointer to a pointer, so the lambdas made now share the screen that open() sets later.
    auto screen = std::make_shared<std::shared_ptr<ScratchViewController>>();
    // Whether the user had a card to claim when the tour scratched it.
    auto playable = std::make_shared<bool>(false);
    tour.add({.name = "open-scratch-card", .action = [delegate, screen] { open(*delegate, screen); }, .screenshot = false});
    // Waits until the screen is open and its scratch data has arrived.
    tour.add({.name = "scratch-card", .ready = [screen] { return *screen && (*screen)->scratch() != nullptr; }});
    tour.add({.name = "scratch",
              .action =
                  [screen, playable] {
                      *playable = (*screen)->scratch()->scratch_winNum() >= 1;
                      // The playable flag is taken from the win count before scratching; a count
                      // of at least 1 marks the card playable.
                      scratchCard(**screen);
                  },
              .screenshot = false});
    tour.add({.name = "scratch-card-scratched",
              .ready = [screen, playable] { return !*playable || (*screen)->scratchBtn()->isEnabled(); }});
    tour.add({.name = "leave-scratch-card", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
}

void addShakeDraw(Tour& tour, const std::shared_ptr<AppDelegate>& delegate)
{
    auto screen = std::make_shared<std::shared_ptr<ShakeViewController>>();
    // Whether the screen was armed when the tour shook the device.
    auto playable = std::make_shared<bool>(false);
    tour.add({.name = "open-shake-draw", .action = [delegate, screen] { open(*delegate, screen); }, .screenshot = false});
    tour.add({.name = "shake-draw",
              .ready = [screen] {
                  // Waits until the head view's right label shows something other than
                  // kDrawsTitle.
                  return *screen && (*screen)->headView()->rightLab()->text() != ShakeViewController::kDrawsTitle;
              }});
    tour.add({.name = "shake",
              .action =
                  [screen, playable] {
                      *playable = (*screen)->isArmed();
                      // isArmed is read before the shake is injected, since the shake itself may
                      // change it.
                      kit::Accelerometer::shared().injectShake();
                  },
              .screenshot = false});
    // The reveal ends with the screen armed again for its next draw.
    tour.add({.name = "shake-draw-revealed", .ready = [screen, playable] {
                  // When the screen was armed, the stop waits for the bean label to be filled and
                  // the screen to be armed again.
                  return !*playable || (!(*screen)->jinDouLab()->text().empty() && (*screen)->isArmed());
              }});
    tour.add({.name = "leave-shake-draw", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
}

void addNumberGuess(Tour& tour, const std::shared_ptr<AppDelegate>& delegate)
{
    // The index of the button tapped in btnAry; at() throws if the screen has fewer buttons.
    constexpr int kDigit = 3;
    auto screen = std::make_shared<std::shared_ptr<GuessViewController>>();
    tour.add({.name = "open-number-guess", .action = [delegate, screen] { open(*delegate, screen); }, .screenshot = false});
    tour.add({.name = "number-guess", .ready = [screen] { return *screen && (*screen)->guess() != nullptr; }});
    tour.add({.name = "choose", .action = [screen] { Tour::tap((*screen)->btnAry().at(kDigit)); }, .screenshot = false});
    tour.add({.name = "bet", .action = [screen] { Tour::tap((*screen)->betsBtn()); }, .screenshot = false});
    // Waits for the bet's request to end before the screenshot.
    tour.add({.name = "number-guess-bet", .ready = [screen] { return !(*screen)->isBetting(); }});
    tour.add({.name = "leave-number-guess", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
}

}

Tour AppTour::make(std::shared_ptr<AppDelegate> delegate, Operator acts)
{
    Tour tour;
    // Pictures count as arrived when SDWebCacheCategory::picturesSettled says so.
    tour.setPicturesArrived(SDWebCacheCategory::picturesSettled);
    // No stop shows a toast that a step before it brought up.
    tour.setNoticesGone([] { return !StatusBar::sharedView()->isShowing(); });
    // The first stop waits for the loaded list and for every visible icon to have faded in.
    tour.add({.name = "task-hall",
              .ready = [delegate] { return AppMilestones::showsLoadedTaskList(*delegate) && showsLoadedIcons(*delegate); }});
    tour.add({.name = "featured-task",
              .action = [delegate] { tapFirstRowOfList(*delegate, TaskViewController::kFeaturedList); }});
    // Pops the screen that the featured task's tap opened, with animation.
    tour.add({.name = "back", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
    tour.add({.name = "tasks",
              .action = [delegate] { revealList(*delegate, TaskViewController::kNotJoinedList); },
              .screenshot = false});
    tour.add({.name = "open-task",
              .action = [delegate] { tapFirstRowOfList(*delegate, TaskViewController::kNotJoinedList); },
              .screenshot = false});
    tour.add({.name = "task-hall-open-task",
              .ready = [delegate] {
                  return showsOpenTask(*delegate, TaskViewController::kNotJoinedList) && showsLoadedIcons(*delegate);
              }});
    // For example, the prize tab gives "open-prize-exchange", which taps the tab and closes any
    // disclaimer, then "prize-exchange", which waits for showsPrizes and atRest.
    for (const auto& visit : kOtherTabs) {
        tour.add({.name = std::string("open-") + visit.screenshot,
                  .action = [delegate, tab = visit.tab] {
                      Tour::tap(delegate->wel()->tabButton(tab));
                      TourScreens::closeDisclaimer();
                  },
                  .screenshot = false});
        tour.add({.name = visit.screenshot, .ready = [delegate, loaded = visit.loaded] {
                      return loaded(*delegate) && TourScreens::atRest(*delegate);
                  }});
    }
    // The prize exchange: the prize tab with its prizes, a prize's detail,
    // the confirmation its exchange button asks for, and the exchange records
    // that the paid order opens, listing it.
    tour.add({.name = "prize-list",
              .ready = [delegate] { return showsPrizes(*delegate); },
              .action = [delegate] { Tour::tap(delegate->wel()->tabButton(RVViewController::Tab::Prize)); }});
    tour.add({.name = "prize-detail", .action = [delegate] { openFirstPrize(*delegate); }});
    // Filled by the exchange action and read by the records stop, which looks for this prize's
    // row.
    const auto orderedPrize = std::make_shared<std::string>();
    tour.add({.name = "exchange", .ready = [delegate] {
                  const auto detail = shownPrizeDetail(*delegate);
                  // Requiring the button and the goods model lets the action dereference them
                  // without checks.
                  return detail && detail->exchangeButton() && detail->goodsModel();
              },
              .action = [delegate, orderedPrize] {
                  const auto detail = shownPrizeDetail(*delegate);
                  *orderedPrize = detail->goodsModel()->awardName();
                  Tour::tap(detail->exchangeButton());
              },
              .screenshot = false});
    // The confirmation fades in; an action, even one that does nothing, lets
    // it settle before the screenshot.
    tour.add({.name = "exchange-confirmation", .ready = [] { return showsOrderConfirmation(); }, .action = [] {}});
    // Paying the order opens the records screen that the next stop waits for.
    tour.add({.name = "confirm-order", .action = [] { confirmOrder(); }, .screenshot = false});
    tour.add({.name = "exchange-records",
              .ready = [delegate, orderedPrize] { return showsRecordOf(*delegate, *orderedPrize); }});
    // The forms are pushed and popped again, so the community stops start from the same screen.
    addExchangeFormStops(tour, delegate);
    CommunityTour::addTo(tour, delegate);
    // A prepare-games stop is added only when the operator supplied that action.
    if (acts.prepareGames)
        tour.add({.name = "prepare-games", .action = std::move(acts.prepareGames), .screenshot = false});
    addScratchCard(tour, delegate);
    addShakeDraw(tour, delegate);
    addNumberGuess(tour, delegate);
    // The board pull is split: the refreshing stops come here, and addPulled adds the pulled stops
    // near the end.
    BoardPullTour::addRefreshing(tour, delegate, std::move(acts.boardPull));
    CommunityBoardTour::addTo(tour, delegate);
    ActivityCentreTour::addTo(tour, delegate);
    ShareTour::addTo(tour, delegate);
    InvitationTour::addTo(tour, delegate);
    AccountTour::addTo(tour, delegate);
    IncomeTour::addTo(tour, delegate);
    RemainingTour::addTo(tour, delegate);
    ClosingTour::addTo(tour, delegate);
    FocusedFieldTour::addTo(tour, delegate);
    FurtherStatesTour::addTo(tour, delegate, std::move(acts.furtherStates));
    BoardPullTour::addPulled(tour, delegate);
    // The new user's stops come last.
    NewUserTour::addTo(tour, delegate);
    return tour;
}
