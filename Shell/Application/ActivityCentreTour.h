#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;

// The activity centre's stops of the headless tour: the second tab entered
// from another tab, on each of its three pages (the daily activities under
// the launcher, the show-off board and share-to-earn, each disclaimer closed
// as a person would), then an activity's detail. The detail is the first
// daily activity's when the list shows one; a service that lists none gets
// the detail of activity 1 as a push would open it, so the stop shows
// whatever that service answers.
class ActivityCentreTour {
public:
    static constexpr int kPushedActivityId = 1;

    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);

    // Whether the activity centre shows its daily page, the list's request
    // answered and the page scrolled fully into view.
    static bool showsDailyPage(const AppDelegate& delegate);
};
