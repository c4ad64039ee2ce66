/*
 * Adds tour steps for screens reached only through extra actions: an install task's store sheet,
 * the invitation card saved to the photo album, the upload screen with its samples and screenshot
 * picker, the QQ-coin and Alipay exchange confirmations, the avatar's two photo pickers, the
 * network alert under airplane mode, and an offer wall. addTo calls the seven add helpers in that
 * order on one shared Visit, and each group starts from the state the group before it leaves,
 * mostly by popping back to the tab bar. Helpers read state through the delegate's root
 * navigation, its presented screen and the task hall. Each step pairs a ready check with an action
 * that taps, pushes or presents.
 */
#include "Application/RemainingTour.h"

#include "ActivityCentre/VisitViewController.h"
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/AppTour.h"
#include "Application/RVViewController.h"
#include "Device/PhotoAsset.h"
#include "Device/PhotoLibrary.h"
#include "Foundation/Clock.h"
#include "MyAccount/InforViewController.h"
#include "MyAccount/NewUserCenterController.h"
#include "MyAccount/NewUserTableCell.h"
#include "Net/AirplaneMode.h"
#include "Presentation/ButtonRowView.h"
#include "Presentation/LoadingView.h"
#include "Presentation/NetPrompt.h"
#include "Presentation/PhotoSourceSheet.h"
#include "Presentation/StatusBar.h"
#include "Presentation/TMAlertView.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/ExchangePViewController.h"
#include "PrizeExchange/ExchangeQViewController.h"
#include "PrizeExchange/RewardViewController.h"
#include "Rendering/Renderer.h"
#include "Services/AdNetworks.h"
#include "Services/OfferWall.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/NewJFQCell.h"
#include "TaskHall/PhotoViewController.h"
#include "TaskHall/ScreenshotStep.h"
#include "TaskHall/ShowImgView.h"
#include "TaskHall/TaskAppSubCell.h"
#include "TaskHall/TaskTableView.h"
#include "TaskHall/TaskViewController.h"
#include "TaskHall/UploadViewController.h"
#include "UI/ActionSheet.h"
#include "UI/AlertView.h"
#include "UI/Animation.h"
#include "UI/Button.h"
#include "UI/CollectionView.h"
#include "UI/ImagePickerController.h"
#include "UI/ImageView.h"
#include "UI/IndexPath.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/StoreProductViewController.h"
#include "UI/TextField.h"

#include <string>

