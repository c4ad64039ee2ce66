#pragma once

#include "Foundation/NotificationCenter.h"
#include "Foundation/Value.h"
#include "TaskHall/AppTaskInstallFlowDelegate.h"
#include "TaskHall/InstallButtonStyle.h"
#include "TaskHall/UploadImageSuccessDelegate.h"
#include "UI/IndexPath.h"
#include "UI/StoreProductViewController.h"
#include "UI/ViewController.h"
#include "Wire/ActionRequest.h"

#include <memory>
#include <optional>
#include <string>

class AsynURLConnection;
class GameGroup;
class SchemeTimeCounter;

// What happens around the task in hand (the task whose head row was tapped
// last) once the user acts on it.
//
// The install row's button opens the task's application through its scheme,
// or offers it for installing: in the store sheet, presented on the screen,
// or in the browser, as the page's "AppOpen" and the address say. Each offer
// sends the download report (QuenmoorUI/Appdown) and posts to the task's two
// tracking addresses.
//
// An opening that counts toward today's sign-in makes the flow time the next
// stays in the background (SchemeTimeCounter). At every activation the
// sign-in rule either has the table drawn again or sends the sign-in
// (QuenmoorUI/SetSign); an accepted sign-in reloads the hall.
//
// A screenshot step to do goes to the upload screen, presented over the
// hall's covering navigation (CoveringNavigation; the hall itself when it
// stands in none), unless no step of the task is known to be done, when a
// toast asks for the first task first. An accepted upload shows the step as under
// review.
//
// The task hall owns the flow; the flow holds the screen and its delegate
// weakly. Main thread only.
class AppTaskInstallFlow : public kit::StoreProductViewControllerDelegate,
                           public UploadImageSuccessDelegate,
                           public std::enable_shared_from_this<AppTaskInstallFlow> {
public:
    // Whether a step of the task in hand is known to be done.
    enum class DoneStep { Known, Unknown };

    static std::shared_ptr<AppTaskInstallFlow> create(std::weak_ptr<kit::ViewController> screen,
                                                      std::weak_ptr<AppTaskInstallFlowDelegate> delegate);
    AppTaskInstallFlow(std::weak_ptr<kit::ViewController> screen, std::weak_ptr<AppTaskInstallFlowDelegate> delegate);
    ~AppTaskInstallFlow() override;

    // From now on each activation applies the sign-in rule.
    void observeActivation();

    const std::shared_ptr<GameGroup>& installGroup() const { return installGroup_; }
    void setInstallGroup(std::shared_ptr<GameGroup> task) { installGroup_ = std::move(task); }
    // The look of the install row's button for the task in hand.
    InstallButtonStyle installButtonStyle() const;

    // The install row's button; `openState` is the page's "AppOpen".
    void jumpToAppStoreAction(int openState);
    // Offers the task's application (browser or store sheet) and reports the download.
    void jumpeToAppDownloadPageWithOpenState(int openState);
    void sendDownStatus(const GameGroup& group);
    void requestToSendAdUrlJumpMessage(const std::string& address);
    void requestToSendUDIDUrlMessage(const std::string& address);
    // Presents the store sheet for the item id on the screen.
    void openWithIdentifier(const std::string& itemIdentifier);
    void productViewControllerDidFinish(kit::StoreProductViewController& controller) override;

    void didEnterBackgroundEvent(const kit::Notification& notification);
    void didEnterForegroundEvent(const kit::Notification& notification);
    // Sends the sign-in of now; gives the client while it loads, nothing
    // when no connection could be made.
    std::shared_ptr<AsynURLConnection> requestToSendSignType(const std::string& appId);

    // A screenshot step in state "to do" was tapped at `indexPath`.
    void handOverScreenshotStep(const kit::IndexPath& indexPath, const kit::Value& step, DoneStep doneStep);
    void uploadImageSuccess() override;

private:
    std::shared_ptr<AppTaskInstallFlowDelegate> delegate() const { return delegate_.lock(); }
    void installApplication(int openState);
    void observeEnteringBackground();

    std::weak_ptr<kit::ViewController> screen_;
    std::weak_ptr<AppTaskInstallFlowDelegate> delegate_;
    std::shared_ptr<GameGroup> installGroup_;
    std::shared_ptr<SchemeTimeCounter> schemeTimeCounter_;
    bool observesEnteringBackground_ = false;
    // The screenshot step handed to the upload screen: its row, the step as
    // it was handed over and its task.
    std::optional<kit::IndexPath> uploadPhotoPath_;
    kit::Value uploadStep_;
    std::shared_ptr<GameGroup> uploadGroup_;
    // The sign-in of a task, sent again as it was until the service answers.
    ActionRequest signIn_;
};
