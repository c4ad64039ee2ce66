#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;

// The share-to-earn stops of the headless tour: the list with the demo's
// entries (their pictures loaded from the service) on a screen of its own
// pushed on the root navigation controller, and the share sheet that the
// first entry's share button opens over it. The tour then closes the sheet
// and pops the screen, leaving the tabs as it found them.
class ShareTour {
public:
    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);
};
