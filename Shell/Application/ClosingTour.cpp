/*
 * Adds the tour's closing stops: the optional update prompt, the prize tab's disclaimer, the
 * low-balance alert, the message centre's delete sheet, the daily sign-in alert, the Tenpay form
 * and the activity centre's disclaimer. Every step's lambdas share one Visit through a shared
 * pointer, so values found in one step, such as the stored offer, the held touch or the hall's
 * offset, reach the later steps that need them. `addTo` adds the groups in a fixed order, and each
 * group's first step waits for the state the previous group leaves: no alert shown, no sheet
 * shown, or everything at rest.
 */
#include "Application/ClosingTour.h"

#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Application/TourScreens.h"
#include "Base/MyUserDefault.h"
#include "Community/MessageCell.h"
#include "Community/MessageViewController.h"
#include "MyAccount/NewUserCenterController.h"
#include "MyAccount/NewUserTableCell.h"
#include "Presentation/ButtonRowView.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingView.h"
#include "Presentation/TMAlertView.h"
#include "Presentation/TablePullToLoadingView.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/GoodsDetailsController.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/RewardGoodsView.h"
#include "PrizeExchange/RewardViewController.h"
#include "TaskHall/GarnishedCell.h"
#include "TaskHall/GarnishedDetailController.h"
#include "TaskHall/Guise.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "UI/ActionSheet.h"
#include "UI/AlertView.h"
#include "UI/Animation.h"
#include "UI/IndexPath.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/Touch.h"
#include "Wire/BeanBalance.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The message table starts with its ask row, so the first message is the row just below it.
constexpr int kFirstMessageRow = MessageList::kAskRow + 1;
// Matched by `Tour::buttonTitled`, so it must equal the disclaimer panel's button text exactly.
constexpr const char* kDisclaimerOkTitle = "好的，我知道了";
constexpr const char* kCancelTitle = "取消";

// The optional offer that the tour's login reply might have carried: a
// version after this build's, what it brings, and where it is fetched.
constexpr int kOptionalOffer = 1;
constexpr const char* kOfferedVersion = "2.0.0";
constexpr const char* kOfferContent = "1.新增每日签到提醒\n2.奖品兑换页面加载更快\n3.修复已知问题";
constexpr const char* kOfferAddress = "https://zomarvik.example/download";

// A pull past the end of the prize list, in screen points: from near the
// bottom of the table upwards, in small moves as a finger goes.
constexpr double kPullFromY = 480;
// The drag runs 280 points upwards, from 480 to 200, in 20 moves of 14 points each.
constexpr double kPullToY = 200;
constexpr int kPullMoves = 20;
// The prize list is pulled for its next page this many times at most, until
// it has no more; the demo's prizes fill two pages.
constexpr int kPrizePagePullsAtMost = 4;

// What the tour keeps between its steps.
struct Visit {
    // Captured by every step, so the delegate stays alive for as long as the tour holds its steps.
    std::shared_ptr<AppDelegate> delegate;
    // The stored offer and declined version found before the update prompt.
    kit::Value storedOffer;
    // Both are read back by `declineUpdate`, so the tour's offer leaves nothing behind in the
    // settings.
    kit::Value storedDeclinedVersion;
    // The finger held on a message until the sheet shows.
    std::shared_ptr<kit::Touch> press;
    // Kept so the touch lifts at the point where it went down, not at another point.
    kit::Point pressPoint;
    // Where the task hall rested before the tour scrolled to the sign-in card.
    kit::Point hallOffset;
};

// Back to the tab bar at once, on `tab`.
void openTab(const AppDelegate& delegate, RVViewController::Tab tab)
{
    // The pop is not animated, so the tab bar is uncovered before the tap. Without a root
    // navigation controller, only the tap happens.
    if (const auto navigation = delegate.rootNavigation())
        navigation->popToRootViewControllerAnimated(false);
    Tour::tap(delegate.wel()->tabButton(tab));
}

bool noAlertShows()
{
    // True when there is no alert, and also when the last one is still held but no longer visible.
    const auto alert = kit::AlertView::visibleAlert();
    return !alert || !alert->isVisible();
}

}

// --- The update prompt ---------------------------------------------------------

kit::Value ClosingTour::optionalOffer()
{
    // The keys that the version check reads from the stored offer. "Delay" is 0, and `offerUpdate`
    // stores it as the delay time so the prompt is not put off.
    auto offer = kit::Value::dictionary();
    offer.set("Type", kit::Value(kOptionalOffer));
    offer.set("Content", kit::Value(kOfferContent));
    offer.set("Apk", kit::Value(kOfferAddress));
    offer.set("Ver", kit::Value(kOfferedVersion));
    offer.set("Delay", kit::Value(0));
    return offer;
}