namespace {

// The button of an exchange's confirmation that ends it without an order.
constexpr const char* kCancelTitle = "取消";
// The button of the upload screen's leave alert that gives the pictures up.
constexpr const char* kGiveUpTitle = "放弃";
// The format passed with the rendered screen image when it is added to the album as a photo asset.
constexpr const char* kPictureForm = "PNG";

// What the tour keeps between its steps.
struct Visit {
    std::shared_ptr<AppDelegate> delegate;
    // Set by openUpload; the steps after upload-open call through it, so they depend on that step
    // having run.
    std::shared_ptr<UploadViewController> upload;
    // Album size just before the card's save is tapped; invitation-card waits for the album to
    // grow past it.
    int savedPhotosBefore = 0;
};

// The screen presented over the whole application, if any.
std::shared_ptr<kit::ViewController> presented(const AppDelegate& delegate)
{
    // Null when there is no root navigation or nothing is presented over it.
    const auto navigation = delegate.rootNavigation();
    return navigation ? navigation->presentedViewController() : nullptr;
}

bool atRest(const AppDelegate& delegate)
{
    // Requires both that nothing is presented over the app and that the shared loading view has no
    // animation view.
    return !presented(delegate) && !LoadingView::showLoadingView().animationView();
}

void push(const AppDelegate& delegate, const std::shared_ptr<kit::ViewController>& screen)
{
    if (const auto navigation = delegate.rootNavigation())
        navigation->pushViewController(screen, true);
}

// Back to the tab bar at once; its buttons take taps from the next step on.
void popToTabs(const AppDelegate& delegate)
{
    if (const auto navigation = delegate.rootNavigation())
        navigation->popToRootViewControllerAnimated(false);
}

void goBack(const AppDelegate& delegate)
{
    // Animated pop of the top screen; without a root navigation nothing happens.
    if (const auto navigation = delegate.rootNavigation())
        navigation->popViewControllerAnimated(true);
}

std::shared_ptr<kit::PhotoAlbum> savedPhotos()
{
    return kit::PhotoLibrary::shared().savedPhotosAlbum();
}

int savedPhotoCount()
{
    const auto album = savedPhotos();
    // A missing album counts as zero photos.
    return album ? album->numberOfAssets() : 0;
}

// The newest picture of the saved-photos album, as the album keeps it.
std::shared_ptr<const kit::Image> newestSavedPhoto()
{
    // The enumeration overwrites newest at each non-null asset, so the last one visited is kept
    // and null assets are skipped.
    std::shared_ptr<kit::PhotoAsset> newest;
    if (const auto album = savedPhotos()) {
        album->enumerateAssets([&newest](const std::shared_ptr<kit::PhotoAsset>& asset, int, bool&) {
            if (asset)
                newest = asset;
        });
    }
    // Null when the album is missing or holds no asset.
    return newest ? newest->fullResolutionImage() : nullptr;
}

// --- The store sheet ----------------------------------------------------------

std::shared_ptr<TaskViewController> taskHall(const AppDelegate& delegate)
{
    return delegate.wel()->task();
}

// The row of the not-joined list's open task's install row, or -1.
int installRow(const AppDelegate& delegate)
{
    // Returns the index of the first Install row among the not-joined list's shown rows; for rows
    // [Task, Install, Step] it gives 1, and a list without an Install row gives -1.
    const auto& rows = taskHall(delegate)->shownRows(TaskViewController::kNotJoinedList);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row].kind() == TaskHallRow::Kind::Install)
            return static_cast<int>(row);
    }
    return -1;
}

std::shared_ptr<kit::TableViewCell> revealRow(const AppDelegate& delegate, int row)
{
    const auto hall = taskHall(delegate);
    // The row index is taken within the hall's current section for the not-joined list.
    const auto path = kit::IndexPath::indexPathForRowInSection(
        row, hall->getCurrentSectionWithIndex(TaskViewController::kNotJoinedList));
    // Scrolls without animation and lays out at once, so the cell is on screen and in place when
    // it is fetched.
    hall->tableView()->scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Middle, kit::Animated::No);
    kit::Screen::main().layoutIfNeeded();
    return hall->tableView()->cellForRowAtIndexPath(path);
}

std::shared_ptr<kit::StoreProductViewController> shownStoreSheet(const AppDelegate& delegate)
{
    const auto sheet = std::dynamic_pointer_cast<kit::StoreProductViewController>(presented(delegate));
    // A presented store sheet counts only once its product is set and its install button is
    // visible; otherwise the result is null and store-sheet keeps waiting.
    return sheet && sheet->product() && !sheet->installButton()->isHidden() ? sheet : nullptr;
}

void addStoreSheet(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    tour.add({.name = "remaining-back-to-tabs", .action = [delegate] { popToTabs(*delegate); }, .screenshot = false});
    tour.add({.name = "remaining-task-hall",
              .action = [delegate] { Tour::tap(delegate->wel()->tabButton(RVViewController::Tab::TaskHall)); },
              .screenshot = false});
    tour.add({.name = "store-open-task",
              .ready = [delegate] { return AppMilestones::showsLoadedTaskList(*delegate) && atRest(*delegate); },
              .action = [delegate] {
                  // Nothing is tapped when an install row already shows; otherwise the first row
                  // is tapped, and store-install waits until an install row appears.
                  if (installRow(*delegate) < 0)
                      Tour::tap(revealRow(*delegate, 0));
              },
              .screenshot = false});
    tour.add({.name = "store-install",
              .ready = [delegate] { return installRow(*delegate) >= 0 && kit::Animation::inFlightCount() == 0; },
              .action = [delegate] {
                  const auto row = std::dynamic_pointer_cast<TaskAppSubCell>(revealRow(*delegate, installRow(*delegate)));
                  // If the revealed cell is not a TaskAppSubCell, nothing is tapped.
                  if (row)
                      Tour::tap(row->installBtn());
              },
              .screenshot = false});
    // An empty action with the default screenshot setting: this step, like the other steps with an
    // empty action in this file, only waits for its screen.
    tour.add({.name = "store-sheet", .ready = [delegate] { return shownStoreSheet(*delegate) != nullptr; }, .action = [] {}});
    tour.add({.name = "store-close",
              .action = [delegate] { Tour::tap(shownStoreSheet(*delegate)->cancelButton()); },
              .screenshot = false});
}

