#pragma once

#include "Community/ReloadViewDelegate.h"
#include "Community/ShowPostsBoard.h"
#include "Community/ShowPostsFeedDelegate.h"
#include "Community/ShowPostsTableView.h"
#include "Presentation/PagedFeed.h"
#include "Presentation/ScreenRequests.h"

#include <memory>
#include <optional>

// Loads the show-off board's pages from ActivityUI/GetShowOrderList and
// decides what the board that draws them does: which list and page to ask
// for, what a reply, a refusal or a time-out changes (by the paged list's
// rule through PagedFeed: two resends, then it gives up silently; a
// transport error changes nothing, the time-out that follows it decides; a
// board that gave up waits for the network alert another list shows, whose
// "点击刷新" asks again), which list a pull switches to and what a post the
// composer hands back changes. What the board shows is ShowPostsBoard's;
// the last list chosen is kept in the settings ("PostType") and the board
// opens on it. Whatever way a request ends, the board hears that it is no
// longer requesting, so the root tab bar can always reload it.
//
// The feed is made with the board it drives and asks for page 1 at once,
// with the board's request flag down, so that the first entry into the tab
// may load it again. It gives the board what it draws and hears the board's
// pulls and rests; which screen a tap opens is the screen's, which hands
// the composer this feed for its post.
//
// Every request goes through the screen's ScreenRequests: once the screen
// has left, a reply or time-out changes nothing, and a page asked for
// meanwhile waits; resume() sends again, when the screen is back, the page
// request the leave cut off. The board shows no loading animation of its
// own, and its pages stop none: the animation on the screen belongs to a
// request of another list. The screen's controller owns the feed; the feed
// holds the board weakly, and a request's blocks keep the feed until the
// reply. Main thread only.
class ShowPostsFeed : public ReloadViewDelegate, public std::enable_shared_from_this<ShowPostsFeed> {
public:
    static std::shared_ptr<ShowPostsFeed> create(const std::shared_ptr<ShowPostsTableView>& board,
                                                 std::shared_ptr<ScreenRequests> requests);
    explicit ShowPostsFeed(std::weak_ptr<ShowPostsFeedDelegate> delegate);

    // Starts the list chosen last again from page 1 and asks for it.
    void loadFromFirstPage();
    // Asks for the next page of the list shown.
    void requestPage();
    // Asks for the next page after `seconds` (a pull's switch settles first).
    void requestPageAfter(double seconds);
    // The screen is back: the page request its leave cut off goes again.
    void resume();

    // A pull switched the list: the board shows the other one from now on,
    // and the settings remember it. True when the own list shows now.
    bool switchList();
    // Only a board that holds neither list and has no page request under way
    // loads again when its page is chosen.
    bool needsLoadWhenChosen() const
    {
        return !board().showPosts() && !board().myShowPosts() && !board().isRequesting();
    }
    // The post the composer handed back goes on top of the own list: the
    // row changes to make.
    ShowPostsBoard::RowChanges insertNewPost(const kit::Value& post);

    const ShowPostsBoard& board() const { return pages_->list(); }

    // ReloadViewDelegate: the composer's new post.
    void reloadView(const kit::Value& item) override;

private:
    using Pages = PagedFeed<ShowPostsBoard, ShowPostsBoard::Page>;

    Pages::Owner pagesOwner();
    ShowPostsBoard& model() { return pages_->list(); }
    void endRequest(Pages::Ending ending);
    void tellRequesting() const;

    std::weak_ptr<ShowPostsFeedDelegate> delegate_;
    std::shared_ptr<Pages> pages_;
};