int ClosingTour::prizeBeyondBalance(const std::vector<std::shared_ptr<GoodsModel>>& prizes, long long balance)
{
    // Prizes are ranked by whether they are in stock, then by price, so an in-stock prize beats
    // any sold-out one.
    const auto rank = [](const GoodsModel& prize) { return std::pair(prize.stock() != 0, prize.needBean()); };
    int chosen = -1;
    for (int index = 0; index < static_cast<int>(prizes.size()); ++index) {
        // Only prizes priced above the balance compete. Because the comparison is strict, a tie
        // keeps the earlier index. Example: with a balance of 100 and prizes (50, stock 3), (200,
        // stock 0) and (150, stock 5), index 0 is skipped, index 1 is chosen, then (true, 150)
        // outranks (false, 200), so the result is 2.
        if (prizes[index]->needBean() > balance && (chosen < 0 || rank(*prizes[index]) > rank(*prizes[chosen])))
            chosen = index;
    }
    // -1 when the list is empty or no prize costs more than the balance.
    return chosen;
}

namespace {

// Keeps the offer as a login reply carrying it does, and runs the version
// check that follows a login.
void offerUpdate(Visit& visit)
{
    auto& settings = MyUserDefault::standardUserDefaults();
    // The current values are read before they are overwritten, so they can be put back later.
    visit.storedOffer = settings.getUpdate();
    visit.storedDeclinedVersion = settings.getAppVersion();
    const auto offer = ClosingTour::optionalOffer();
    settings.setUpdate(offer);
    settings.setUpdateDelayTime(offer["Delay"].intValue());
    // Runs the same check that follows a login; it reads the offer and the delay just stored.
    visit.delegate->wel()->checkUpdate();
}

// "取消" declines the offered version; the application then keeps what it
// kept before the tour's offer, so that the next run starts as this one did.
void declineUpdate(const Visit& visit)
{
    Tour::tap(Tour::buttonTitled(RVViewController::kDeclineUpdateTitle));
    auto& settings = MyUserDefault::standardUserDefaults();
    // Restored only after the tap, so that whatever the decline records is undone as well.
    settings.setUpdate(visit.storedOffer);
    settings.setAppVersion(visit.storedDeclinedVersion);
}

void addUpdatePrompt(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    // The hall is shown first, so the prompt comes up over the task hall.
    tour.add({.name = "update-offer",
              .ready = [delegate] { return TourScreens::atRest(*delegate); },
              .action = [visit] {
                  openTab(*visit->delegate, RVViewController::Tab::TaskHall);
                  offerUpdate(*visit);
              },
              .screenshot = false});
    // The empty action with the default screenshot makes this a stop that only takes its picture.
    tour.add({.name = "update-prompt",
              .ready = [] { return Tour::alertShows(RVViewController::kOptionalUpdateTitle); },
              .action = [] {}});
    tour.add({.name = "update-decline", .action = [visit] { declineUpdate(*visit); }, .screenshot = false});
}

// --- The prize tab's disclaimer ------------------------------------------------------

std::shared_ptr<TMAlertView> shownPanel()
{
    return std::dynamic_pointer_cast<TMAlertView>(
        Tour::findView([](const kit::View& view) { return dynamic_cast<const TMAlertView*>(&view) != nullptr; }));
}

void addPrizeDisclaimer(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    // Waits for the update prompt to be gone, so the tab tap is not covered by it.
    tour.add({.name = "disclaimer-prize-tab",
              .ready = [] { return noAlertShows(); },
              .action = [delegate] { openTab(*delegate, RVViewController::Tab::Prize); },
              .screenshot = false});
    tour.add({.name = "prize-disclaimer",
              .ready = [delegate] { return TourScreens::atRest(*delegate); },
              .action = [delegate] { Tour::tap(delegate->wel()->reward()->headBar()->leftBtn()); }});
    // The tap waits until the panel's animation has ended, when its button is in place.
    tour.add({.name = "disclaimer-close",
              .ready = [] { return kit::Animation::inFlightCount() == 0; },
              .action = [] { Tour::tap(Tour::buttonTitled(kDisclaimerOkTitle)); },
              .screenshot = false});
}

// --- The low-balance alert -------------------------------------------------------------

long long balance()
{
    // With no known balance it counts as zero, so every prize with a price counts as beyond it.
    return BeanBalance::beans().value_or(0);
}

int loadedPrizeBeyondBalance(const RewardViewController& prizes)
{
    // Only the prizes loaded so far are searched, which is why the list is pulled for its pages
    // first.
    return ClosingTour::prizeBeyondBalance(prizes.goodsList().temporaryAllGoodsAry(), balance());
}

bool prizeListAtRest(const AppDelegate& delegate)
{
    const auto& prizes = delegate.wel()->reward();
    // The list must be loaded and its loading footer hidden, so no page request is still running.
    return !prizes->goodsList().temporaryAllGoodsAry().empty() && prizes->footer()->isHidden() && TourScreens::atRest(delegate);
}

// What a person does to see every prize: scrolls to the end of the list and
// pulls past it, which asks for the next page while the list has one.
void pullForMorePrizes(const AppDelegate& delegate)
{
    const auto& prizes = delegate.wel()->reward();
    // Once the list has no more pages the step does nothing, so pulls left over from the fixed
    // count are harmless.
    if (!prizes->goodsList().hasMorePages())
        return;
    const auto& table = prizes->goodsContent();
    // Expects a non-empty table, which `prizeListAtRest` ensures. The list is scrolled to its last
    // row so the drag pulls past the end.
    const int lastRow = table->numberOfRowsInSection(0) - 1;
    table->scrollToRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(lastRow, 0),
                                  kit::TableViewScrollPosition::Bottom, kit::Animated::No);
    const double x = kit::Screen::main().bounds().center().x;
    Tour::drag({x, kPullFromY}, {x, kPullToY}, kPullMoves);
}