// --- The invitation card --------------------------------------------------------

void addInvitationCard(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    // The screen is created when the steps are added, not when they run, and every step that
    // captures it shares it.
    const auto screen = VisitViewController::create();
    tour.add({.name = "card-invitation-open",
              .ready = [delegate] { return atRest(*delegate); },
              .action = [delegate, screen] { push(*delegate, screen); },
              .screenshot = false});
    tour.add({.name = "card-qr",
              .ready = [screen] { return screen->vm() && screen->vm()->copyBtn() && !LoadingView::showLoadingView().animationView(); },
              .action = [] { Tour::tap(Tour::buttonTitled(VisitViewController::kCodeTitle)); },
              .screenshot = false});
    tour.add({.name = "card-save",
              .ready = [] { return Tour::buttonTitled(VisitViewController::kSaveTitle) != nullptr; },
              .action = [visit] {
                  // Counting before the tap gives a baseline: with 12 photos before the save,
                  // invitation-card becomes ready at 13.
                  visit->savedPhotosBefore = savedPhotoCount();
                  Tour::tap(Tour::buttonTitled(VisitViewController::kSaveTitle));
              },
              .screenshot = false});
    tour.add({.name = "invitation-card",
              .ready = [visit] { return savedPhotoCount() > visit->savedPhotosBefore; },
              .picture = newestSavedPhoto});
    tour.add({.name = "card-close",
              .action = [delegate] {
                  // Cancels the card first, then pops the invitation screen with an animation.
                  Tour::tap(Tour::buttonTitled(VisitViewController::kCancelTitle));
                  goBack(*delegate);
              },
              .screenshot = false});
}

// --- The upload screen and the screenshot picker ----------------------------------

// The first screenshot step among the tasks the hall has, with its task.
struct ScreenshotTask {
    std::shared_ptr<GameGroup> task;
    kit::Value step;
};

ScreenshotTask firstScreenshotTask(const AppDelegate& delegate)
{
    // Walks the hall's tasks and each task's steps in order and returns the first screenshot step
    // found; with none, task is null, which upload-open's ready check tests.
    for (const auto& task : taskHall(delegate)->appAry()) {
        for (const auto& step : task->subCells()) {
            if (ScreenshotStep::isScreenshotStep(step))
                return {task, step};
        }
    }
    return {};
}

// What a person does with the phone's buttons: a screenshot of what shows,
// kept in the saved-photos album.
void takeScreenshot()
{
    // Renders the main screen as it shows now.
    kit::Renderer renderer(kit::Screen::main());
    if (const auto album = savedPhotos())
        album->addAsset(kit::PhotoAsset::withImage(renderer.renderImage(), kPictureForm, kit::Clock::now()));
}

// Presents the upload screen of the step as the task hall does.
void openUpload(Visit& visit)
{
    // Depends on upload-open having waited for a non-null task, since task is dereferenced below.
    const auto [task, step] = firstScreenshotTask(*visit.delegate);
    visit.upload = UploadViewController::create();
    // A task without an appUrl passes an empty string.
    visit.upload->setTaskPhoto(ScreenshotStep::taskPhotoFor(step, task->appId(), task->appUrl().value_or("")));
    if (const auto navigation = visit.delegate->rootNavigation())
        navigation->presentViewController(visit.upload, true);
}

std::shared_ptr<PhotoViewController> shownPicker(const Visit& visit)
{
    // Null unless the upload screen presents a PhotoViewController.
    return std::dynamic_pointer_cast<PhotoViewController>(visit.upload->presentedViewController());
}

std::shared_ptr<ShowImgView> shownSamples()
{
    return std::dynamic_pointer_cast<ShowImgView>(
        Tour::findView([](const kit::View& view) { return dynamic_cast<const ShowImgView*>(&view) != nullptr; }));
}

