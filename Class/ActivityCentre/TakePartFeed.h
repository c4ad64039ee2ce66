#pragma once

#include "ActivityCentre/TakePartList.h"
#include "ActivityCentre/TakePartTableView.h"
#include "Presentation/PagedFeed.h"
#include "Presentation/ScreenRequests.h"
#include "Wire/ActivityUI.h"

#include <memory>
#include <optional>
#include <string>

// Loads the daily activities from ActivityUI/GetActList and decides what
// the list that draws them (TakePartTableView) does: which page to ask for,
// and what a reply, a refusal or a time-out changes. The pages go through
// TakePartList and their requests through PagedFeed, so a reply counts
// only for the request under way; time-outs follow TimeoutRetry, and a list
// given up says nothing and stops the shared loading animation. A list that
// gave up waits for the network alert another list shows: its "点击刷新"
// asks again.
//
// The feed is made with the list it drives and asks for page 1 at once,
// with the list's request flag down, as the root tab bar expects while the
// very first page loads. It gives the list what it draws and hears where
// the list came to rest; which screen a chosen row opens is the screen's.
//
// Every request goes through the screen's ScreenRequests: once the screen
// has left, a reply or time-out changes nothing, and a page asked for
// meanwhile waits; resume() sends again, when the screen is back, the page
// request the leave cut off. The screen's controller owns the feed; the feed
// holds the list weakly, and a request's blocks keep the feed until the
// reply. Main thread only.
class TakePartFeed : public std::enable_shared_from_this<TakePartFeed> {
public:
    static std::shared_ptr<TakePartFeed> create(const std::shared_ptr<TakePartTableView>& table,
                                                std::shared_ptr<ScreenRequests> requests);
    explicit TakePartFeed(std::weak_ptr<TakePartFeedDelegate> delegate);

    // Starts again from page 1 and asks for it; the rows stay until it comes.
    void loadFromFirstPage();
    // Asks for the next page.
    void requestPage();
    // The list rested at its end: asks for the next page while the pages
    // are not all in.
    TakePartTableView::NextPage restedAtEnd();
    // The screen is back: the page request its leave cut off goes again.
    void resume();
    // While no activity shows and no page request is under way, choosing
    // the list's page loads it.
    bool needsLoadWhenChosen() const { return list().shownRows().empty() && !list().isRequesting(); }
    // The id of the activity of `row`; nothing for a row past the end.
    std::optional<std::string> activityIdAt(int row) const;

    const TakePartList& list() const { return pages_->list(); }

private:
    using Pages = PagedFeed<TakePartList, ActivityUI::ActivityListPage>;

    Pages::Owner pagesOwner();

    std::weak_ptr<TakePartFeedDelegate> delegate_;
    std::shared_ptr<Pages> pages_;
};