void openPrizeBeyondBalance(const AppDelegate& delegate)
{
    const auto& prizes = delegate.wel()->reward();
    const int index = loadedPrizeBeyondBalance(*prizes);
    // Each table row holds several prizes. With two a row, index 5 is row 2, and its remainder of
    // 1 picks the right button.
    const auto path = kit::IndexPath::indexPathForRowInSection(index / RewardGoodsList::kPrizesPerRow, 0);
    prizes->goodsContent()->scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Middle, kit::Animated::No);
    // Laid out after the scroll, so the row's cell exists when it is asked for.
    kit::Screen::main().layoutIfNeeded();
    const auto row = std::dynamic_pointer_cast<RewardGoodsView>(prizes->goodsContent()->cellForRowAtIndexPath(path));
    if (row)
        Tour::tap(index % RewardGoodsList::kPrizesPerRow == 0 ? row->leftBtn() : row->rightBtn());
}

void addLowBalanceAlert(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    // Always adds the same number of steps. Each waits for the list to come to rest and for no
    // panel to be shown.
    for (int pull = 0; pull < kPrizePagePullsAtMost; ++pull) {
        tour.add({.name = "low-balance-more-prizes",
                  .ready = [delegate] { return !shownPanel() && prizeListAtRest(*delegate); },
                  .action = [delegate] { pullForMorePrizes(*delegate); },
                  .screenshot = false});
    }
    tour.add({.name = "low-balance-prize",
              .ready = [delegate] {
                  // The step waits until some loaded prize costs more than the balance; without
                  // one the tour stays here.
                  return prizeListAtRest(*delegate) && loadedPrizeBeyondBalance(*delegate->wel()->reward()) >= 0;
              },
              .action = [delegate] { openPrizeBeyondBalance(*delegate); },
              .screenshot = false});
    tour.add({.name = "low-balance-exchange",
              .ready = [delegate] {
                  const auto detail = TourScreens::shown<GoodsDetailsController>(*delegate);
                  return detail && detail->exchangeButton() && TourScreens::atRest(*delegate);
              },
              .action = [delegate] { Tour::tap(TourScreens::shown<GoodsDetailsController>(*delegate)->exchangeButton()); },
              .screenshot = false});
    tour.add({.name = "low-balance-alert",
              .ready = [] { return Tour::alertShows(GoodsDetailsController::kLowBalanceTitle); },
              .action = [] {}});
    // Leaves the alert by its earn-beans button, so no alert remains for the next group, which
    // waits for none.
    tour.add({.name = "low-balance-earn",
              .action = [] { Tour::tap(Tour::buttonTitled(GoodsDetailsController::kEarnBeansTitle)); },
              .screenshot = false});
}

// --- The message centre's delete sheet ----------------------------------------------------