// The sample viewer shows its first picture from the service, its fade over.
bool samplesLoaded()
{
    const auto samples = shownSamples();
    if (!samples || !samples->scrollView())
        return false;
    // The placeholder is loaded at the screen's scale; an image view counts only when its image is
    // not this placeholder.
    const auto placeholder = kit::Image::named(ShowImgView::kPlaceholderImage, kit::Screen::main().scale());
    for (const auto& view : samples->scrollView()->subviews()) {
        const auto picture = std::dynamic_pointer_cast<kit::ImageView>(view);
        // Besides a real image, either no fade or a fade whose progress at the current time has
        // reached 1 is needed.
        if (picture && picture->image() && picture->image() != placeholder &&
            (!picture->fadingImage() || picture->fadeProgress(kit::Clock::now()) >= 1))
            return true;
    }
    return false;
}

bool toastShows()
{
    return StatusBar::sharedView()->isShowing();
}

void addUploadScreen(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    // The card's toast has ended, so that it is in neither the screenshot nor the stops.
    tour.add({.name = "screenshot-taken",
              .ready = [delegate] {
                  // Requires the root navigation's top to be its first controller, which
                  // card-close's pop leaves, and no status-bar toast, so the screenshot shows the
                  // tab screen alone.
                  return atRest(*delegate) && !toastShows() &&
                         delegate->rootNavigation()->topViewController() ==
                             delegate->rootNavigation()->viewControllers().front();
              },
              .action = takeScreenshot,
              .screenshot = false});
    tour.add({.name = "upload-open",
              .ready = [delegate] { return firstScreenshotTask(*delegate).task != nullptr; },
              .action = [visit] { openUpload(*visit); },
              .screenshot = false});
    // The stop is ready when the root presents exactly the upload screen this Visit holds.
    tour.add({.name = "upload-screen", .ready = [visit] { return presented(*visit->delegate) == visit->upload; }, .action = [] {}});
    tour.add({.name = "samples-open",
              .ready = [visit] { return !visit->upload->rowButtons().empty(); },
              .action = [] { Tour::tap(Tour::buttonTitled(UploadViewController::kSamplesTitle)); },
              .screenshot = false});
    tour.add({.name = "screenshot-samples", .ready = samplesLoaded, .action = [] {}});
    tour.add({.name = "samples-close",
              .action = [] { Tour::tap(kit::Screen::main().bounds().center()); },
              .screenshot = false});
    tour.add({.name = "picker-open",
              .ready = [] { return !shownSamples(); },
              .action = [visit] { Tour::tap(visit->upload->btnArray().at(0)); },
              .screenshot = false});
    tour.add({.name = "screenshot-picker", .ready = [visit] {
                  const auto picker = shownPicker(*visit);
                  // Ready once the picker's collection holds at least one item in section 0.
                  return picker && picker->collectionView()->numberOfItemsInSection(0) > 0;
              },
              .action = [] {}});
    tour.add({.name = "pick",
              .action = [visit] {
                  // Taps the first item of the first section.
                  Tour::tap(shownPicker(*visit)->collectionView()->cellForItemAtIndexPath(
                      kit::IndexPath::indexPathForItemInSection(0, 0)));
              },
              .screenshot = false});
    tour.add({.name = "upload-screen-picked",
              .ready = [visit] { return visit->upload->firstImage() && !visit->upload->presentedViewController(); },
              .action = [] {}});
    // Keeps the default screenshot setting with a real action, so the left button's tap and the
    // alert it raises come in one stop.
    tour.add({.name = "upload-leave-alert", .action = [visit] { Tour::tap(visit->upload->headBar()->leftBtn()); }});
    tour.add({.name = "upload-leave",
              .ready = [] { return Tour::alertShows(UploadViewController::kLeaveTitle); },
              .action = [] { Tour::tap(Tour::buttonTitled(kGiveUpTitle)); },
              .screenshot = false});
}

// --- The exchange forms of QQ coins and Alipay --------------------------------------

