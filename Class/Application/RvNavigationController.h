#pragma once

#include "UI/GestureRecognizer.h"
#include "UI/NavigationController.h"

#include <memory>

// The application's root navigation controller: the root of the key window,
// with the tab bar at the bottom of its stack, on which every screen that a
// tab opens is pushed. A push always slides in, whatever the caller asked.
// The swipe back is off while a push is under way and whenever only the tab
// bar is on the stack; once a push or a pop has finished with more than one
// screen on the stack it is on again. The controller is its own delegate and
// the swipe back's delegate, and lets the swipe run together with the other
// gestures of a screen.
//
// Main thread only.
class RvNavigationController : public kit::NavigationController,
                               public kit::NavigationControllerDelegate,
                               public kit::GestureRecognizerDelegate {
public:
    static std::shared_ptr<RvNavigationController> create(const std::shared_ptr<kit::ViewController>& root);

    void viewDidLoad() override;

    // Always animated; `animated` is ignored.
    void pushViewController(const std::shared_ptr<kit::ViewController>& controller, bool animated) override;

    // The screen pushed last, while it lives.
    std::shared_ptr<kit::ViewController> currentShowVC() const { return currentShowVC_.lock(); }

    void navigationControllerDidShowViewControllerAnimated(kit::NavigationController& navigation,
                                                           kit::ViewController& controller, bool animated) override;
    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(kit::GestureRecognizer& recognizer,
                                                                            kit::GestureRecognizer& other) override;

private:
    // On when more than one screen is on the stack, else off.
    void enableSwipeBackBeyondRoot();

    std::weak_ptr<kit::ViewController> currentShowVC_;
};
