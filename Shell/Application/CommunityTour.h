#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;

// The community's stops of the headless tour, after the four tabs: the
// message centre with its messages as bubbles, the composer of a question
// with a photo from the camera (a drawn picture plays the camera), the
// message centre again with the question sent on top, the composer of an
// activity comment and of a show-off post, each with a photo, and the
// common questions.
class CommunityTour {
public:
    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);
};