// Taps one of the prize tab's exchange buttons, which pushes its form.
void tapExchangeButton(const AppDelegate& delegate, RewardViewController::ExchangeButton button)
{
    // Exchange buttons are found by tag, the enum value cast to int; without a button row nothing
    // is tapped.
    if (const auto& row = delegate.wel()->reward()->buttonRowView())
        Tour::tap(row->viewWithTag(static_cast<int>(button)));
}

template <class Form>
std::shared_ptr<Form> shownForm(const AppDelegate& delegate)
{
    const auto navigation = delegate.rootNavigation();
    // Null unless the top controller is a Form.
    return navigation ? std::dynamic_pointer_cast<Form>(navigation->topViewController()) : nullptr;
}

// One overload per form type, so addConfirmation<Form> types into the account field of whichever
// form it is given.
const std::shared_ptr<kit::TextField>& entryOf(const ExchangeQViewController& form)
{
    return form.QQText();
}

const std::shared_ptr<kit::TextField>& entryOf(const ExchangePViewController& form)
{
    return form.phoneText();
}

// Types an account into the shown form and taps its exchange button, which
// asks for a confirmation of the order; the stop shows it, then cancels it.
template <class Form>
void addConfirmation(Tour& tour, const std::shared_ptr<AppDelegate>& delegate, const std::string& name,
                     const std::string& account)
{
    tour.add({.name = name + "-ask",
              .action = [delegate, account] {
                  // If another screen is on top, the step does nothing.
                  const auto form = shownForm<Form>(*delegate);
                  if (!form)
                      return;
                  entryOf(*form)->setText(account);
                  Tour::tap(form->chagreBtn());
              },
              .screenshot = false});
    // Waits for the alert titled DidRewardView::kAlertTitle that the exchange button raises.
    tour.add({.name = name, .ready = [] { return Tour::alertShows(DidRewardView::kAlertTitle); }, .action = [] {}});
    // The cancel button is found by title, so the confirmation ends without an order.
    tour.add({.name = name + "-cancel", .action = [] { Tour::tap(Tour::buttonTitled(kCancelTitle)); },
              .screenshot = false});
}

