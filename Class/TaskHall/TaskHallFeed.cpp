#include "TaskHall/TaskHallFeed.h"

#include "Base/AppNotifications.h"
#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Base/NetPrompt.h"
#include "Foundation/NotificationCenter.h"
#include "LB_Utilities/nowTime.h"
#include "TaskHall/GameGroup.h"

namespace {

MyUserDefault& settings()
{
    return MyUserDefault::standardUserDefaults();
}

}

std::shared_ptr<TaskHallFeed> TaskHallFeed::create(std::weak_ptr<TaskHallFeedDelegate> delegate)
{
    return std::make_shared<TaskHallFeed>(std::move(delegate));
}

TaskHallFeed::TaskHallFeed(std::weak_ptr<TaskHallFeedDelegate> delegate)
    : delegate_(std::move(delegate))
    , queue_(kit::dispatch::SerialQueue::create(kMergeQueueLabel))
{
}

bool TaskHallFeed::takeLogin()
{
    if (!settings().getIsOpenApp() && !isFristInit_) {
        return false;
    }
    settings().setIsOpenApp(false);
    isFristInit_ = false;
    return true;
}

void TaskHallFeed::initWithObjects()
{
    localPageNumber_ = 1;
    if (isFrist_) {
        requestToSpecialMisson();
    }
    isFrist_ = true;
}

// --- SpecalMission --------------------------------------------------------------

void TaskHallFeed::requestToSpecialMisson()
{
    if (const auto owner = delegate()) {
        owner->hallFeedWillLoad();
    }
    isRequesting_ = true;
    const auto me = shared_from_this();
    QuenmoorUI::specalMission().sendReadInBackground(
        &QuenmoorUI::readSpecalMission,
        [me](const QuenmoorUI::SpecialMission& mission) { me->specialMissionArrived(mission); },
        me->timeOutHandler(kSpecialMissionAlertTag),
        kRequestTimeoutSeconds);
}

void TaskHallFeed::specialMissionArrived(const QuenmoorUI::SpecialMission& mission)
{
    timeOutCount_.reset();
    settings().setIsNeedDutyView(mission.body["Mz"]);
    settings().setIsNeedActivityView(mission.body["Hd"]);
    kit::NotificationCenter::defaultCenter().post(AppNotifications::kExtrasStoredNotification);
    if (const auto owner = delegate()) {
        owner->hallFeedSpecialMissionArrived(mission);
    }
    requestToApp();
}

// --- GetApps1 ---------------------------------------------------------------------

void TaskHallFeed::requestToApp()
{
    isRequesting_ = true;
    const auto me = shared_from_this();
    QuenmoorUI::getApps1(localPageNumber_).sendReadInBackground(
        &QuenmoorUI::readGetApps1,
        [me](const std::optional<QuenmoorUI::AppsPage>& page) { me->appsReplied(page); },
        me->timeOutHandler(kAppsAlertTag),
        kRequestTimeoutSeconds);
}

void TaskHallFeed::appsReplied(const std::optional<QuenmoorUI::AppsPage>& page)
{
    timeOutCount_.reset();
    if (page) {
        appOpenState_ = page->appOpen;
        serviceCurrentPage_ = page->currentPage;
        serviceMaxPage_ = page->maxPage;
    }
    const auto owner = delegate();
    if (owner) {
        owner->hallFeedAppsReplied();
    }
    if (!page || serviceCurrentPage_ != localPageNumber_ || mergePending_) {
        if (owner) {
            owner->hallFeedPageDropped();
        }
        return;
    }
    const int taken = localPageNumber_;
    if (owner) {
        owner->hallFeedPageTaken(taken);
    }
    mergePending_ = true;
    const auto me = shared_from_this();
    queue_->async([me, apps = page->apps, taken] {
        auto groups = reinitAppAryObjects(apps);
        kit::dispatch::main([me, groups = std::move(groups), taken] { me->pageBuilt(groups, taken); });
    });
}

std::vector<std::shared_ptr<GameGroup>> TaskHallFeed::reinitAppAryObjects(const kit::Value& apps)
{
    std::vector<std::shared_ptr<GameGroup>> groups;
    for (std::size_t index = 0; index < apps.size(); ++index) {
        const kit::Value app = apps[index];
        auto group = GameGroup::initGameAllInfor(app, false, app["MissionState"].intValue());
        group->appendSteps(app["Tasks"]);
        groups.push_back(std::move(group));
    }
    return groups;
}

void TaskHallFeed::pageBuilt(std::vector<std::shared_ptr<GameGroup>> groups, int page)
{
    mergePending_ = false;
    ++localPageNumber_;
    temporaryLocalPageNumner_ = serviceCurrentPage_;
    isRequesting_ = false;
    settings().setDaTingRefreshTime(nowTime::getNowTime());
    if (const auto owner = delegate()) {
        owner->hallFeedPageArrived(std::move(groups), page);
    }
}

bool TaskHallFeed::canAskForNextPage() const
{
    return temporaryLocalPageNumner_ < serviceMaxPage_ && !mergePending_;
}

// --- Time-outs ------------------------------------------------------------------------

// Only the client's own time-out counts; other transport errors are let go.
AsynURLConnection::FailBlock TaskHallFeed::timeOutHandler(int alertTag)
{
    return [me = shared_from_this(), alertTag](const kit::Error& error) {
        if (AsynURLConnection::isTimeout(error)) {
            me->requestTimedOut(alertTag);
        }
    };
}

void TaskHallFeed::requestTimedOut(int alertTag)
{
    if (timeOutCount_.shouldRetryAfterTimeout()) {
        alertTag == kSpecialMissionAlertTag ? requestToSpecialMisson() : requestToApp();
        return;
    }
    isRequesting_ = false;
    if (const auto owner = delegate()) {
        owner->hallFeedGaveUp();
    }
    showTimeoutAlertView(alertTag);
}

void TaskHallFeed::showTimeoutAlertView(int tag)
{
    NetPrompt::showUnlessShowing(weak_from_this(), tag);
}

void TaskHallFeed::alertViewClickedButtonAtIndex(kit::AlertView& alert, int /*buttonIndex*/)
{
    alert.dismissWithClickedButtonIndex(0, false);
    if (alert.tag() == kSpecialMissionAlertTag) {
        NetPrompt::resetNetAlertNil();
        requestToSpecialMisson();
    } else if (alert.tag() == kAppsAlertTag) {
        NetPrompt::resetNetAlertNil();
        requestToApp();
    }
}
