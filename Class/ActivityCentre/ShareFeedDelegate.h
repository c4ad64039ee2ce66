#pragma once

#include "UI/RowChanges.h"

#include <memory>

namespace kit {
class ViewController;
}

// What the share-to-earn feed tells the list that draws it: a page request
// went out, the rows to change after a page came, the end of the request
// under way (its page taken, refused, failed or given up after its
// time-outs), and which screen the share sheet shows over. Main thread.
class ShareFeedDelegate {
public:
    virtual ~ShareFeedDelegate() = default;

    virtual void shareFeedStartedRequest() = 0;
    virtual void shareFeedChangedRows(const kit::RowChanges& changes) = 0;
    virtual void shareFeedEndedRequest() = 0;
    // The screen that holds the list; nothing while it is on no screen.
    virtual std::shared_ptr<kit::ViewController> shareFeedContainer() const = 0;
};
