#pragma once

#include "ActivityCentre/TakePartFeedDelegate.h"
#include "ActivityCentre/TakePartList.h"
#include "LB_Utilities/ScreenRequests.h"
#include "ScreenWire/PagedFeed.h"
#include "Wire/ActivityUI.h"

#include <memory>

// Loads the daily activities from ActivityUI/GetActList and decides what
// the list that draws them does: which page to ask for, what a reply, a
// refusal or a time-out changes, and which screen a chosen activity opens.
// The pages go through TakePartList and their requests through PagedFeed,
// so a reply counts only for the request under way; time-outs follow
// TimeoutRetry, and a list given up says nothing and stops the shared
// loading animation. A list that gave up waits for the
// network alert another list shows: its "点击刷新" asks again.
//
// Every request goes through the screen's ScreenRequests: once the screen
// has left, a reply or time-out changes nothing, and a page asked for
// meanwhile waits; resume() sends again, when the screen is back, the page
// request the leave cut off. The list owns its feed and hears from it
// through a weak delegate; a request's blocks keep the feed until the reply.
// Main thread only.
class TakePartFeed : public std::enable_shared_from_this<TakePartFeed> {
public:
    static std::shared_ptr<TakePartFeed> create(std::weak_ptr<TakePartFeedDelegate> delegate,
                                                std::shared_ptr<ScreenRequests> requests);
    explicit TakePartFeed(std::weak_ptr<TakePartFeedDelegate> delegate);

    // Starts again from page 1 and asks for it; the rows stay until it comes.
    void loadFromFirstPage();
    // Asks for the next page.
    void requestPage();
    // The list rested at its end: asks for the next page while the pages
    // are not all in; true when it asked.
    bool restedAtEnd();
    // The screen is back: the page request its leave cut off goes again.
    void resume();
    // Opens the detail of the activity of `row` on the root navigation
    // controller; nothing for a row past the end.
    void openActivity(int row);

    const TakePartList& list() const { return pages_->list(); }

private:
    using Pages = PagedFeed<TakePartList, ActivityUI::ActivityListPage>;

    Pages::Owner pagesOwner();

    std::weak_ptr<TakePartFeedDelegate> delegate_;
    std::shared_ptr<Pages> pages_;
};
