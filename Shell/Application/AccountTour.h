#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;

// The account tab's stops of the headless tour: the tab itself with its
// badges (the income log's and invitations' baselines are put back to 0
// first, so that the tour's income shows as new; the tab is entered from the
// prize tab, where the earlier stops left the tour), the profile screen that
// the head row opens, and the avatar's action sheet ("拍照", "从相册选择").
// It leaves the tab as it found it: the sheet cancelled and the profile
// popped.
class AccountTour {
public:
    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);

    // Whether the account tab shows the user its request loaded: the head
    // row filled in, no request under way and no loading animation.
    static bool showsLoadedAccount(const AppDelegate& delegate);
};
