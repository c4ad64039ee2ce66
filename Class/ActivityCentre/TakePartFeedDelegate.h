#pragma once

#include "UI/RowChanges.h"

// What the daily activities' feed tells the list that draws it: a page
// request went out (asked for, sent again, or asked again at the network
// alert's button), the rows to change after a page came, and the end of the
// request under way (its page taken, refused, or given up after its
// time-outs). Main thread.
class TakePartFeedDelegate {
public:
    virtual ~TakePartFeedDelegate() = default;

    virtual void takePartFeedStartedRequest() = 0;
    virtual void takePartFeedChangedRows(const kit::RowChanges& changes) = 0;
    virtual void takePartFeedEndedRequest() = 0;
};
