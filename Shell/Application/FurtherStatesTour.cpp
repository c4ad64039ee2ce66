/*
 * Adds the tour's later stops as six groups, built by helpers in a fixed order. All groups share
 * one Visit through a shared pointer that each step's lambda captures. This lets a controller
 * created in one step be reached by later ones, and lets the stored settings values survive until
 * they are put back. The optional Operator hooks are read when the steps are built, and they fix
 * the names and ready checks of the records and guess stops. Most groups end by returning to the
 * tabs, and most open steps wait for the screen to rest first, so each group starts from the same
 * place.
 */
#include "Application/FurtherStatesTour.h"

#include "ActivityCentre/Guess.h"
#include "ActivityCentre/GuessViewController.h"
#include "Application/AppDelegate.h"
#include "Application/ClosingTour.h"
#include "Application/RVViewController.h"
#include "Application/RemainingTour.h"
#include "Application/TourScreens.h"
#include "Base/MyUserDefault.h"
#include "Community/CommentViewController.h"
#include "Community/ComposerMode.h"
#include "Community/ShowPostsDetailViewController.h"
#include "MyAccount/SettingViewController.h"
#include "Presentation/ButtonRowView.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingView.h"
#include "Presentation/TablePullToLoadingView.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/GoodsDetailsController.h"
#include "PrizeExchange/GoodsModel.h"
#include "PrizeExchange/PostGoodsController.h"
#include "PrizeExchange/RewardGoods.h"
#include "PrizeExchange/RewardListViewController.h"
#include "PrizeExchange/RewardViewController.h"
#include "UI/ActionSheet.h"
#include "UI/Animation.h"
#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/IndexPath.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TableView.h"
#include "UI/TextField.h"
#include "UI/Toolbar.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kComposerText = "兑换的保温杯收到了，很好用";
// Used both as the address form's phone field and as the account typed into the phone-credit
// confirmation.
constexpr const char* kPhoneNumber = "13800138000";
constexpr const char* kTenpayAccount = "10001";
constexpr const char* kReceiver = "李四";
constexpr const char* kStreet = "建国路88号院3号楼1201";
constexpr const char* kPostedPrize = "保温杯";
// The pushes a person opens from outside the application.
constexpr const char* kPrizePushKey = "jp";
constexpr const char* kRecordsPushKey = "fh";
constexpr const char* kPostPushKey = "sd";
constexpr const char* kPrizePushAlert = "新奖品上架";
constexpr const char* kRecordsPushAlert = "您兑换的奖品已发货";
constexpr const char* kPostPushAlert = "您的晒单有新动态";
// The demo's show-off post that nobody has replied to.
constexpr const char* kPostWithoutReplies = "2";
// Row in section 0 of the settings table whose tap, in settings-check, brings up the update alert.
constexpr int kCheckVersionRowIndex = 0;

// What the tour keeps between its steps.
struct Visit {
    std::shared_ptr<AppDelegate> delegate;
    // Either hook may be empty; each is tested before it is called, and the builders choose stop
    // names by whether it is set.
    FurtherStatesTour::Operator acts;
    // Set by composer-open and used by every later composer step, so composer-open must run before
    // them.
    std::shared_ptr<CommentViewController> composer;
    // Set by address-form-open; the region, picker and filled steps read it afterwards.
    std::shared_ptr<PostGoodsController> addressForm;
    // Kept so the badge stop can require that the shown settings are exactly the controller pushed
    // here.
    std::shared_ptr<SettingViewController> settings;
    // Set by guess-close; the guess stop's ready check reads its model.
    std::shared_ptr<GuessViewController> guess;
    // The stored offer and declined version found before the settings' stops.
    kit::Value storedOffer;
    kit::Value storedDeclinedVersion;
};

