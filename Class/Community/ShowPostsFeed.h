#pragma once

#include "Community/ReloadViewDelegate.h"
#include "Community/ShowPostsBoard.h"
#include "Community/ShowPostsFeedDelegate.h"
#include "LB_Utilities/ScreenRequests.h"
#include "ScreenWire/PagedFeed.h"

#include <memory>
#include <optional>

// Loads the show-off board's pages from ActivityUI/GetShowOrderList and
// decides what the board that draws them does: which list and page to ask
// for, what a reply, a refusal or a time-out changes (by the paged list's
// rule through PagedFeed: two resends, then it gives up silently; a
// transport error changes nothing, the time-out that follows it decides; a
// board that gave up waits for the network alert another list shows, whose
// "点击刷新" asks again), which list a pull switches
// to, what a post the composer hands back changes, and which screen a tap
// opens (a post's detail, the composer). What the board shows is
// ShowPostsBoard's; the last list chosen is kept in the settings
// ("PostType") and the board opens on it. Whatever way a request ends, the
// board hears that it is no longer requesting, so the root tab bar can
// always reload it.
//
// Every request goes through the screen's ScreenRequests: once the screen
// has left, a reply or time-out changes nothing and stops no loading
// animation, and a page asked for meanwhile waits; resume() sends again,
// when the screen is back, the page request the leave cut off. The board
// owns its feed and hears from it through a weak delegate; a request's
// blocks keep the feed until the reply. Main thread only.
class ShowPostsFeed : public ReloadViewDelegate, public std::enable_shared_from_this<ShowPostsFeed> {
public:
    static std::shared_ptr<ShowPostsFeed> create(std::weak_ptr<ShowPostsFeedDelegate> delegate,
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
    // A tap on row `row`: the post's detail on the root navigation
    // controller; nothing for the spacer.
    void openPost(int row);
    // The join button: the composer for a show-off post, with this feed as
    // its delegate.
    void openComposer();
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
