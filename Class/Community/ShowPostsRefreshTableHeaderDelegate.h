#pragma once

class ShowPostsHeadView;

// What the board's pull header asks of the board: to switch the list when a
// pull is released past the threshold, whether a switch is under way (while
// it is, pulls change nothing; a delegate that does not say is not busy),
// and, once the header's animations after a switch are over, to load the
// new list.
class ShowPostsRefreshTableHeaderDelegate {
public:
    virtual ~ShowPostsRefreshTableHeaderDelegate() = default;
    virtual void showPostsRefreshTableHeaderDidTriggerRefresh(ShowPostsHeadView& header) = 0;
    virtual bool showPostsRefreshTableHeaderDataSourceIsLoading(ShowPostsHeadView& /*header*/) { return false; }
    virtual void showPostsBeginToRequestData() = 0;
};
