/*
 * Adds a chain of tour steps that make the phone an unknown device, then wait on three screens in
 * their empty state: the exchange records, the message centre after its messages are deleted, and
 * the income log's spending list. Every step's lambdas capture one shared Visit, so a value one
 * action stores is seen by later steps. Visit carries the user id from before the reset, the
 * pushed message centre and income screen, and a long-press touch held between two steps. The
 * steps must stay in this order, because the message and income checks dereference screens that
 * earlier actions store in Visit.
 */
#include "Application/NewUserTour.h"

#include "Application/AppDelegate.h"
#include "Application/TourScreens.h"
#include "Base/AppConfig.h"
#include "Base/MyUserDefault.h"
#include "Base/SharedDeviceIdentifier.h"
#include "Community/MessageCell.h"
#include "Community/MessageList.h"
#include "Community/MessageViewController.h"
#include "Foundation/Keychain.h"
#include "MyAccount/IncomeViewController.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/MarvikScrollView.h"
#include "PrizeExchange/RewardListViewController.h"
#include "UI/ActionSheet.h"
#include "UI/Animation.h"
#include "UI/Application.h"
#include "UI/ImageView.h"
#include "UI/IndexPath.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/ScrollView.h"
#include "UI/TableView.h"
#include "UI/Touch.h"

#include <string>

namespace {

// The messages every user is sent (the demo's operator sends two), which a
// new user deletes to see the message centre empty.
constexpr int kMessagesToDelete = 2;

// What the tour keeps between its steps.
struct Visit {
    // Held by the Visit, which every step's lambda holds through a shared_ptr, so all steps reach
    // the same delegate.
    std::shared_ptr<AppDelegate> delegate;
    // Set by becomeNewDevice before the keychain entries go; records-open waits until the
    // logged-in id differs from it.
    std::string formerUser;
    // Set only by the message-centre-open action; the deletion steps and message-centre-empty
    // dereference it, so they must follow that step.
    std::shared_ptr<MessageViewController> centre;
    // The finger held on a message, and where.
    std::shared_ptr<kit::Touch> press;
    // Screen coordinates of the bubble's centre, kept so the lift in the next step happens where
    // the touch began.
    kit::Point pressPoint;
    // Set only by income-open; the spending-tab and spending-empty checks dereference it.
    std::shared_ptr<IncomeViewController> log;
};

// The current user id's description, used only to compare the user before and after the reset.
std::string userId()
{
    return MyUserDefault::standardUserDefaults().getUserId().description();
}

// The phone forgets what made it known to the service, then comes back from
// the background, which logs it in.
void becomeNewDevice(Visit& visit)
{
    // The reset starts from the tab bar, so no pushed screen is left over it when the later steps
    // push theirs.
    TourScreens::backToTabs(*visit.delegate);
    // Read before the keychain is cleared, while the former user is still the current one.
    visit.formerUser = userId();
    auto& keychain = kit::Keychain::shared();
    // Both entries go, the shared device identifier and the login token, so the next login finds
    // neither of the former user's values.
    keychain.removePassword(SharedDeviceIdentifier::kKeychainService, SharedDeviceIdentifier::kKeychainAccount);
    keychain.removePassword(AppConfig::keychainService(), AppDelegate::kUserTokenAccount);
    auto& application = kit::Application::shared();
    application.enterBackground();
    application.enterForeground();
}

// The message centre has its page and nothing under way.
bool centreAtRest(const Visit& visit)
{
    // A current page of 0 fails the check, so the centre counts as ready only after a page has
    // loaded, no request runs, no action sheet is up and the app is at rest.
    const auto& list = visit.centre->list();
    return list.currentPage() > 0 && !list.isRequesting() && kit::ActionSheet::visibleSheets().empty() &&
           TourScreens::atRest(*visit.delegate);
}

// A person's deletion of the first message shown, when one is: a long press
// on its bubble, the finger lifted once the sheet shows, "删除".
void addMessageDeletion(Tour& tour, const std::shared_ptr<Visit>& visit, const std::string& name)
{
    // The press and the lift are split over two steps so the finger stays down until the sheet
    // appears; Visit::press links them.
    tour.add({.name = name + "-press",
              .ready = [visit] { return centreAtRest(*visit); },
              .action = [visit] {
                  // Layout runs first so the table has built its cells before the first message
                  // row is fetched.
                  kit::Screen::main().layoutIfNeeded();
                  const auto row = std::dynamic_pointer_cast<MessageCell>(visit->centre->messageTable()->cellForRowAtIndexPath(
                      kit::IndexPath::indexPathForRowInSection(MessageList::kFirstMessageRow, 0)));
                  // With an empty list or no visible cell, the step does nothing and press stays
                  // null, which the sheet step reads as nothing to lift.
                  if (visit->centre->list().isEmpty() || !row)
                      return;
                  const auto& bubble = row->bubbleView();
                  // The bubble's own centre is converted to screen coordinates, the coordinates
                  // touchBegan takes.
                  visit->pressPoint = bubble->convertPointToScreen(bubble->bounds().center());
                  visit->press = kit::Screen::main().touches().touchBegan(visit->pressPoint);
              },
              .screenshot = false});
    // The sheet takes the tap once it stands still.
    tour.add({.name = name + "-sheet",
              .ready = [visit] {
                  // A null press makes this step ready at once; otherwise it waits for a visible
                  // sheet and for no animation to be in flight.
                  return !visit->press ||
                         (!kit::ActionSheet::visibleSheets().empty() && kit::Animation::inFlightCount() == 0);
              },
              .action = [visit] {
                  if (!visit->press)
                      return;
                  // The same touch is lifted at its start point and then cleared, so the next
                  // deletion starts with no touch pending.
                  kit::Screen::main().touches().touchEnded(visit->press, visit->pressPoint);
                  visit->press.reset();
                  // The next press waits on centreAtRest, which needs this sheet gone and the list
                  // idle again.
                  Tour::tap(Tour::buttonTitled(MessageViewController::kDeleteTitle));
              },
              .screenshot = false});
}

// True when Tour::findView finds a label whose text equals the given string exactly.
bool showsText(const std::string& text)
{
    return Tour::findView([&text](const kit::View& view) {
               const auto* label = dynamic_cast<const kit::Label*>(&view);
               return label && label->text() == text;
           }) != nullptr;
}

// The records show no order, only their placeholder, and the loading
// animation has gone.
bool recordsEmpty(const AppDelegate& delegate)
{
    // A missing records screen or table yields false, so the check can run before the push has
    // finished.
    const auto records = TourScreens::shown<RewardListViewController>(delegate);
    return records && records->tableView0() && records->tableView0()->numberOfRowsInSection(0) == 0 &&
           showsText(RewardListViewController::kEmptyText) && TourScreens::atRest(delegate);
}

bool spendingEmpty(const Visit& visit)
{
    const auto& list = visit.log->outTableView();
    // The offset must equal the spending table's minX exactly, so the pager counts as resting only
    // once it has settled on that page, not while it scrolls.
    const bool resting = visit.log->pager()->scrollView()->contentOffset().x == list->frame().minX();
    return list->placeholder() && !list->isRequesting() && resting && TourScreens::atRest(*visit.delegate);
}

}

void NewUserTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    // One Visit shared by every step's lambdas; it lives as long as any step holds it.
    auto visit = std::make_shared<Visit>();
    visit->delegate = std::move(delegate);

    tour.add({.name = "new-device",
              .ready = [visit] { return TourScreens::atRest(*visit->delegate); },
              .action = [visit] { becomeNewDevice(*visit); },
              .screenshot = false});
    tour.add({.name = "records-open",
              .ready = [visit] {
                  // A login alone is not enough: the id must also differ from formerUser, so the
                  // records shown belong to the new user.
                  return MyUserDefault::standardUserDefaults().getLogined().boolValue() && userId() != visit->formerUser &&
                         TourScreens::atRest(*visit->delegate);
              },
              .action = [visit] { TourScreens::push(*visit->delegate, RewardListViewController::create()); },
              .screenshot = false});
    // Sets only a ready check and keeps Tour's default screenshot setting, unlike the steps around
    // it that set it to false.
    tour.add({.name = "exchange-records-empty", .ready = [visit] { return recordsEmpty(*visit->delegate); }});

    // Has no ready check; it returns to the tabs and pushes a new centre, keeping it in Visit for
    // the deletion steps.
    tour.add({.name = "message-centre-open",
              .action = [visit] {
                  TourScreens::backToTabs(*visit->delegate);
                  visit->centre = MessageViewController::create();
                  TourScreens::push(*visit->delegate, visit->centre);
              },
              .screenshot = false});
    // One press-and-sheet pair per message; with kMessagesToDelete at 2, the names run
    // message-delete-1-press, message-delete-1-sheet, message-delete-2-press,
    // message-delete-2-sheet.
    for (int message = 1; message <= kMessagesToDelete; ++message)
        addMessageDeletion(tour, visit, "message-delete-" + std::to_string(message));
    tour.add({.name = "message-centre-empty", .ready = [visit] {
                  // Ready once the centre reports a placeholder and the app is at rest.
                  return visit->centre->placeholder() && TourScreens::atRest(*visit->delegate);
              }});

    tour.add({.name = "income-open",
              .action = [visit] {
                  TourScreens::backToTabs(*visit->delegate);
                  // Kept in Visit so the two spending steps can reach its tables.
                  visit->log = IncomeViewController::create();
                  TourScreens::push(*visit->delegate, visit->log);
              },
              .screenshot = false});
    tour.add({.name = "income-spending-tab",
              .ready = [visit] {
                  // The tab is tapped only after the all-records table stops requesting.
                  return !visit->log->allTableview()->isRequesting() && TourScreens::atRest(*visit->delegate);
              },
              .action = [] { Tour::tap(Tour::buttonTitled(IncomeViewController::kSpendingTab)); },
              .screenshot = false});
    tour.add({.name = "income-spending-empty", .ready = [visit] { return spendingEmpty(*visit); }});
    // Leaves the app at the tab bar for any steps added after these.
    tour.add({.name = "new-user-leave", .action = [visit] { TourScreens::backToTabs(*visit->delegate); }, .screenshot = false});
}
