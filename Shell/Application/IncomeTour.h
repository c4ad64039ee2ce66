#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;

// The account's stops of the headless tour, at its end, when the tour's user
// has earned beans and spent some on a prize: the income and expense log
// with each of its lists (all, income, spending), then the settings screen
// and its about page, each pushed on the root navigation controller as the
// account tab pushes them.
class IncomeTour {
public:
    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);
};
