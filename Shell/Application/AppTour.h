#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;

// The headless tour of the application: waits for the device login and the
// root tab bar, then visits each of the four tabs as a person would, by
// tapping its button on the tab bar, and takes one screenshot per tab
// (01-task-hall.png ... 04-my-account.png). It grows as screens land.
class AppTour {
public:
    // How long the login against the local service may take in real time.
    static constexpr double kLoginWaitSeconds = 20;

    static Tour make(std::shared_ptr<AppDelegate> delegate);
};