void addMessageDeleteSheet(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    tour.add({.name = "delete-account-tab",
              .ready = [] { return noAlertShows(); },
              .action = [delegate] { openTab(*delegate, RVViewController::Tab::Account); },
              .screenshot = false});
    tour.add({.name = "delete-messages-row",
              .ready = [delegate] {
                  const auto& account = delegate->wel()->user();
                  // The account tab's user must be loaded and no request running, so the messages
                  // row is there to tap.
                  return account && account->user() && !account->isRequesting() && TourScreens::atRest(*delegate);
              },
              .action =
                  [delegate] { Tour::tap(delegate->wel()->user()->cellAt(NewUserCenterController::kMessagesRow)); },
              .screenshot = false});
    // A finger goes down on the first message's bubble and stays.
    tour.add({.name = "delete-press",
              .ready = [delegate] {
                  const auto centre = TourScreens::shown<MessageViewController>(*delegate);
                  // A current page above zero means the first page of messages has arrived, and it
                  // must not be empty.
                  return centre && centre->list().currentPage() > 0 && !centre->list().isEmpty() && TourScreens::atRest(*delegate);
              },
              .action = [visit] {
                  const auto centre = TourScreens::shown<MessageViewController>(*visit->delegate);
                  const auto row = std::dynamic_pointer_cast<MessageCell>(centre->messageTable()->cellForRowAtIndexPath(
                      kit::IndexPath::indexPathForRowInSection(kFirstMessageRow, 0)));
                  const auto& bubble = row->bubbleView();
                  // The centre of the bubble, converted to screen coordinates, which the touch API
                  // takes.
                  visit->pressPoint = bubble->convertPointToScreen(bubble->bounds().center());
                  kit::Screen::main().layoutIfNeeded();
                  // The touch is begun but not ended, so the press stays held until the sheet
                  // appears.
                  visit->press = kit::Screen::main().touches().touchBegan(visit->pressPoint);
              },
              .screenshot = false});
    // Held long enough, the press brings the sheet up; then the finger lifts.
    tour.add({.name = "message-delete-sheet",
              .ready = [] { return !kit::ActionSheet::visibleSheets().empty(); },
              .action = [visit] {
                  // Ends the touch at the same point it began, so it is a press and not a drag.
                  kit::Screen::main().touches().touchEnded(visit->press, visit->pressPoint);
                  visit->press.reset();
              }});
    // Cancel closes the sheet without deleting anything.
    tour.add({.name = "delete-cancel", .action = [] { Tour::tap(Tour::buttonTitled(kCancelTitle)); }, .screenshot = false});
}

// --- The daily sign-in card ------------------------------------------------------------------

// The featured card "每日签到", its row revealed; nullptr when the hall has none.
std::shared_ptr<GarnishedCell> signInCard(const AppDelegate& delegate)
{
    const auto hall = delegate.wel()->task();
    const int section = hall->getCurrentSectionWithIndex(TaskViewController::kFeaturedList);
    // Negative when the featured list has no section in the hall's table.
    if (section < 0)
        return nullptr;
    for (int row = 0; row < hall->getDataCountWithIndex(TaskViewController::kFeaturedList); ++row) {
        const auto path = kit::IndexPath::indexPathForRowInSection(row, section);
        // Each row is scrolled into view and laid out, because a cell exists only while its row is
        // on screen.
        hall->tableView()->scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Middle, kit::Animated::No);
        kit::Screen::main().layoutIfNeeded();
        const auto card = std::dynamic_pointer_cast<GarnishedCell>(hall->tableView()->cellForRowAtIndexPath(path));
        if (card && card->titleLab()->text() == Guise::kSignInTitle)
            return card;
    }
    // Reached when no featured card has the sign-in title. Every row has been scrolled through, so
    // the hall's offset has changed.
    return nullptr;
}

