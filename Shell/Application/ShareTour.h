#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;

// The share-to-earn stops of the headless tour: the list with the demo's
// entries (their pictures loaded from the service) on the activity centre's
// share page, under its page tabs and above the tab bar, and the share sheet
// that the first entry's share button opens over it. The tour then closes
// the sheet and chooses the activity centre's first page, as it found it.
class ShareTour {
public:
    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);
};
