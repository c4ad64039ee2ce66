/*
 * Adds the account tab's stops to the tour in a fixed order, each starting on the screen the one
 * before left. Every lambda captures the shared AppDelegate and reads the current screens through
 * it when it runs, not when it is added. The helpers find the profile controller on top of the
 * root navigation and judge whether the tab shows its loaded account and badges, which the ready
 * checks wait for.
 */
#include "Application/AccountTour.h"

#include "Application/AppDelegate.h"
#include "Application/RVViewController.h"
#include "Base/MyUserDefault.h"
#include "MyAccount/InforViewController.h"
#include "MyAccount/NewUserCenterController.h"
#include "MyAccount/NewUserTableCell.h"
#include "Presentation/LoadingView.h"
#include "UI/ActionSheet.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"

namespace {


std::shared_ptr<InforViewController> shownProfile(const AppDelegate& delegate)
{
    const auto navigation = delegate.rootNavigation();
    // Null when there is no root navigation or its top controller is not an InforViewController,
    // as before the head row's tap has pushed the profile.
    return navigation ? std::dynamic_pointer_cast<InforViewController>(navigation->topViewController()) : nullptr;
}

bool showsBadges(const AppDelegate& delegate)
{
    if (!AccountTour::showsLoadedAccount(delegate))
        return false;
    // The badges count as shown only once the income row exists and its coin label has text; an
    // empty label keeps the stop waiting.
    const auto income = delegate.wel()->user()->cellAt(NewUserCenterController::kIncomeRow);
    return income && !income->coinLabel()->text().empty();
}

}

bool AccountTour::showsLoadedAccount(const AppDelegate& delegate)
{
    const auto& account = delegate.wel()->user();
    // All four must hold: an account controller still requesting, a missing user or the loading
    // animation on screen each give false.
    return account && !account->isRequesting() && account->user() && !LoadingView::showLoadingView().animationView();
}

void AccountTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    tour.add({.name = "account-back-to-tabs",
              .action = [delegate] {
                  // The pop is unanimated, so the tab bar is on top at once for the next stop's
                  // tap.
                  if (const auto navigation = delegate->rootNavigation())
                      navigation->popToRootViewControllerAnimated(false);
                  auto& settings = MyUserDefault::standardUserDefaults();
                  settings.setUserLog(0);
                  settings.setUserInviteCount(0);
              },
              .screenshot = false});
    tour.add({.name = "account-tab-badges",
              .action = [delegate] { Tour::tap(delegate->wel()->tabButton(RVViewController::Tab::Account)); },
              .screenshot = false});
    // The action does nothing; the stop only waits for the badges and takes the screenshot.
    tour.add({.name = "account-tab", .ready = [delegate] { return showsBadges(*delegate); }, .action = [] {}});
    tour.add({.name = "profile",
              .action = [delegate] {
                  // The head row's cell opens the profile screen that the next stop waits for.
                  Tour::tap(delegate->wel()->user()->cellAt(NewUserCenterController::kHeadRow));
              }});
    tour.add({.name = "avatar-sheet",
              .ready = [delegate] { return shownProfile(*delegate) != nullptr; },
              .action = [delegate] { Tour::tap(shownProfile(*delegate)->changeImageButton()); }});
    tour.add({.name = "account-close-sheet",
              .ready = [] { return !kit::ActionSheet::visibleSheets().empty(); },
              .action = [delegate] {
                  // Each visible sheet is cancelled through its own cancel index, then the profile
                  // is popped, leaving the tab as the earlier stops found it.
                  for (const auto& sheet : kit::ActionSheet::visibleSheets())
                      sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
                  if (const auto navigation = delegate->rootNavigation())
                      navigation->popToRootViewControllerAnimated(false);
              },
              .screenshot = false});
}
