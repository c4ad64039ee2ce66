/*
 * Loads the task hall's data in two stages. First the SpecalMission request runs; its flags are
 * stored in the user defaults and announced. Then the GetApps1 pages are fetched through a
 * TaskHallPages pager, whose callbacks come back here through weak references. The feed reports
 * each stage to its delegate and combines its own flags with the pager's to tell whether a load is
 * under way. A SpecalMission time-out is sent again, waits until the requests are open again
 * (resume then sends it), or gives up with an alert whose button retries.
 */
#include "TaskHall/TaskHallFeed.h"

#include "Base/AppNotifications.h"
#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Foundation/NotificationCenter.h"
#include "LB_Utilities/nowTime.h"
#include "Presentation/NetPrompt.h"
#include "TaskHall/GameGroup.h"

namespace {

MyUserDefault& settings()
{
    return MyUserDefault::standardUserDefaults();
}

}

std::shared_ptr<TaskHallFeed> TaskHallFeed::create(std::weak_ptr<TaskHallFeedDelegate> delegate,
                                                   std::shared_ptr<ScreenRequests> requests)
{
    auto feed = std::make_shared<TaskHallFeed>(std::move(delegate));
    // pagesOwner needs weak_from_this, which works only once a shared_ptr owns the feed, so the
    // pager is attached here rather than in the constructor.
    feed->pages_ = Pages::create(std::move(requests), feed->pagesOwner());
    return feed;
}

TaskHallFeed::TaskHallFeed(std::weak_ptr<TaskHallFeedDelegate> delegate)
    : delegate_(std::move(delegate))
{
}

TaskHallFeed::Pages::Owner TaskHallFeed::pagesOwner()
{
    const std::weak_ptr<TaskHallFeed> weak = weak_from_this();
    return {
        .request = [](const TaskHallPages::Ticket& ticket) { return QuenmoorUI::getApps1(ticket.page); },
        .read = &TaskHallPages::readPage,
        .sending = Pages::calling(weak, &TaskHallFeed::appsSending),
        .changedRows = Pages::calling(weak, &TaskHallFeed::pageTaken),
        .ended = Pages::calling(weak, &TaskHallFeed::appsEnded),
        .askAgain = Pages::calling(weak, &TaskHallFeed::requestToApp),
        .onTransportError = Pages::OnTransportError::AwaitTimeOut,
        .onGiveUp = Pages::OnGiveUp::ShowAlert,
        .alertTag = kAppsAlertTag,
    };
}

bool TaskHallFeed::isRequesting() const
{
    // Busy while any of four holds: the explicit mark, SpecalMission in flight, a page ended
    // without rows, or the pager's own list.
    return markedRequesting_ || specialMissionUnderWay_ || pageDropped_ || pages_->list().isRequesting();
}

void TaskHallFeed::setIsRequesting(bool requesting)
{
    // Clearing the mark also resets every other source that isRequesting reads.
    markedRequesting_ = requesting;
    if (requesting)
        return;
    specialMissionUnderWay_ = false;
    specialMissionCutOff_ = false;
    pageDropped_ = false;
    pages_->list().restart();
}

bool TaskHallFeed::takeLogin()
{
    // True on the first call, and afterwards only when the open-app flag is set; both are cleared,
    // so each login is taken once.
    if (!settings().getIsOpenApp() && !isFristInit_)
        return false;
    settings().setIsOpenApp(false);
    isFristInit_ = false;
    return true;
}

void TaskHallFeed::initWithObjects()
{
    pages_->list().restart();
    pageDropped_ = false;
    // SpecalMission is requested only when isFrist_ is already set; after any call it is.
    if (isFrist_)
        requestToSpecialMisson();
    isFrist_ = true;
}

void TaskHallFeed::resume()
{
    // A SpecalMission stopped by closed requests is sent again without a new will-load notice;
    // otherwise the pager resumes.
    if (specialMissionCutOff_) {
        specialMissionCutOff_ = false;
        sendSpecialMission();
        return;
    }
    pages_->resume();
}

// --- SpecalMission --------------------------------------------------------------

