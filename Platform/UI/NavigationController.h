#pragma once

#include "UI/ScreenEdgePanGestureRecognizer.h"
#include "UI/ViewController.h"

#include <memory>
#include <vector>

// A navigation controller keeps a stack of screens and shows the top one.
// Pushing slides the new screen in from the right, popping slides the top
// one out to the right, over kTransitionSeconds of the run loop's clock when
// animated, or at once. The stack (viewControllers()) changes at the call;
// the calls around a transition come in this order: the delegate's
// willShow, the leaving screen's viewWillDisappear, the coming screen's
// viewWillAppear, then, when the transition is over, the leaving screen's
// viewDidDisappear, the coming screen's viewDidAppear and the delegate's
// didShow. A push or pop while a transition runs first finishes that one at
// once. Screens are shown, and appearance calls made, only while the
// navigation controller's view is in a window; before that a push or pop
// only changes the stack.
//
// The navigation controller's own appearance calls go to its top screen.
//
// Swipe back: interactivePopGestureRecognizer() is a screen-edge pan from
// the left edge on the navigation controller's view. Dragging moves the top
// screen with the finger; lifting past half the width, or while moving right
// faster than kSwipeBackSpeedPointsPerSecond, pops the top screen (animated
// the rest of the way), otherwise the screen slides back and stays; the
// screens get the appearance calls of a pop, or of a pop and its undoing.
// Its delegate, until replaced, lets it begin only when there is a screen to
// go back to and no transition is running; it may also be disabled.
//
// The navigation bar is a plain bar (NavigationBar) above the screens; it is
// shown unless hidden, and then the screens fill the whole view.
namespace kit {

class NavigationBar;
class NavigationController;

class NavigationControllerDelegate {
public:
    virtual ~NavigationControllerDelegate() = default;
    virtual void navigationControllerWillShowViewControllerAnimated(NavigationController& /*navigation*/,
                                                            ViewController& /*controller*/, bool /*animated*/)
    {
    }
    virtual void navigationControllerDidShowViewControllerAnimated(NavigationController& /*navigation*/,
                                                           ViewController& /*controller*/, bool /*animated*/)
    {
    }
};

class NavigationController : public ViewController {
public:
    static constexpr double kTransitionSeconds = 0.35;
    static constexpr double kSwipeBackSpeedPointsPerSecond = 300;
    // How far the screen below moves with the one on top, as a part of the width.
    static constexpr double kParallaxFraction = 0.3;

    static std::shared_ptr<NavigationController> create(const std::shared_ptr<ViewController>& root);

    NavigationController();
    ~NavigationController() override;

    // Bottom to top.
    std::vector<std::shared_ptr<ViewController>> viewControllers() const { return childViewControllers(); }
    std::shared_ptr<ViewController> topViewController() const;
    // The top screen, or what it (or the navigation controller) presents.
    std::shared_ptr<ViewController> visibleViewController() const;

    // Pushing a screen that is already on a stack does nothing.
    virtual void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // Each returns what it took off the stack; the root is never popped.
    virtual std::shared_ptr<ViewController> popViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewControllerAnimated(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const std::shared_ptr<ViewController>& controller,
                                                                     bool animated);
    // True while a push, a pop or a swipe back is under way.
    bool isTransitioning() const { return transition_ != nullptr || swipeFrom_ != nullptr; }

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<NavigationControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    std::shared_ptr<NavigationBar> navigationBar();

    const std::shared_ptr<ScreenEdgePanGestureRecognizer>& interactivePopGestureRecognizer() const
    {
        return popGesture_;
    }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    struct Transition;

    bool isShowing() const;
    Rect contentFrame() const;
    void layoutBar();
    double width() const;
    double swipeProgress() const;
    // Puts a screen's view in the container, above `above` when that is
    // there, else below the bar.
    void placeScreen(const std::shared_ptr<View>& screen, const std::shared_ptr<View>& above);
    // Runs `moves` (animated over `seconds` when animated), then `finish`.
    void runTransition(bool animated, double seconds, const std::function<void()>& moves,
                       std::function<void()> finish);
    void finishTransitionNow();
    std::vector<std::shared_ptr<ViewController>> popDownTo(std::size_t keep, bool animated);
    void swipeBack(GestureRecognizer& recognizer);
    void beginSwipe();
    void followSwipe(double progress);
    void endSwipe(bool pop, double progress);

    std::weak_ptr<NavigationControllerDelegate> delegate_;
    std::shared_ptr<NavigationBar> bar_;
    bool barHidden_ = false;
    std::shared_ptr<ScreenEdgePanGestureRecognizer> popGesture_;
    std::shared_ptr<GestureRecognizerDelegate> defaultPopDelegate_;
    std::unique_ptr<Transition> transition_;
    // The two screens of a swipe back in progress.
    std::shared_ptr<ViewController> swipeFrom_;
    std::shared_ptr<ViewController> swipeTo_;
};

}