void addExchangeForms(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    using Button = RewardViewController::ExchangeButton;
    const auto& delegate = visit->delegate;
    tour.add({.name = "forms-back-to-tabs",
              .ready = [delegate] { return atRest(*delegate); },
              .action = [delegate] { popToTabs(*delegate); },
              .screenshot = false});
    tour.add({.name = "forms-prize-tab",
              .action = [delegate] { Tour::tap(delegate->wel()->tabButton(RVViewController::Tab::Prize)); },
              .screenshot = false});
    tour.add({.name = "qq-coins-open",
              .ready = [delegate] { return atRest(*delegate) && kit::Animation::inFlightCount() == 0; },
              .action = [delegate] { tapExchangeButton(*delegate, Button::QQCoins); },
              .screenshot = false});
    tour.add({.name = "qq-coins-form", .ready = [delegate] {
                  const auto form = shownForm<ExchangeQViewController>(*delegate);
                  // Ready once the QQ form's perRmb holds a value.
                  return form && form->perRmb().has_value();
              },
              .action = [] {}});
    addConfirmation<ExchangeQViewController>(tour, delegate, "qq-coins-confirmation", "10001");
    tour.add({.name = "qq-coins-close", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
    tour.add({.name = "alipay-open",
              .ready = [delegate] { return !shownForm<ExchangeFormViewController>(*delegate); },
              .action = [delegate] { tapExchangeButton(*delegate, Button::Alipay); },
              .screenshot = false});
    tour.add({.name = "alipay-form", .ready = [delegate] {
                  const auto form = shownForm<ExchangePViewController>(*delegate);
                  // Ready once the Alipay form's prices hold a value.
                  return form && form->prices().has_value();
              },
              .action = [] {}});
    addConfirmation<ExchangePViewController>(tour, delegate, "alipay-confirmation", "li.si@mail.example.cn");
    tour.add({.name = "alipay-close", .action = [delegate] { goBack(*delegate); }, .screenshot = false});
}

// --- The photo pickers of the avatar --------------------------------------------------

std::shared_ptr<InforViewController> shownProfile(const AppDelegate& delegate)
{
    const auto navigation = delegate.rootNavigation();
    // Null unless the top controller is the profile screen.
    return navigation ? std::dynamic_pointer_cast<InforViewController>(navigation->topViewController()) : nullptr;
}

std::shared_ptr<kit::ImagePickerController> shownImagePicker(const AppDelegate& delegate)
{
    const auto profile = shownProfile(delegate);
    // The picker is looked for first as the profile's presented screen, then as the root's, so a
    // picker shown from either place is found.
    auto picker = profile ? std::dynamic_pointer_cast<kit::ImagePickerController>(profile->presentedViewController())
                          : nullptr;
    return picker ? picker : std::dynamic_pointer_cast<kit::ImagePickerController>(presented(delegate));
}

void addAvatarPicker(Tour& tour, const std::shared_ptr<Visit>& visit, const char* source, const std::string& name,
                     bool (*shows)(const kit::ImagePickerController&))
{
    const auto& delegate = visit->delegate;
    tour.add({.name = name + "-sheet",
              .ready = [delegate] { return shownProfile(*delegate) && !shownImagePicker(*delegate); },
              .action = [delegate] { Tour::tap(shownProfile(*delegate)->changeImageButton()); },
              .screenshot = false});
    tour.add({.name = name + "-source",
              .ready = [] { return !kit::ActionSheet::visibleSheets().empty(); },
              .action = [source] { Tour::tap(Tour::buttonTitled(source)); },
              .screenshot = false});
    // The shows callback decides readiness: the album picker needs at least one shown asset, the
    // camera picker a shutter button.
    tour.add({.name = name, .ready = [delegate, shows] {
                  const auto picker = shownImagePicker(*delegate);
                  return picker && shows(*picker);
              },
              .action = [] {}});
    tour.add({.name = name + "-cancel",
              .action = [delegate] { Tour::tap(shownImagePicker(*delegate)->cancelButton()); },
              .screenshot = false});
}

void addAvatarPickers(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    tour.add({.name = "pickers-back-to-tabs",
              .ready = [delegate] { return atRest(*delegate); },
              .action = [delegate] { popToTabs(*delegate); },
              .screenshot = false});
    tour.add({.name = "pickers-account-tab",
              .action = [delegate] { Tour::tap(delegate->wel()->tabButton(RVViewController::Tab::Account)); },
              .screenshot = false});
    tour.add({.name = "pickers-profile",
              .ready = [delegate] {
                  // The head row is tapped only once the account screen has a user and no request
                  // is running.
                  const auto& account = delegate->wel()->user();
                  return account && account->user() && !account->isRequesting();
              },
              .action = [delegate] { Tour::tap(delegate->wel()->user()->cellAt(NewUserCenterController::kHeadRow)); },
              .screenshot = false});
    // The album picker comes first, then the camera picker, each under its own step names.
    addAvatarPicker(tour, visit, PhotoSourceSheet::kAlbumTitle, "photo-library-picker",
                    [](const kit::ImagePickerController& picker) { return !picker.shownAssets().empty(); });
    addAvatarPicker(tour, visit, PhotoSourceSheet::kTakePhotoTitle, "camera-picker",
                    [](const kit::ImagePickerController& picker) { return picker.shutterButton() != nullptr; });
}

// --- The network alert ---------------------------------------------------------------

bool networkAlertShows()
{
    const auto alert = kit::AlertView::visibleAlert();
    // True only when NetPrompt is initialised and the visible alert's title and message equal
    // NetPrompt's exactly.
    return NetPrompt::isInit() && alert && alert->isVisible() && alert->title() == NetPrompt::kTitle &&
           alert->message() == NetPrompt::kMessage;
}

void addNetworkAlert(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    tour.add({.name = "airplane-mode-on",
              .ready = [delegate] { return !shownImagePicker(*delegate); },
              .action = [delegate] {
                  popToTabs(*delegate);
                  kit::AirplaneMode::setOn(true);
              },
              .screenshot = false});
    tour.add({.name = "network-alert", .ready = networkAlertShows, .action = [] {}});
    tour.add({.name = "airplane-mode-off",
              .action = [] {
                  // Airplane mode goes off before the alert's button is tapped, so the refresh
                  // that follows runs with the network back.
                  kit::AirplaneMode::setOn(false);
                  Tour::tap(Tour::buttonTitled(NetPrompt::kButtonTitle));
              },
              .screenshot = false});
}

}

// --- The offer walls --------------------------------------------------------------------

std::shared_ptr<TMAlertView> shownNotice()
{
    // The first TMAlertView that Tour::findView finds, or null.
    return std::dynamic_pointer_cast<TMAlertView>(
        Tour::findView([](const kit::View& view) { return dynamic_cast<const TMAlertView*>(&view) != nullptr; }));
}

std::shared_ptr<kit::OfferWall> shownWall(const AppDelegate& delegate)
{
    const auto& walls = kit::AdNetworks::shared().showingWalls();
    // Only the last showing wall counts, and only while it is the screen presented over the app.
    return !walls.empty() && presented(delegate) == walls.back()->screen() ? walls.back() : nullptr;
}

// The first wall's tile, its row brought to the top of the task hall.
std::shared_ptr<kit::Button> firstWallTile(const AppDelegate& delegate)
{
    const auto hall = taskHall(delegate);
    const auto path = kit::IndexPath::indexPathForRowInSection(0, hall->getCurrentSectionWithIndex(TaskViewController::kWallList));
    // A section below 0 from getCurrentSectionWithIndex gives a null tile, without scrolling.
    if (path.section() < 0)
        return nullptr;
    hall->tableView()->scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Top, kit::Animated::No);
    // Lays out after the unanimated scroll so the cell can be fetched at once.
    kit::Screen::main().layoutIfNeeded();
    const auto row = std::dynamic_pointer_cast<NewJFQCell>(hall->tableView()->cellForRowAtIndexPath(path));
    return row ? row->leftButton() : nullptr;
}

