#pragma once

#include "Wire/QuenmoorUI.h"

#include <memory>
#include <vector>

class GameGroup;

// What the task hall's feed tells its owner, in the order things happen: a
// load begins, SpecalMission's reply came, GetApps1 replied (a page taken or
// dropped), the taken page's tasks are built, or the feed gave up after its
// time-outs. Main thread.
class TaskHallFeedDelegate {
public:
    virtual ~TaskHallFeedDelegate() = default;

    // A load from SpecalMission is about to be asked for.
    virtual void hallFeedWillLoad() {}
    // The featured flags and the walls arrived; GetApps1 goes next.
    virtual void hallFeedSpecialMissionArrived(const QuenmoorUI::SpecialMission& /*mission*/) {}
    // GetApps1 replied, whatever it held.
    virtual void hallFeedAppsReplied() {}
    // The reply was not the page asked for, or that page is taken already.
    virtual void hallFeedPageDropped() {}
    // Page `page` was taken; its tasks are being built.
    virtual void hallFeedPageTaken(int /*page*/) {}
    // The tasks of page `page`, built, in the reply's order.
    virtual void hallFeedPageArrived(std::vector<std::shared_ptr<GameGroup>> /*groups*/, int /*page*/) {}
    // TimeoutRetry gave up: the feed stopped asking.
    virtual void hallFeedGaveUp() {}
};
