#pragma once

#include "Community/ShowPosts.h"
#include "Community/UserShowPosts.h"
#include "Foundation/Value.h"
#include "LB_Utilities/PagedList.h"
#include "UI/RowChanges.h"
#include "Wire/ActivityUI.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

// What the show-off board shows, without the table: the list shown (the
// square, `currentId` 0, or the user's own posts, `currentId` the user's
// id), the pages loaded and the page to ask for next, the join button's
// counters, and the rows. Row 0 is the spacer under the pull header; rows 1
// to n are the posts of the shown list.
//
// Pages and their replies. The posts of the list shown come through a
// PagedList keyed by the post's id, and every page request is a Ticket: the
// list it asks for, its page and the paged list's own ticket. A restart of
// the list (a reload, a switch, a new post when the own list is not loaded)
// restarts the paged list, so a reply of an earlier one (a second page-1
// request, a late reply after a pull switched the list) is dropped and never
// overwrites or duplicates the list now shown. Page 1 replaces the list, a
// later page appends, and only the page expected next is applied, so a
// reply that arrives twice adds nothing the second time; a post already
// shown is never shown twice. Time-outs follow the paged list's one rule.
// The request flag clears when the request under way ends, however it ends,
// so a refused or failed page never leaves the board stuck.
//
// The loaded lists are built from a reply off the main thread (readPage);
// every change of what the board holds is made on the main thread. Each
// change returns the row updates the table must make; nothing here touches
// a table.
class ShowPostsBoard {
public:
    static constexpr int kSquare = 0;
    static constexpr double kSpacerRowHeight = 72;
    static constexpr double kSpacerRowHeightAfterBothPulls = 55;

    using Posts = PagedList<std::shared_ptr<UserShowPosts>>;
    using AfterTimeout = Posts::AfterTimeout;
    struct Ticket {
        int listUserId = 0;
        int pageNum = 1;
        Posts::Ticket paging;
    };

    // A page read off the main thread: its counters and its posts, built.
    struct Page {
        ActivityUI::ShowOrderPage reply;
        std::shared_ptr<ShowPosts> posts;
    };
    static std::optional<Page> readPage(const ServiceReply& reply);

    enum class Tip { Keep, Show, Hide };
    struct RowChanges : kit::RowChanges {
        Tip tip = Tip::Keep;
    };

    // What the end of a deceleration asks for.
    enum class Paging { Nothing, HideFooter, AskNextPage };

    ShowPostsBoard();

    int currentId() const { return currentId_; }
    int pageNum() const { return posts_.nextPage(); }
    int maxPage() const { return posts_.maxPage(); }
    int showGoldOne() const { return showGoldOne_; }
    int showGoldTwo() const { return showGoldTwo_; }
    bool isRequesting() const { return posts_.isRequesting(); }
    bool isShowingOwnList() const { return currentId_ != kSquare; }
    // Whether the rows are those of the list asked for (currentId), not
    // still those shown before a switch, while its page 1 is on its way.
    bool showsListAskedFor() const { return shownId_ == currentId_; }

    // The loaded lists (nothing until loaded) and the list shown.
    const std::shared_ptr<ShowPosts>& showPosts() const { return showPosts_; }
    const std::shared_ptr<ShowPosts>& myShowPosts() const { return myShowPosts_; }
    std::shared_ptr<ShowPosts> shownList() const;

    // Starts list `listUserId` again from page 1 (a reload): the counters
    // go, the own list loaded is dropped.
    void restart(int listUserId);
    // The request of the next page of the shown list; the board is
    // requesting from now on.
    Ticket requestPage();
    // A reply of `ticket`: the row changes to make, or nothing when it was
    // not the page expected next of the list shown.
    std::optional<RowChanges> applyPage(const Ticket& ticket, const Page& page);
    // The request of `ticket` ended without a page (refused, failed). True
    // when it was the request under way: the board stops requesting.
    bool failed(const Ticket& ticket) { return posts_.failed(ticket.paging); }
    // The request of `ticket` timed out: send again(ticket), give up (the
    // board stops requesting) or nothing, by the paged list's rule.
    AfterTimeout timedOut(const Ticket& ticket) { return posts_.timedOut(ticket.paging); }
    Ticket again(const Ticket& ticket);

    // A pull switches between the square and the own list of `ownUserId`:
    // the loaded list of the kind left is dropped, the rows (rowCount,
    // postAt) stay those shown until the new list's page 1 arrives. Answers
    // the new currentId.
    int switchList(int ownUserId);

    // A post the user has just written (the composer's dictionary). When
    // the own list is loaded, the post goes on top of it, its chances drop
    // by one and paging goes on where it was; answers the changes (a reload
    // first, then insertNewPost). Otherwise the own list must load from
    // page 1 and nothing is answered.
    std::optional<RowChanges> takeNewPost(int ownUserId);
    RowChanges insertNewPost(const kit::Value& post);

    // The join button: whether the user has chances, and how many.
    bool canWrite() const;
    int chances() const;

    // Rows.
    int rowCount() const;
    // The post of row `row`; nothing for the spacer or past the end.
    std::shared_ptr<UserShowPosts> postAt(int row) const;
    static double spacerRowHeight(bool leftBothLists);

    Paging pagingAtEndOfScroll(double offsetY, double visibleBottom, double contentHeight, bool footerHidden) const;

private:
    void replaceShown();

    // The loaded list of the kind shown.
    std::shared_ptr<ShowPosts>& loadedList();
    // Both copies of the list shown hold the posts the paged list holds.
    void showPagedPosts();
    // Both copies of the list shown take the last `count` posts the paged
    // list took (a later page), without copying the posts held before.
    void showAppendedPosts(std::size_t count);

    int currentId_ = kSquare;
    // The list whose rows show: the one asked for (currentId_) once its
    // page 1 has come, until then the list shown before a switch or reload.
    int shownId_ = kSquare;
    int showGoldOne_ = 0;
    int showGoldTwo_ = 0;
    Posts posts_;
    std::shared_ptr<ShowPosts> showPosts_;
    std::shared_ptr<ShowPosts> myShowPosts_;
    std::shared_ptr<ShowPosts> temporaryShowPosts_;
    std::shared_ptr<ShowPosts> temporaryMyShowPosts_;
};