// A push the person opens from the notification centre, the application
// sent to the background first as the home key does.
void openPush(const std::string& key, const std::string& value, const std::string& alert)
{
    // Builds a payload of the form {aps: {alert: alert}, key: value}; the records push, for
    // example, gives {aps: {alert: kRecordsPushAlert}, "fh": "1"}.
    auto aps = kit::Value::dictionary();
    aps.set("alert", kit::Value(alert));
    auto payload = kit::Value::dictionary();
    payload.set("aps", aps);
    payload.set(key, kit::Value(value));
    auto& application = kit::Application::shared();
    // Backgrounding before opening the notification reproduces a push that is tapped while the
    // application is not in front.
    application.enterBackground();
    application.openRemoteNotification(payload);
}

// --- The composer's photo sheet and leave alert ------------------------------------

void addComposerStops(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    tour.add({.name = "composer-open",
              .ready = [visit] { return TourScreens::atRest(*visit->delegate); },
              .action = [visit] {
                  TourScreens::backToTabs(*visit->delegate);
                  // The composer is created fresh, set to the Question kind and presented modally
                  // on the root navigation, not pushed.
                  visit->composer = CommentViewController::create();
                  // setCommentType takes an int, so the ComposerKind value is cast.
                  visit->composer->setCommentType(static_cast<int>(ComposerKind::Question));
                  if (const auto navigation = visit->delegate->rootNavigation())
                      navigation->presentViewController(visit->composer, true);
              },
              .screenshot = false});
    // Waits for the presentation animation to end, so the first photo slot is on screen before it
    // is tapped.
    tour.add({.name = "composer-photo-slot",
              .ready = [] { return kit::Animation::inFlightCount() == 0; },
              .action = [visit] { Tour::tap(visit->composer->photoButton(0)); },
              .screenshot = false});
    // One of two photographed composer stops; it waits only for some action sheet to be visible
    // and takes no action.
    tour.add({.name = "composer-photo-sheet",
              .ready = [] { return !kit::ActionSheet::visibleSheets().empty(); },
              .action = [] {}});
    // Has no ready check; it cancels the sheet by its button title, which leaves the composer
    // without a photo.
    tour.add({.name = "composer-photo-sheet-cancel",
              .action = [] { Tour::tap(Tour::buttonTitled(CommentViewController::kCancelTitle)); },
              .screenshot = false});
    // Waits for the sheet to be gone and for animations to stop before focusing the text view.
    // Typing through the shared keyboard gives the composer real input, and that input is what the
    // leave alert asks about.
    tour.add({.name = "composer-type",
              .ready = [] { return kit::ActionSheet::visibleSheets().empty() && kit::Animation::inFlightCount() == 0; },
              .action = [visit] {
                  visit->composer->textView()->becomeFirstResponder();
                  kit::Keyboard::shared().insertText(kComposerText);
              },
              .screenshot = false});
    // Taps the head bar's left button while text is present, which is what raises the alert waited
    // for next.
    tour.add({.name = "composer-leave",
              .action = [visit] { Tour::tap(visit->composer->headBar()->leftBtn()); },
              .screenshot = false});
    tour.add({.name = "composer-leave-alert",
              .ready = [] { return Tour::alertShows(CommentViewController::kLeaveTitle); },
              .action = [] {}});
    // Leaves through the alert's give-up button. The next group's open step returns to the tabs
    // from wherever this leaves the screen.
    tour.add({.name = "composer-give-up",
              .action = [] { Tour::tap(Tour::buttonTitled(CommentViewController::kLeaveButtonTitle)); },
              .screenshot = false});
}

// --- The phone-credit and Tenpay confirmations ---------------------------------------

