#pragma once

// What a modal panel (TMAlertView) tells the screen that showed it. Both
// calls are optional: a tip panel's delegate answers the first, a QR panel's
// the second. Each comes before the panel leaves the screen.
class TMAlertViewDelegate {
public:
    virtual ~TMAlertViewDelegate() = default;

    // The tip panel's button was tapped.
    virtual void onClickedTMAlerViewButton() {}
    // The QR panel's save button (tag 1) was tapped.
    virtual void onClickedSaveCodeImage() {}
};