void TaskHallFeed::requestToSpecialMisson()
{
    specialMissionUnderWay_ = true;
    if (const auto owner = delegate())
        owner->hallFeedWillLoad();
    sendSpecialMission();
}

// SpecalMission carries flags the other tabs read too, so it goes and is
// taken while the hall is away; only what a failure shows waits for the hall.
void TaskHallFeed::sendSpecialMission()
{
    const auto me = shared_from_this();
    QuenmoorUI::specalMission().sendReadInBackground(
        &QuenmoorUI::readSpecalMission,
        [me](const QuenmoorUI::SpecialMission& mission) { me->specialMissionArrived(mission); },
        [me](const kit::Error& error) { me->specialMissionFailed(error); }, kRequestTimeoutSeconds);
}

void TaskHallFeed::specialMissionArrived(const QuenmoorUI::SpecialMission& mission)
{
    // A reply that arrives after the request was given up or reset is ignored.
    if (!specialMissionUnderWay_)
        return;
    specialMissionUnderWay_ = false;
    pages_->list().otherRequestAnswered();
    settings().setIsNeedDutyView(mission.body["Mz"]);
    settings().setIsNeedActivityView(mission.body["Hd"]);
    kit::NotificationCenter::defaultCenter().post(AppNotifications::kExtrasStoredNotification);
    if (const auto owner = delegate())
        owner->hallFeedSpecialMissionArrived(mission);
    // The first GetApps1 page goes out only after SpecalMission's flags are stored.
    requestToApp();
}

// Only the client's own time-out counts; other transport errors are let go.
void TaskHallFeed::specialMissionFailed(const kit::Error& error)
{
    if (!AsynURLConnection::isTimeout(error) || !specialMissionUnderWay_)
        return;
    // While requests are closed, the time-out is only marked; resume sends SpecalMission again.
    if (!requests().isOpen()) {
        specialMissionCutOff_ = true;
        return;
    }
    // The pager's list decides whether to retry; a retry notifies hallFeedWillLoad again.
    if (pages_->list().otherRequestTimedOut() == TaskHallPages::AfterTimeout::SendAgain) {
        requestToSpecialMisson();
        return;
    }
    specialMissionUnderWay_ = false;
    markedRequesting_ = false;
    if (const auto owner = delegate())
        owner->hallFeedGaveUp();
    showTimeoutAlertView(kSpecialMissionAlertTag);
}

void TaskHallFeed::showTimeoutAlertView(int tag)
{
    NetPrompt::showUnlessShowing(weak_from_this(), tag);
}

void TaskHallFeed::alertViewClickedButtonAtIndex(kit::AlertView& alert, int /*buttonIndex*/)
{
    // Only the SpecalMission alert retries from here; the apps alert carries the pager's own tag.
    if (alert.tag() != kSpecialMissionAlertTag)
        return;
    alert.dismissWithClickedButtonIndex(0, false);
    NetPrompt::resetNetAlertNil();
    requestToSpecialMisson();
}

// --- GetApps1 ---------------------------------------------------------------------

void TaskHallFeed::requestToApp()
{
    // Sends whichever page the pager's list asks for next.
    pages_->send(pages_->list().requestPage());
}

void TaskHallFeed::appsSending()
{
    // A new send clears the mark left by an earlier ending without rows.
    pageDropped_ = false;
}

void TaskHallFeed::pageTaken(const TaskHallPages::Taken& taken)
{
    markedRequesting_ = false;
    // The hall's refresh time is stored for each page taken.
    settings().setDaTingRefreshTime(nowTime::getNowTime());
    if (const auto owner = delegate())
        owner->hallFeedPageArrived(taken.groups, taken.page);
}

void TaskHallFeed::appsEnded(Pages::Ending ending)
{
    const auto owner = delegate();
    // hallFeedAppsReplied fires for every ending, before the ending's own notice.
    if (owner)
        owner->hallFeedAppsReplied();
    switch (ending) {
    case Pages::Ending::Taken:
        return;
    case Pages::Ending::WithoutPage:
        pageDropped_ = true;
        if (owner)
            owner->hallFeedPageDropped();
        return;
    case Pages::Ending::GaveUp:
        markedRequesting_ = false;
        if (owner)
            owner->hallFeedGaveUp();
        return;
    }
}