void addPaymentConfirmation(Tour& tour, const std::shared_ptr<Visit>& visit, RewardViewController::ExchangeButton button,
                            const std::string& name, const std::string& account)
{
    // Only a reference to the Visit's pointer; each lambda below captures its own copy of the
    // shared pointer.
    const auto& delegate = visit->delegate;
    // The open step also requires that no exchange form is shown, so the second confirmation's
    // group does not start while the first one's form is still up.
    tour.add({.name = name + "-open",
              .ready = [delegate] { return TourScreens::atRest(*delegate) && !TourScreens::shown<ExchangePViewController>(*delegate); },
              .action = [delegate, button] {
                  TourScreens::backToTabs(*delegate);
                  Tour::tap(delegate->wel()->tabButton(RVViewController::Tab::Prize));
                  // Taps the button in the prize screen's button row whose tag equals the enum
                  // value; nothing is tapped when the row is absent.
                  if (const auto& row = delegate->wel()->reward()->buttonRowView())
                      Tour::tap(row->viewWithTag(static_cast<int>(button)));
              },
              .screenshot = false});
    // Has no action and no screenshot; it only holds the tour until the form has its prices and
    // the screen is at rest, ahead of the shared confirmation steps.
    tour.add({.name = name + "-prices",
              .ready = [delegate] {
                  const auto form = TourScreens::shown<ExchangePViewController>(*delegate);
                  return form && form->prices().has_value() && TourScreens::atRest(*delegate);
              },
              .screenshot = false});
    // Appends the confirmation steps themselves, under the same name prefix and with the account
    // to enter.
    RemainingTour::addPaymentConfirmation(tour, delegate, name, account);
    tour.add({.name = name + "-close", .action = [delegate] { TourScreens::backToTabs(*delegate); }, .screenshot = false});
}

// --- The filled delivery-address form ----------------------------------------------------

// The picker's toolbar button "确定", which takes the rows the picker shows.
std::shared_ptr<kit::View> toolbarConfirmButton(const PostGoodsController& form)
{
    const auto& toolbar = form.toolBar();
    // Lays out the screen first, so the picker's toolbar button is in the view tree before it is
    // searched.
    kit::Screen::main().layoutIfNeeded();
    return Tour::findView([&toolbar](const kit::View& view) {
        const auto* button = dynamic_cast<const kit::Button*>(&view);
        // Matching the title and also being inside this form's toolbar keeps a same-titled button
        // elsewhere from being picked.
        return button && button->currentTitle() == PostGoodsController::kConfirmTitle && view.isDescendantOf(*toolbar);
    });
}

void addFilledAddressForm(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    tour.add({.name = "address-form-open",
              .ready = [visit] { return TourScreens::atRest(*visit->delegate); },
              .action = [visit] {
                  visit->addressForm = PostGoodsController::create();
                  // The form is given a prize built here, of the posted-goods type, whose
                  // introduce text also serves as the form's goods name.
                  auto prize = std::make_shared<GoodsModel>();
                  prize->setType(GoodsModel::kPostedGoodsType);
                  prize->setIntroduce(kPostedPrize);
                  visit->addressForm->setGood(prize);
                  visit->addressForm->setGoodsName(prize->introduce());
                  TourScreens::push(*visit->delegate, visit->addressForm);
              },
              .screenshot = false});
    tour.add({.name = "address-form-region",
              .ready = [visit] { return TourScreens::atRest(*visit->delegate); },
              .action = [visit] { Tour::tap(visit->addressForm->areaButton()); },
              .screenshot = false});
    // Waits for the toolbar to exist and for animations to stop, that is, for the picker to be up;
    // it then confirms whatever rows the picker shows.
    tour.add({.name = "address-form-region-chosen",
              .ready = [visit] { return visit->addressForm->toolBar() && kit::Animation::inFlightCount() == 0; },
              .action = [visit] { Tour::tap(toolbarConfirmButton(*visit->addressForm)); },
              .screenshot = false});
    // Waits until the chosen region has reached the form's area.
    tour.add({.name = "address-form-filled",
              .ready = [visit] { return !visit->addressForm->area().empty() && kit::Animation::inFlightCount() == 0; },
              .action = [visit] {
                  // The three fields are set directly rather than typed, so none of them gets
                  // focus or a keyboard.
                  visit->addressForm->topField()->setText(kReceiver);
                  visit->addressForm->thirdField()->setText(kStreet);
                  visit->addressForm->fourField()->setText(kPhoneNumber);
              }});
    tour.add({.name = "address-form-leave", .action = [visit] { TourScreens::backToTabs(*visit->delegate); }, .screenshot = false});
}

// --- The pushes ------------------------------------------------------------------------------

bool recordsLoaded(const AppDelegate& delegate)
{
    const auto records = TourScreens::shown<RewardListViewController>(delegate);
    // Any missing part returns false: the records controller on top, its footer existing and
    // hidden, its orders array existing, and the screen at rest.
    return records && records->footer() && records->footer()->isHidden() && records->allLogs() && TourScreens::atRest(delegate);
}

