#pragma once

#include "UI/NavigationController.h"
#include "UI/ViewController.h"

#include <memory>

// Where a screen opens the screens it leads to: the outermost navigation
// controller above it. For a tab's screen that is the navigation holding the
// root tab bar, so the screen it opens covers the tab bar, as every screen a
// tab opens does. It is found from the screen's own parents, never from the
// key window: a screen shown in a navigation of its own (presented over
// another, or in a test) opens its screens there. Main thread only.
class CoveringNavigation {
public:
    // The outermost navigation controller above `screen`; nothing while it
    // stands in none.
    static std::shared_ptr<kit::NavigationController> of(const kit::ViewController& screen);
    // What covers the whole screen from `screen`: that navigation, or
    // `screen` itself while it stands in none.
    static std::shared_ptr<kit::ViewController> coverFrom(kit::ViewController& screen);
    // Pushes `next`, animated, onto that navigation; nothing without one.
    static void push(const kit::ViewController& screen, const std::shared_ptr<kit::ViewController>& next);
    // Presents `next`, animated, over that navigation; nothing without one.
    static void present(const kit::ViewController& screen, const std::shared_ptr<kit::ViewController>& next);
};
