#pragma once

#include "Foundation/Value.h"
#include "UI/IndexPath.h"

// What the install flow of the task hall asks of its screen. Main thread.
class AppTaskInstallFlowDelegate {
public:
    virtual ~AppTaskInstallFlowDelegate() = default;

    // The application became active and no sign-in is due: the rows are
    // drawn again, so that the install row shows the task's current state.
    virtual void installFlowNeedsTableReload() {}
    // The service accepted a sign-in: the hall reloads from page 1.
    virtual void installFlowSignedIn() {}
    // The screenshot step `before`, handed over from the row at `indexPath`,
    // was uploaded and is now `reviewed`.
    virtual void installFlowStepReviewed(const kit::IndexPath& /*indexPath*/, const kit::Value& /*before*/,
                                         const kit::Value& /*reviewed*/)
    {
    }
};