// Whether the records shown list an order in `status` (RewardGoods).
bool recordsShowAnOrder(const AppDelegate& delegate, int status)
{
    // Checking recordsLoaded first guarantees that the shown controller and allLogs() are non-null
    // for the dereference below.
    if (!recordsLoaded(delegate))
        return false;
    const auto& orders = *TourScreens::shown<RewardListViewController>(delegate)->allLogs();
    // True if any order has the status; an empty list gives false, so the stop keeps waiting.
    return std::any_of(orders.begin(), orders.end(),
                       [status](const std::shared_ptr<RewardGoods>& order) { return order->goodsStatus() == status; });
}

void addPushStops(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    // Heap-held so the action lambda can write the chosen id. For example, a first prize with
    // awardId 42 sends "42" as the push's value.
    const auto prizeId = std::make_shared<std::string>();
    tour.add({.name = "prize-push",
              .ready = [delegate] {
                  // Waits until the prize list holds entries, because the push's id is taken from
                  // its first entry.
                  return TourScreens::atRest(*delegate) && !delegate->wel()->reward()->goodsList().temporaryAllGoodsAry().empty();
              },
              .action = [delegate, prizeId] {
                  const auto& prizes = delegate->wel()->reward()->goodsList().temporaryAllGoodsAry();
                  *prizeId = std::to_string(prizes.front()->awardId());
                  openPush(kPrizePushKey, *prizeId, kPrizePushAlert);
              },
              .screenshot = false});
    // Photographed once the detail on top reports that it came from a push, has its goods model,
    // and the screen is at rest.
    tour.add({.name = "prize-detail-push", .ready = [delegate] {
                  const auto detail = TourScreens::shown<GoodsDetailsController>(*delegate);
                  return detail && detail->isPush() && detail->goodsModel() && TourScreens::atRest(*delegate);
              }});
    tour.add({.name = "records-push",
              .action = [visit] {
                  TourScreens::backToTabs(*visit->delegate);
                  // Delivery runs only with an operator; without one the orders are left as they
                  // were.
                  if (visit->acts.deliverOrders)
                      visit->acts.deliverOrders();
                  openPush(kRecordsPushKey, "1", kRecordsPushAlert);
              },
              .screenshot = false});
    // Named by what the records show: the tour's order delivered when an
    // operator delivered it, else still waiting for delivery.
    const int status = visit->acts.deliverOrders ? RewardGoods::kDelivered : RewardGoods::kWaiting;
    // The status is fixed when the steps are built, not when they run, so the name and the awaited
    // status always agree.
    tour.add({.name = status == RewardGoods::kDelivered ? "exchange-records-delivered" : "exchange-records-waiting",
              .ready = [delegate, status] { return recordsShowAnOrder(*delegate, status); }});
    tour.add({.name = "post-push",
              .action = [delegate] {
                  TourScreens::backToTabs(*delegate);
                  openPush(kPostPushKey, kPostWithoutReplies, kPostPushAlert);
              },
              .screenshot = false});
    // Waits only for the post detail's view to load and the screen to rest; it does not check the
    // replies.
    tour.add({.name = "show-post-no-replies", .ready = [delegate] {
                  const auto detail = TourScreens::shown<ShowPostsDetailViewController>(*delegate);
                  return detail && detail->isViewLoaded() && TourScreens::atRest(*delegate);
              }});
    tour.add({.name = "post-leave", .action = [delegate] { TourScreens::backToTabs(*delegate); }, .screenshot = false});
}

// --- The settings' update badge and alert ------------------------------------------------------