void addDailySignIn(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    // Waits for the delete sheet to close before leaving the message centre.
    tour.add({.name = "sign-in-task-hall",
              .ready = [] { return kit::ActionSheet::visibleSheets().empty(); },
              .action = [delegate] { openTab(*delegate, RVViewController::Tab::TaskHall); },
              .screenshot = false});
    tour.add({.name = "sign-in-card",
              .ready = [delegate] { return AppMilestones::showsLoadedTaskList(*delegate) && TourScreens::atRest(*delegate); },
              .action = [visit] {
                  // Saved before `signInCard` scrolls the hall, so the closing step can put it
                  // back.
                  visit->hallOffset = visit->delegate->wel()->task()->tableView()->contentOffset();
                  Tour::tap(signInCard(*visit->delegate));
              },
              .screenshot = false});
    tour.add({.name = "sign-in",
              .ready = [delegate] {
                  const auto detail = TourScreens::shown<GarnishedDetailController>(*delegate);
                  return detail && detail->actionButton() && TourScreens::atRest(*delegate);
              },
              .action = [delegate] { Tour::tap(TourScreens::shown<GarnishedDetailController>(*delegate)->actionButton()); },
              .screenshot = false});
    tour.add({.name = "daily-sign-in-alert",
              .ready = [] { return Tour::alertShows(GarnishedDetailController::kSignInAlertTitle); },
              .action = [] {}});
    // The alert closed and the detail left, the hall goes back to where the
    // stops before left it, so that the tour ends on the hall they showed.
    tour.add({.name = "sign-in-close",
              .action = [visit] {
                  // The order matters: the alert is closed, then the detail is popped, then the
                  // hall's offset is restored.
                  Tour::tap(Tour::buttonTitled(GarnishedDetailController::kSignInAlertButton));
                  if (const auto navigation = visit->delegate->rootNavigation())
                      navigation->popToRootViewControllerAnimated(false);
                  visit->delegate->wel()->task()->tableView()->setContentOffset(visit->hallOffset, kit::Animated::No);
              },
              .screenshot = false});
}

// --- The Tenpay form ----------------------------------------------------------------------------

void addTenpayForm(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    tour.add({.name = "tenpay-prize-tab",
              .ready = [] { return noAlertShows(); },
              .action = [delegate] { openTab(*delegate, RVViewController::Tab::Prize); },
              .screenshot = false});
    tour.add({.name = "tenpay-open",
              .ready = [delegate] { return TourScreens::atRest(*delegate); },
              .action = [delegate] {
                  const auto& row = delegate->wel()->reward()->buttonRowView();
                  // The Tenpay button is found in the button row by its tag, which is the enum's
                  // value.
                  Tour::tap(row->viewWithTag(static_cast<int>(RewardViewController::ExchangeButton::Tenpay)));
              },
              .screenshot = false});
    tour.add({.name = "tenpay-form", .ready = [delegate] {
                  const auto form = TourScreens::shown<ExchangePViewController>(*delegate);
                  // The form is photographed only after its prices have arrived.
                  return form && form->prices().has_value() && TourScreens::atRest(*delegate);
              },
              .action = [] {}});
    tour.add({.name = "tenpay-close",
              .action = [delegate] {
                  // Popping without animation brings the tab bar back at once for the next group.
                  if (const auto navigation = delegate->rootNavigation())
                      navigation->popToRootViewControllerAnimated(false);
              },
              .screenshot = false});
}

}

// --- The activity centre's disclaimer ------------------------------------------------------

// The tab shows its disclaimer on its first appearance after installing; the
// tour's first visit closed it before its picture, so the stored flag is
// cleared and the tab entered again, as on a fresh installation.
void addActivityDisclaimer(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    tour.add({.name = "activity-disclaimer-tab",
              .ready = [delegate] { return TourScreens::atRest(*delegate); },
              .action = [delegate] {
                  // An empty value clears the stored flag, so the tab shows its disclaimer again.
                  MyUserDefault::standardUserDefaults().setActiveCenterDutyShow(kit::Value());
                  openTab(*delegate, RVViewController::Tab::ActivityCentre);
              },
              .screenshot = false});
    // Taken once the panel exists and its animation has ended, so it is photographed in place.
    tour.add({.name = "activity-disclaimer",
              .ready = [] { return shownPanel() && kit::Animation::inFlightCount() == 0; },
              .action = [] {}});
    tour.add({.name = "activity-disclaimer-close",
              .action = [] { Tour::tap(Tour::buttonTitled(kDisclaimerOkTitle)); },
              .screenshot = false});
}

void ClosingTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    // One Visit is shared by every group, so they all use the same delegate and the same stored
    // values.
    auto visit = std::make_shared<Visit>();
    visit->delegate = std::move(delegate);
    // Groups run in this order. For example, the prize tab's first step waits for the update
    // prompt to be gone, and the sign-in group waits for the delete sheet to close.
    addUpdatePrompt(tour, visit);
    addPrizeDisclaimer(tour, visit);
    addLowBalanceAlert(tour, visit);
    addMessageDeleteSheet(tour, visit);
    addDailySignIn(tour, visit);
    addTenpayForm(tour, visit);
    addActivityDisclaimer(tour, visit);
}
