/*
 * Drives an app task's install row for a screen. It opens or installs the group's application and
 * reports the download and tracking addresses. It times the task's scheme while the app is in the
 * background and sends the sign-in when the app becomes active again. It also hands screenshot
 * steps to the upload screen. The screen and delegate are held weakly, and the delegate hears of
 * table reloads, sign-ins and reviewed steps. Observers capture a weak reference to the flow, and
 * the flow must be owned by a shared_ptr because it calls shared_from_this.
 */
#include "TaskHall/AppTaskInstallFlow.h"

#include "Base/AsynURLConnection.h"
#include "Foundation/Clock.h"
#include "Graphics/Image.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/CoveringNavigation.h"
#include "Presentation/StatusBar.h"
#include "TaskHall/AppInstallOffer.h"
#include "TaskHall/AppTaskOpening.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/SchemeTimeCounter.h"
#include "TaskHall/ScreenshotStep.h"
#include "TaskHall/SignInRule.h"
#include "TaskHall/TrackingRequest.h"
#include "TaskHall/UploadViewController.h"
#include "UI/Application.h"
#include "UI/Screen.h"
#include "Wire/QuenmoorUI.h"

#include <algorithm>

std::shared_ptr<AppTaskInstallFlow> AppTaskInstallFlow::create(std::weak_ptr<kit::ViewController> screen,
                                                               std::weak_ptr<AppTaskInstallFlowDelegate> delegate)
{
    return std::make_shared<AppTaskInstallFlow>(std::move(screen), std::move(delegate));
}

AppTaskInstallFlow::AppTaskInstallFlow(std::weak_ptr<kit::ViewController> screen,
                                       std::weak_ptr<AppTaskInstallFlowDelegate> delegate)
    : screen_(std::move(screen))
    , delegate_(std::move(delegate))
{
}

