#pragma once

#include "Foundation/Dispatch.h"
#include "Foundation/Value.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "TaskHall/TaskHallFeedDelegate.h"
#include "UI/AlertView.h"
#include "Wire/QuenmoorUI.h"

#include <memory>
#include <vector>

class GameGroup;

// Loads the task hall's content from QuenmoorUI, always as a pair:
// SpecalMission (featured flags, offer walls), whose reply sends GetApps1
// for the page asked for. The first login after start-up loads page 1; a
// later login reloads only when the user has just opened a task application
// for a sign-in ("IsOpenApp"). initWithObjects() starts again from page 1,
// except on its very first call, which only prepares.
//
// Paging. The feed asks for the page after the last one taken. A reply whose
// "CurPage" is not that page is dropped, and so is a second reply for a
// page whose tasks are still being built (a request sent again after a
// time-out): a page is taken once. The tasks of a page are built on the
// feed's own serial queue, so pages reach the owner in reply order.
//
// Time-outs of either request share one TimeoutRetry; when it gives up, the
// shared network alert shows (tags kSpecialMissionAlertTag and kAppsAlertTag,
// unless another alert is up), and its button sends that request once more.
//
// isRequesting() is what the root tab bar reads: true from a request until
// its page is filed or the feed gave up. The feed reports to its owner
// through a weak delegate; its requests hold the feed until they end. Main
// thread only.
class TaskHallFeed : public kit::AlertViewDelegate, public std::enable_shared_from_this<TaskHallFeed> {
public:
    static constexpr const char* kMergeQueueLabel = "SendMessageViewController";
    static constexpr int kSpecialMissionAlertTag = 200001;
    static constexpr int kAppsAlertTag = 200002;
    static constexpr long kRequestTimeoutSeconds = 10;

    static std::shared_ptr<TaskHallFeed> create(std::weak_ptr<TaskHallFeedDelegate> delegate);
    explicit TaskHallFeed(std::weak_ptr<TaskHallFeedDelegate> delegate);

    bool isRequesting() const { return isRequesting_; }
    void setIsRequesting(bool requesting) { isRequesting_ = requesting; }

    // A login happened: true when it reloads the hall (the first one, or one
    // after opening a task application); "IsOpenApp" is cleared.
    bool takeLogin();
    // Resets the paging to page 1 and, except on its first call, loads.
    void initWithObjects();
    void requestToSpecialMisson();
    // Asks for the next page.
    void requestToApp();
    // Whether a later page is left to ask for, and none is being built.
    bool canAskForNextPage() const;

    // The page asked for next.
    int localPageNumber() const { return localPageNumber_; }
    // "AppOpen" of the last page replied: how task applications are offered.
    int appOpenState() const { return appOpenState_; }

    // The tasks of a page's "Apps", each with its steps.
    static std::vector<std::shared_ptr<GameGroup>> reinitAppAryObjects(const kit::Value& apps);

    void showTimeoutAlertView(int tag);
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    std::shared_ptr<TaskHallFeedDelegate> delegate() const { return delegate_.lock(); }
    void specialMissionArrived(const QuenmoorUI::SpecialMission& mission);
    void appsReplied(const std::optional<QuenmoorUI::AppsPage>& page);
    void pageBuilt(std::vector<std::shared_ptr<GameGroup>> groups, int page);
    void requestTimedOut(int alertTag);
    AsynURLConnection::FailBlock timeOutHandler(int alertTag);

    std::weak_ptr<TaskHallFeedDelegate> delegate_;
    std::shared_ptr<kit::dispatch::SerialQueue> queue_;
    TimeoutRetry timeOutCount_;
    bool isRequesting_ = false;
    bool isFrist_ = false;
    bool isFristInit_ = true;
    int localPageNumber_ = 1;
    // The last page taken ("CurPage" of its reply).
    int temporaryLocalPageNumner_ = 0;
    int serviceCurrentPage_ = 0;
    int serviceMaxPage_ = 0;
    int appOpenState_ = 0;
    // A page's tasks are being built; the page is not asked for or taken again.
    bool mergePending_ = false;
};
