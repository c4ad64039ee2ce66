#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;

// The invitation screen's stops of the headless tour, pushed on the root
// navigation as the activity centre's launcher pushes it: the methods tab
// with the service's invitation texts, the guide tab with the service's
// guide page in the web view, and the QR panel with the user's link. The
// tour then closes the panel and leaves the screen.
class InvitationTour {
public:
    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);
};