void addSettingsUpdate(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    tour.add({.name = "settings-offer",
              .ready = [visit] { return TourScreens::atRest(*visit->delegate); },
              .action = [visit] {
                  auto& settings = MyUserDefault::standardUserDefaults();
                  // The reads must come before setUpdate, or the saved offer would be the tour's
                  // own.
                  visit->storedOffer = settings.getUpdate();
                  visit->storedDeclinedVersion = settings.getAppVersion();
                  // The offer is stored before the settings controller is created and pushed, so
                  // the new screen finds it.
                  settings.setUpdate(ClosingTour::optionalOffer());
                  visit->settings = SettingViewController::create();
                  TourScreens::push(*visit->delegate, visit->settings);
              },
              .screenshot = false});
    tour.add({.name = "settings-update-badge", .ready = [visit] {
                  // Requires that the controller on top is the one pushed here, that its show()
                  // flag is set, and that the screen is at rest.
                  return TourScreens::shown<SettingViewController>(*visit->delegate) == visit->settings && visit->settings->show() &&
                         TourScreens::atRest(*visit->delegate);
              }});
    tour.add({.name = "settings-check",
              .action = [visit] {
                  Tour::tap(visit->settings->settingTab()->cellForRowAtIndexPath(
                      kit::IndexPath::indexPathForRowInSection(kCheckVersionRowIndex, 0)));
              },
              .screenshot = false});
    tour.add({.name = "settings-update-alert",
              .ready = [] { return Tour::alertShows(SettingViewController::kUpdateAlertTitle); },
              .action = [] {}});
    // The alert closed, the application keeps what it kept before the
    // tour's offer, so that the next run starts as this one did.
    tour.add({.name = "settings-leave",
              .action = [visit] {
                  // Dismisses the alert by its cancel title first, then writes both saved values
                  // back before returning to the tabs.
                  Tour::tap(Tour::buttonTitled(SettingViewController::kUpdateCancelTitle));
                  auto& settings = MyUserDefault::standardUserDefaults();
                  settings.setUpdate(visit->storedOffer);
                  settings.setAppVersion(visit->storedDeclinedVersion);
                  TourScreens::backToTabs(*visit->delegate);
              },
              .screenshot = false});
}

// --- The number guess after its period closed --------------------------------------------------

void addClosedGuess(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    tour.add({.name = "guess-close",
              .ready = [visit] { return TourScreens::atRest(*visit->delegate); },
              .action = [visit] {
                  // The period is closed, when an operator exists, before the guess screen is
                  // created and pushed.
                  if (visit->acts.closeGuessPeriod)
                      visit->acts.closeGuessPeriod();
                  visit->guess = GuessViewController::init();
                  TourScreens::push(*visit->delegate, visit->guess);
              },
              .screenshot = false});
    // Named by what the guess shows: the period of the tour's bet closed and
    // drawn, its result as the last period's, when an operator closed it;
    // else that period still open, the bet standing.
    const bool closed = static_cast<bool>(visit->acts.closeGuessPeriod);
    // closed is fixed at build time. The check needs a guess model and rest, then tests the last
    // period's bets when closed, else the current period's bets, against kNoBet.
    tour.add({.name = closed ? "number-guess-closed" : "number-guess-open", .ready = [visit, closed] {
                  const auto& guess = visit->guess->guess();
                  if (!guess || !TourScreens::atRest(*visit->delegate))
                      return false;
                  return closed ? guess->lastBets() != Guess::kNoBet : guess->guess_betsNum() != Guess::kNoBet;
              }});
    tour.add({.name = "guess-leave", .action = [visit] { TourScreens::backToTabs(*visit->delegate); }, .screenshot = false});
}

}

void FurtherStatesTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate, Operator acts)
{
    // One Visit for all groups; the helpers below run in this order, and their steps are added in
    // the same order.
    auto visit = std::make_shared<Visit>();
    visit->delegate = std::move(delegate);
    visit->acts = std::move(acts);
    addComposerStops(tour, visit);
    addPaymentConfirmation(tour, visit, RewardViewController::ExchangeButton::PhoneCredit, "phone-credit-confirmation",
                           kPhoneNumber);
    addPaymentConfirmation(tour, visit, RewardViewController::ExchangeButton::Tenpay, "tenpay-confirmation",
                           kTenpayAccount);
    addFilledAddressForm(tour, visit);
    addPushStops(tour, visit);
    addSettingsUpdate(tour, visit);
    addClosedGuess(tour, visit);
}
