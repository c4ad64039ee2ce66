#pragma once

#include "Wire/QuenmoorUI.h"

#include <memory>
#include <vector>

class GameGroup;

// What the task hall's feed tells its owner, in the order things happen: a
// load begins, SpecalMission's reply came, a page's tasks were taken,
// GetApps1's request ended (a page taken or dropped), or the feed gave up
// after its time-outs. Main thread.
class TaskHallFeedDelegate {
public:
    virtual ~TaskHallFeedDelegate() = default;

    // A load from SpecalMission is about to be asked for.
    virtual void hallFeedWillLoad() {}
    // The featured flags and the walls arrived; GetApps1 goes next.
    virtual void hallFeedSpecialMissionArrived(const QuenmoorUI::SpecialMission& /*mission*/) {}
    // The tasks of page `page` not shown yet, built, in the reply's order;
    // page 1 replaces what shows.
    virtual void hallFeedPageArrived(std::vector<std::shared_ptr<GameGroup>> /*groups*/, int /*page*/) {}
    // GetApps1's request ended, with or without a page.
    virtual void hallFeedAppsReplied() {}
    // The reply was no page or not the page asked for.
    virtual void hallFeedPageDropped() {}
    // TimeoutRetry gave up: the feed stopped asking.
    virtual void hallFeedGaveUp() {}
};