void addOfferWall(Tour& tour, const std::shared_ptr<Visit>& visit)
{
    const auto& delegate = visit->delegate;
    tour.add({.name = "walls-task-hall",
              .ready = [] { return !NetPrompt::isInit(); },
              .action = [delegate] { Tour::tap(delegate->wel()->tabButton(RVViewController::Tab::TaskHall)); },
              .screenshot = false});
    // After the network alert's refresh the application logs in and the hall
    // loads again: as long as a login may take.
    tour.add({.name = "wall-tile",
              .ready = [delegate] {
                  return AppMilestones::showsLoadedTaskList(*delegate) && atRest(*delegate) &&
                         kit::Animation::inFlightCount() == 0;
              },
              .action = [delegate] { Tour::tap(firstWallTile(*delegate)); },
              .screenshot = false});
    tour.add({.name = "offer-wall-notice", .ready = [] { return shownNotice() != nullptr; }, .action = [] {}});
    // The notice's OK content opens the wall, which offer-wall then waits to see presented.
    tour.add({.name = "wall-open", .action = [] { Tour::tap(shownNotice()->okContent()); }, .screenshot = false});
    tour.add({.name = "offer-wall", .ready = [delegate] { return shownWall(*delegate) != nullptr; }, .action = [] {}});
    tour.add({.name = "wall-close",
              .action = [delegate] { Tour::tap(shownWall(*delegate)->closeButton()); },
              .screenshot = false});
}

void RemainingTour::addPaymentConfirmation(Tour& tour, const std::shared_ptr<AppDelegate>& delegate,
                                           const std::string& name, const std::string& account)
{
    // Adds the Alipay form's confirmation steps under the caller's name and account; an
    // ExchangePViewController must be on top when the ask step runs, or that step does nothing.
    addConfirmation<ExchangePViewController>(tour, delegate, name, account);
}

void RemainingTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    // One Visit for all groups; the groups are added in this order, and each group expects the
    // state the one before it leaves.
    auto visit = std::make_shared<Visit>();
    visit->delegate = std::move(delegate);
    addStoreSheet(tour, visit);
    addInvitationCard(tour, visit);
    addUploadScreen(tour, visit);
    addExchangeForms(tour, visit);
    addAvatarPickers(tour, visit);
    addNetworkAlert(tour, visit);
    addOfferWall(tour, visit);
}
