/*
 * Adds five ordered steps that open the profile's nickname field from the account tab, focus it,
 * type a name and then undo all of it. The helpers do not cache the profile or its field. They
 * look them up again from the root navigation's top controller on every call, so each ready check
 * reflects the screen that is actually on top.
 */
#include "Application/FocusedFieldTour.h"

#include "Application/AppDelegate.h"
#include "Application/RVViewController.h"
#include "MyAccount/InforViewController.h"
#include "MyAccount/NewUserCenterController.h"
#include "MyAccount/NewUserTableCell.h"
#include "UI/Animation.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"
#include "UI/TextField.h"

namespace {

// Yields null when there is no root navigation or when its top controller is not an
// InforViewController, so callers can test the result before using it.
std::shared_ptr<InforViewController> shownProfile(const AppDelegate& delegate)
{
    const auto navigation = delegate.rootNavigation();
    return navigation ? std::dynamic_pointer_cast<InforViewController>(navigation->topViewController()) : nullptr;
}

std::shared_ptr<kit::TextField> nicknameField(const AppDelegate& delegate)
{
    const auto profile = shownProfile(delegate);
    // Null carries through: with no profile on top there is no field, so the ready checks below
    // stay false.
    return profile ? profile->textFiled() : nullptr;
}

}

void FocusedFieldTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    tour.add({.name = "focused-field-account",
              .action = [delegate] {
                  // Popping to the root without animation means the tab tap starts from the tab
                  // screen, whatever earlier steps left pushed.
                  if (const auto navigation = delegate->rootNavigation())
                      navigation->popToRootViewControllerAnimated(false);
                  Tour::tap(delegate->wel()->tabButton(RVViewController::Tab::Account));
              },
              .screenshot = false});
    tour.add({.name = "focused-field-profile",
              .ready = [delegate] { return delegate->wel()->user()->cellAt(NewUserCenterController::kHeadRow) != nullptr; },
              .action = [delegate] { Tour::tap(delegate->wel()->user()->cellAt(NewUserCenterController::kHeadRow)); },
              .screenshot = false});
    tour.add({.name = "focused-field-focus",
              .ready = [delegate] { return nicknameField(*delegate) && kit::Animation::inFlightCount() == 0; },
              .action = [delegate] { Tour::tap(nicknameField(*delegate)); },
              .screenshot = false});
    tour.add({.name = "focused-field",
              .ready = [delegate] {
                  const auto field = nicknameField(*delegate);
                  // isEditing confirms that the previous tap made the field the first responder;
                  // only then is the name typed through the shared keyboard.
                  return field && field->isEditing() && kit::Animation::inFlightCount() == 0;
              },
              .action = [] { kit::Keyboard::shared().insertText(kTypedName); }});
    tour.add({.name = "focused-field-leave",
              .action = [delegate] {
                  if (const auto field = nicknameField(*delegate)) {
                      // Clearing the text before resigning removes the typed name.
                      field->setText({});
                      field->resignFirstResponder();
                  }
                  if (const auto navigation = delegate->rootNavigation())
                      navigation->popToRootViewControllerAnimated(false);
              },
              .screenshot = false});
}
