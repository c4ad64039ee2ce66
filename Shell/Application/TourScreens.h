#pragma once

#include "Application/AppDelegate.h"
#include "UI/NavigationController.h"

#include <memory>

// What the tour's stops ask of the application's screens: the screen on top
// of the root navigation, and whether the application is at rest (nothing
// presented, nothing loading, nothing moving: no animation and no scroll
// view easing or gliding), so that the next tap lands where it is aimed and
// a screenshot shows where things come to rest.
class TourScreens {
public:
    template <class Screen>
    static std::shared_ptr<Screen> shown(const AppDelegate& delegate)
    {
        const auto navigation = delegate.rootNavigation();
        return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
    }

    static bool atRest(const AppDelegate& delegate);
    // No animation runs and no scroll view eases or glides by itself.
    static bool nothingMoves();
    // Back to the tab bar at once, or a screen pushed over what shows.
    static void backToTabs(const AppDelegate& delegate);
    static void push(const AppDelegate& delegate, const std::shared_ptr<kit::ViewController>& screen);
    // Closes the disclaimer panel (a tab's or a page's first showing) once it
    // stands still; nothing when none shows.
    static void closeDisclaimer();
};
