#pragma once

#include "UI/RowChanges.h"

// What the daily activities' feed tells the list that draws it: the rows to
// change after a page came, and the end of the request under way (its page
// taken, refused, or given up after its time-outs). Main thread.
class TakePartFeedDelegate {
public:
    virtual ~TakePartFeedDelegate() = default;

    virtual void takePartFeedChangedRows(const kit::RowChanges& changes) = 0;
    virtual void takePartFeedEndedRequest() = 0;
};
