#pragma once

#include "Foundation/Value.h"
#include "Presentation/PagedFeed.h"
#include "Presentation/ScreenRequests.h"
#include "TaskHall/TaskHallFeedDelegate.h"
#include "TaskHall/TaskHallPages.h"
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
// Paging. The pages of GetApps1 go through the screen's PagedFeed, by the
// rule of TaskHallPages: the page after the last one taken, a reply for
// another page dropped, a page taken once. A dropped reply ends the request
// but leaves isRequesting() true, so that the root tab bar waits for its own
// refresh rule before it reloads the hall.
//
// Time-outs of either request count in one row; when it gives up, the
// shared network alert shows (tags kSpecialMissionAlertTag and kAppsAlertTag,
// unless another alert is up), and its button sends that request once more.
// A transport error changes nothing, the time-out that follows it decides.
//
// The pages go through the screen's ScreenRequests: while the hall is away
// (another tab, a screen pushed over it) a reply or time-out changes nothing
// and shows nothing, and a page asked for meanwhile waits; resume() sends
// again, when the hall is back, what the leave cut off. SpecalMission goes
// and is taken while the hall is away too, since the other tabs read its
// flags; a time-out of it while away waits for resume().
//
// isRequesting() is what the root tab bar reads: true from a request until
// its page is filed or the feed gave up. The feed reports to its owner
// through a weak delegate; its requests hold the feed until they end. Main
// thread only.
class TaskHallFeed : public kit::AlertViewDelegate, public std::enable_shared_from_this<TaskHallFeed> {
public:
    static constexpr int kSpecialMissionAlertTag = 200001;
    static constexpr int kAppsAlertTag = 200002;
    static constexpr long kRequestTimeoutSeconds = 10;

    static std::shared_ptr<TaskHallFeed> create(std::weak_ptr<TaskHallFeedDelegate> delegate,
                                                std::shared_ptr<ScreenRequests> requests);
    explicit TaskHallFeed(std::weak_ptr<TaskHallFeedDelegate> delegate);

    bool isRequesting() const;
    void setIsRequesting(bool requesting);

    // A login happened: true when it reloads the hall (the first one, or one
    // after opening a task application); "IsOpenApp" is cleared.
    bool takeLogin();
    // Resets the paging to page 1 and, except on its first call, loads.
    void initWithObjects();
    void requestToSpecialMisson();
    // Asks for the next page.
    void requestToApp();
    // Whether a later page is left to ask for.
    bool canAskForNextPage() const { return pages_->list().hasNextPage(); }
    // The hall is back: what its leave cut off is asked for again.
    void resume();

    // The page asked for next.
    int localPageNumber() const { return pages_->list().nextPage(); }
    // "AppOpen" of the last page replied: how task applications are offered.
    int appOpenState() const { return pages_->list().appOpenState(); }

    void showTimeoutAlertView(int tag);
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    using Pages = PagedFeed<TaskHallPages, TaskHallPages::Page>;

    Pages::Owner pagesOwner();
    std::shared_ptr<TaskHallFeedDelegate> delegate() const { return delegate_.lock(); }
    ScreenRequests& requests() const { return pages_->requests(); }
    void sendSpecialMission();
    void specialMissionArrived(const QuenmoorUI::SpecialMission& mission);
    void specialMissionFailed(const kit::Error& error);
    void appsSending();
    void pageTaken(const TaskHallPages::Taken& taken);
    void appsEnded(Pages::Ending ending);

    std::weak_ptr<TaskHallFeedDelegate> delegate_;
    std::shared_ptr<Pages> pages_;
    bool isFrist_ = false;
    bool isFristInit_ = true;
    // SpecalMission is under way (or waits for the hall to come back).
    bool specialMissionUnderWay_ = false;
    // SpecalMission timed out while the hall was away: resume() sends it.
    bool specialMissionCutOff_ = false;
    // A GetApps1 reply was dropped: the hall still counts as requesting.
    bool pageDropped_ = false;
    // Set by the root tab bar, until a page is taken or the feed gives up.
    bool markedRequesting_ = false;
};