AppTaskInstallFlow::~AppTaskInstallFlow()
{
    // Unregisters the activation and background observers registered with this flow.
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void AppTaskInstallFlow::observeActivation()
{
    // shared_from_this needs the flow to be held by a shared_ptr, as create() makes it.
    const std::weak_ptr<AppTaskInstallFlow> weak = shared_from_this();
    kit::NotificationCenter::defaultCenter().addObserver(
        weak, kit::kApplicationDidBecomeActiveNotification, [weak](const kit::Notification& notification) {
            if (const auto flow = weak.lock()) {
                flow->didEnterForegroundEvent(notification);
            }
        });
}

InstallButtonStyle AppTaskInstallFlow::installButtonStyle() const
{
    // Without a group, the style is built from zero arguments and false.
    return installGroup_ ? InstallButtonStyle::forGroup(*installGroup_) : InstallButtonStyle::forTask(0, 0, 0, false);
}

// --- The install row ------------------------------------------------------------------

void AppTaskInstallFlow::jumpToAppStoreAction(int openState)
{
    if (!installGroup_) {
        return;
    }
    // Install goes to the download page. OpenedForSignIn starts watching for the app leaving the
    // foreground, so that the time away can be counted. Opened needs nothing more.
    switch (AppTaskOpening::open(*installGroup_)) {
    case AppTaskOpening::Outcome::Install:
        installApplication(openState);
        break;
    case AppTaskOpening::Outcome::OpenedForSignIn:
        observeEnteringBackground();
        break;
    case AppTaskOpening::Outcome::Opened:
        break;
    }
}

void AppTaskInstallFlow::installApplication(int openState)
{
    // This is reached only after jumpToAppStoreAction's null check. The local copy keeps the same
    // group for all three steps.
    const auto group = installGroup_;
    jumpeToAppDownloadPageWithOpenState(openState);
    requestToSendAdUrlJumpMessage(group->adUrl().value_or(""));
    requestToSendUDIDUrlMessage(group->udidUrl().value_or(""));
}

void AppTaskInstallFlow::jumpeToAppDownloadPageWithOpenState(int openState)
{
    if (!installGroup_) {
        return;
    }
    const auto group = installGroup_;
    const auto offer = AppInstallOffer::forAddress(group->appUrl().value_or(""), openState);
    if (offer.destination() == AppInstallOffer::Destination::StoreSheet) {
        openWithIdentifier(offer.itemIdentifier());
    } else {
        kit::Application::shared().openURL(offer.browserAddress());
    }
    // The download is reported for either destination.
    sendDownStatus(*group);
}

void AppTaskInstallFlow::sendDownStatus(const GameGroup& group)
{
    QuenmoorUI::appdown(group.appId()).sendAndForget();
}

void AppTaskInstallFlow::requestToSendAdUrlJumpMessage(const std::string& address)
{
    TrackingRequest::send(address);
}

void AppTaskInstallFlow::requestToSendUDIDUrlMessage(const std::string& address)
{
    TrackingRequest::send(address);
}

void AppTaskInstallFlow::openWithIdentifier(const std::string& itemIdentifier)
{
    const auto screen = screen_.lock();
    if (!screen) {
        return;
    }
    auto sheet = kit::StoreProductViewController::create();
    // The flow is the sheet's delegate, held weakly, so that productViewControllerDidFinish can
    // close the sheet.
    sheet->setDelegate(std::weak_ptr<kit::StoreProductViewControllerDelegate>(shared_from_this()));
    screen->presentViewController(sheet, true);
    kit::Value parameters = kit::Value::dictionary();
    // The sheet is presented first, and its product then loads from the item id passed in the
    // parameter dictionary.
    parameters.set(kit::StoreProductViewController::kParameterITunesItemIdentifier, itemIdentifier);
    sheet->loadProductWithParameters(parameters);
}

void AppTaskInstallFlow::productViewControllerDidFinish(kit::StoreProductViewController& controller)
{
    controller.dismissViewController(true);
}

// --- Sign-in ---------------------------------------------------------------------------------

void AppTaskInstallFlow::observeEnteringBackground()
{
    // The observer is registered once, and later sign-in openings reuse it.
    if (observesEnteringBackground_) {
        return;
    }
    observesEnteringBackground_ = true;
    const std::weak_ptr<AppTaskInstallFlow> weak = shared_from_this();
    kit::NotificationCenter::defaultCenter().addObserver(
        weak, kit::kApplicationDidEnterBackgroundNotification, [weak](const kit::Notification& notification) {
            if (const auto flow = weak.lock()) {
                flow->didEnterBackgroundEvent(notification);
            }
        });
}

void AppTaskInstallFlow::didEnterBackgroundEvent(const kit::Notification& /*notification*/)
{
    // A task without a scheme can be neither opened nor timed.
    if (!installGroup_ || IsEmply::isEmply(installGroup_->schemes().value_or(""))) {
        return;
    }
    // One counter is made lazily and reused. Each trip to the background restarts it with the
    // group's scheme and app id.
    if (!schemeTimeCounter_) {
        schemeTimeCounter_ = SchemeTimeCounter::create();
    }
    // The dereference holds because the scheme was checked non-empty above.
    schemeTimeCounter_->start(*installGroup_->schemes(), installGroup_->appId());
}

void AppTaskInstallFlow::didEnterForegroundEvent(const kit::Notification& /*notification*/)
{
    std::optional<std::string> installScheme;
    if (installGroup_ && installGroup_->schemes()) {
        installScheme = *installGroup_->schemes();
    }
    // The rule decides from the scheme alone, which is empty when there is no group or scheme:
    // reload the table, send the sign-in for the app id it returns, or do nothing.
    const auto decision = SignInRule::atActivation(installScheme);
    switch (decision.action) {
    case SignInRule::Action::ReloadTable:
        if (const auto owner = delegate()) {
            owner->installFlowNeedsTableReload();
        }
        break;
    case SignInRule::Action::SendSignIn:
        requestToSendSignType(decision.appId);
        break;
    case SignInRule::Action::Nothing:
        break;
    }
}

std::shared_ptr<AsynURLConnection> AppTaskInstallFlow::requestToSendSignType(const std::string& appId)
{
    // Any reply but an acceptance, and every failure, are let go: the counted
    // seconds stay and the next activation tries again, under the same token
    // while the service has not said how the sign-in ended.
    const auto me = shared_from_this();
    const ServiceRequest request =
        signIn_.request(kit::Value(appId), [&appId] { return QuenmoorUI::setSign(appId, kit::Clock::now()); });
    return request.sendReadInBackground(
        &QuenmoorUI::readSetSignAccepted,
        [me, token = signIn_.token()](std::optional<bool> accepted) {
            // Any readable reply, true or false, marks the token answered, but only true tells the
            // delegate.
            if (accepted)
                me->signIn_.answered(token);
            if (const auto owner = me->delegate(); owner && accepted.value_or(false))
                owner->installFlowSignedIn();
        },
        [](const kit::Error&) {});
}

// --- Screenshot steps -----------------------------------------------------------------------

void AppTaskInstallFlow::handOverScreenshotStep(const kit::IndexPath& indexPath, const kit::Value& step,
                                                DoneStep doneStep)
{
    // An Unknown done state shows the first-task tip at the bottom and opens no upload.
    if (doneStep == DoneStep::Unknown) {
        StatusBar::showTipMessageWithStatus(ScreenshotStep::kFirstTaskFirstTip,
                                            kit::Image::named(ScreenshotStep::kTipImageName, kit::Screen::main().scale()),
                                            StatusBar::TipPosition::Bottom);
        return;
    }
    // Row, step and group are saved before the upload, so uploadImageSuccess works on them even if
    // installGroup_ changes meanwhile.
    uploadPhotoPath_ = indexPath;
    uploadStep_ = step;
    uploadGroup_ = installGroup_;
    auto upload = UploadViewController::create();
    upload->setDelegate(std::weak_ptr<UploadImageSuccessDelegate>(shared_from_this()));
    // Without a group, the photo is built from app id 0 and an empty address.
    upload->setTaskPhoto(ScreenshotStep::taskPhotoFor(step, installGroup_ ? installGroup_->appId() : 0,
                                                      installGroup_ ? installGroup_->appUrl().value_or("") : ""));
    const auto screen = screen_.lock();
    if (!screen) {
        return;
    }
    // The upload is presented from the navigation that covers the screen.
    CoveringNavigation::coverFrom(*screen)->presentViewController(upload, true);
}

void AppTaskInstallFlow::uploadImageSuccess()
{
    // A success with nothing saved, such as a repeated call, is ignored.
    if (!uploadGroup_ || !uploadPhotoPath_) {
        return;
    }
    const kit::Value reviewed = ScreenshotStep::underReview(uploadStep_);
    auto& steps = uploadGroup_->subCells();
    // The step is matched by value among the saved group's steps, and only the first equal step is
    // replaced. The delegate is told even when no step matched.
    if (const auto found = std::find(steps.begin(), steps.end(), uploadStep_); found != steps.end()) {
        *found = reviewed;
    }
    if (const auto owner = delegate()) {
        owner->installFlowStepReviewed(*uploadPhotoPath_, uploadStep_, reviewed);
    }
    // Clearing all three makes a second success call a no-op.
    uploadPhotoPath_.reset();
    uploadStep_ = kit::Value();
    uploadGroup_.reset();
}
