#pragma once

#include "UI/RowChanges.h"

// What the share-to-earn feed tells the list that draws it: a page request
// went out, the rows to change after a page came, and the end of the
// request under way (its page taken, refused, failed or given up after its
// time-outs). Main thread.
class ShareFeedDelegate {
public:
    virtual ~ShareFeedDelegate() = default;

    virtual void shareFeedStartedRequest() = 0;
    virtual void shareFeedChangedRows(const kit::RowChanges& changes) = 0;
    virtual void shareFeedEndedRequest() = 0;
};
