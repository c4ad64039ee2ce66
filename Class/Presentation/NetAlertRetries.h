#pragma once

#include "UI/AlertView.h"

#include <memory>
#include <vector>

// The delegate of the shared network alert: the one who showed it, and every
// one who gave up on the network while it was showing. A tap on "点击刷新"
// reaches each of them in turn, with the alert's tag set to the tag each gave,
// so that every list that gave up during an outage asks again at the one tap,
// not only the list that happened to show the alert. The alert stays one: those
// who come while it shows add no other. Back references only: one who has gone
// is skipped. Main thread only.
class NetAlertRetries : public kit::AlertViewDelegate {
public:
    static std::shared_ptr<NetAlertRetries> create();

    // Adds one who gave up; nothing when it waits with that tag already.
    void add(std::weak_ptr<kit::AlertViewDelegate> delegate, int tag);
    // How many are waiting for the button.
    int count() const { return static_cast<int>(waiting_.size()); }

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    struct Waiting {
        std::weak_ptr<kit::AlertViewDelegate> delegate;
        int tag = 0;
    };
    std::vector<Waiting> waiting_;
};
