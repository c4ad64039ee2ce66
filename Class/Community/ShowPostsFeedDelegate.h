#pragma once

#include "Community/ShowPostsBoard.h"
#include "Foundation/Value.h"

#include <optional>

// What the show-off board's feed tells the board that draws it: whether a
// page request is under way, which list it restarted on, the rows to change
// after a page came, the end of a request that brought no page, and a post
// the composer handed back, to show on top of the own list. Main thread.
class ShowPostsFeedDelegate {
public:
    virtual ~ShowPostsFeedDelegate() = default;

    virtual void showPostsFeedRequesting(bool requesting) = 0;
    virtual void showPostsFeedShowsOwnList(bool own) = 0;
    virtual void showPostsFeedChangedRows(const ShowPostsBoard::RowChanges& changes) = 0;
    virtual void showPostsFeedEndedWithoutPage() = 0;
    // The composer handed back `post` and the own list shows. When it was
    // loaded, `changes` make room for the post, which insertNewPost() of the
    // feed then puts on top; otherwise its page 1 is on its way.
    virtual void showPostsFeedTookNewPost(const std::optional<ShowPostsBoard::RowChanges>& changes,
                                          const kit::Value& post) = 0;
};
