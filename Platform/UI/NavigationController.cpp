/*
 * Keeps a stack of child view controllers and shows the top one's view in a clipping container
 * under a navigation bar. Pushes and pops change the stack at once. Then, when the container is in
 * a window, they slide the screens and make the appearance calls and delegate messages around the
 * move. runTransition() runs the slide and holds its completion in transition_ until a timer or
 * finishTransitionNow() runs it. A left-edge pan drives the same move by hand, through
 * beginSwipe(), followSwipe() and endSwipe(), which track the two screens in swipeFrom_ and
 * swipeTo_.
 */
#include "UI/NavigationController.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "UI/Animation.h"
#include "UI/NavigationBar.h"
#include "UI/Screen.h"
#include "UI/View.h"

#include <algorithm>

namespace kit {

namespace {

// Moves a frame sideways by dx and keeps its size; a negative dx moves it left.
Rect shifted(const Rect& frame, double dx)
{
    return {frame.origin.x + dx, frame.origin.y, frame.width(), frame.height()};
}

// The swipe back's delegate until the application sets its own: the swipe
// may begin when there is a screen to go back to and nothing else moves.
class DefaultPopDelegate : public GestureRecognizerDelegate {
public:
    explicit DefaultPopDelegate(std::weak_ptr<NavigationController> navigation) : navigation_(std::move(navigation))
    {
    }

    bool gestureRecognizerShouldBegin(GestureRecognizer&) override
    {
        const auto navigation = navigation_.lock();
        return navigation && navigation->viewControllers().size() > 1 && !navigation->isTransitioning();
    }

private:
    std::weak_ptr<NavigationController> navigation_;
};

}

// A running slide: the timer that ends it after its duration, and the completion that then runs
// once.
struct NavigationController::Transition {
    std::shared_ptr<Timer> timer;
    std::function<void()> finish;
};

std::shared_ptr<NavigationController> NavigationController::create(const std::shared_ptr<ViewController>& root)
{
    auto navigation = std::make_shared<NavigationController>();
    // The view is not loaded yet, so the root only joins the stack; loadView() places it.
    navigation->pushViewController(root, false);
    return navigation;
}

NavigationController::NavigationController() : popGesture_(ScreenEdgePanGestureRecognizer::create(RectEdge::Left)) {}

NavigationController::~NavigationController()
{
    // Stops a pending slide so its timer does not fire; the timer's callback holds the controller
    // only weakly.
    if (transition_) {
        transition_->timer->invalidate();
    }
}

std::shared_ptr<ViewController> NavigationController::topViewController() const
{
    const auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back();
}

std::shared_ptr<ViewController> NavigationController::visibleViewController() const
{
    // A controller presented over this one is what shows, ahead of the top of the stack.
    if (auto presented = presentedViewController()) {
        return presented;
    }
    return topViewController();
}

void NavigationController::loadView()
{
    // The container fills the screen and clips, so screens slid off to either side do not draw
    // outside it. The bar is added before any screen, which lets placeScreen() put screens below
    // it.
    auto container = View::create(Screen::main().bounds());
    container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    container->setClipsToBounds(true);
    setView(container);
    const auto bar = navigationBar();
    bar->setFrame({0, 0, container->bounds().width(), NavigationBar::kHeightPoints});
    bar->setAutoresizingMask(Autoresizing::FlexibleWidth);
    bar->setHidden(barHidden_);
    container->addSubview(bar);
    if (const auto top = topViewController()) {
        top->view()->setFrame(contentFrame());
        placeScreen(top->view(), nullptr);
    }

    // The action captures the controller weakly: the controller owns the gesture, so a strong
    // capture would form a cycle that is never freed.
    const auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    GestureRecognizer::addToView(popGesture_, container);
    std::weak_ptr<NavigationController> weak = self;
    popGesture_->addAction([weak](GestureRecognizer& recognizer) {
        if (const auto navigation = weak.lock()) {
            navigation->swipeBack(recognizer);
        }
    });
    // The default delegate is held by the controller and installed only when the application has
    // not set a delegate of its own.
    defaultPopDelegate_ = std::make_shared<DefaultPopDelegate>(weak);
    if (!popGesture_->delegate()) {
        popGesture_->setDelegate(defaultPopDelegate_);
    }
}

std::shared_ptr<NavigationBar> NavigationController::navigationBar()
{
    // Created on first use, so loadView() and setNavigationBarHidden() work on the same bar.
    if (!bar_) {
        bar_ = NavigationBar::create();
    }
    return bar_;
}

void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    // The change is immediate whatever the second argument. Before the view loads, only barHidden_
    // is stored and loadView() applies it; after that the top screen is refitted to the new
    // content frame.
    barHidden_ = hidden;
    if (!isViewLoaded()) {
        return;
    }
    bar_->setHidden(hidden);
    if (const auto top = topViewController()) {
        top->view()->setFrame(contentFrame());
    }
}

bool NavigationController::isShowing() const
{
    // Slides and appearance calls happen only while this holds; otherwise screens are swapped at
    // once.
    return isViewLoaded() && viewIfLoaded()->window() != nullptr;
}

double NavigationController::width() const
{
    return isViewLoaded() ? viewIfLoaded()->bounds().width() : 0;
}

Rect NavigationController::contentFrame() const
{
    // The container's bounds, or the screen's before loading, less the bar when it shows: 320 by
    // 568 bounds give y 44 and height 524.
    Rect frame = isViewLoaded() ? viewIfLoaded()->bounds() : Screen::main().bounds();
    if (!barHidden_) {
        frame.origin.y += NavigationBar::kHeightPoints;
        frame.size.height -= NavigationBar::kHeightPoints;
    }
    return frame;
}

void NavigationController::placeScreen(const std::shared_ptr<View>& screen, const std::shared_ptr<View>& above)
{
    // A screen goes just above `above` when that view is in the container, and otherwise just
    // below the bar, so the bar stays over every screen.
    const auto container = view();
    if (above && above->superview() == container) {
        container->insertSubviewAbove(screen, above);
    } else {
        container->insertSubviewBelow(screen, bar_);
    }
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated)
{
    // A pending transition is finished first, so the stack and views are settled. A null
    // controller, or one already in a parent or presented, is ignored.
    finishTransitionNow();
    if (!controller || controller->parentViewController() || controller->presentingViewController()) {
        return;
    }
    const auto self = shared_from_this();
    const auto from = topViewController();
    addChildViewController(controller);
    // Not loaded: the controller only joins the stack, and loadView() later places the top screen.
    if (!isViewLoaded()) {
        controller->didMoveToParentViewController(self);
        return;
    }
    const auto toView = controller->view();
    const auto fromView = from ? from->view() : nullptr;
    const Rect content = contentFrame();
    // Loaded but in no window: the screens are swapped without appearance calls or delegate
    // messages.
    if (!isShowing()) {
        if (fromView) {
            fromView->removeFromSuperview();
        }
        toView->setFrame(content);
        placeScreen(toView, nullptr);
        controller->didMoveToParentViewController(self);
        return;
    }
    if (const auto watcher = delegate()) {
        watcher->navigationControllerWillShowViewControllerAnimated(*this, *controller, animated);
    }
    if (from) {
        from->viewWillDisappear(animated);
    }
    controller->viewWillAppear(animated);
    const double span = width();
    // The start position, one width to the right when animated, is set outright rather than as
    // part of any animation in progress. The new screen then goes above the old one.
    Animation::performWithoutAnimation([&] { toView->setFrame(animated ? shifted(content, span) : content); });
    placeScreen(toView, fromView);
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(self);
    // The finish is stored in transition_, which the controller owns, so it captures the
    // controller weakly. It resets the old view's frame so that screen comes back in place, and
    // skips the parent move and the delegate message once the controller is gone.
    runTransition(
        animated, kTransitionSeconds,
        [&] {
            toView->setFrame(content);
            if (fromView) {
                fromView->setFrame(shifted(content, -span * kParallaxFraction));
            }
        },
        [weak, from, controller, fromView, content, animated] {
            const auto navigation = weak.lock();
            if (fromView) {
                fromView->removeFromSuperview();
                fromView->setFrame(content);
            }
            if (from) {
                from->viewDidDisappear(animated);
            }
            controller->viewDidAppear(animated);
            if (!navigation) {
                return;
            }
            controller->didMoveToParentViewController(navigation);
            if (const auto watcher = navigation->delegate()) {
                watcher->navigationControllerDidShowViewControllerAnimated(*navigation, *controller, animated);
            }
        });
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated)
{
    // Keeps all but the last: a stack of 3 gives keep 2 and pops one. With one screen, keep is 0
    // and nothing is popped. With no screens the subtraction wraps to the largest size_t, which is
    // not below the stack size, so again nothing is popped.
    const auto popped = popDownTo(childViewControllers().size() - 1, animated);
    return popped.empty() ? nullptr : popped.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated)
{
    return popDownTo(1, animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& controller, bool animated)
{
    const auto& stack = childViewControllers();
    const auto at = std::find(stack.begin(), stack.end(), controller);
    if (at == stack.end()) {
        return {};
    }
    // A controller at index 1 of a stack of 4 gives keep 2, popping indices 2 and 3. A controller
    // not in the stack pops nothing.
    return popDownTo(std::size_t(at - stack.begin()) + 1, animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popDownTo(std::size_t keep, bool animated)
{
    finishTransitionNow();
    // Keeps the first `keep` controllers. The stack is taken by value because removing children
    // changes it while it is walked.
    const auto stack = childViewControllers();
    if (keep == 0 || stack.size() <= keep) {
        return {};
    }
    const std::vector<std::shared_ptr<ViewController>> popped(stack.begin() + std::ptrdiff_t(keep), stack.end());
    const auto from = stack.back();
    const auto to = stack[keep - 1];
    for (const auto& controller : popped) {
        controller->willMoveToParentViewController(nullptr);
        controller->removeFromParentViewController();
    }
    if (!isViewLoaded()) {
        return popped;
    }
    // Only the old top's view is in the container, since a push removes the view it covers, so
    // only this view and the new top's view move.
    const auto fromView = from->view();
    const auto toView = to->view();
    const Rect content = contentFrame();
    if (!isShowing()) {
        fromView->removeFromSuperview();
        toView->setFrame(content);
        placeScreen(toView, nullptr);
        return popped;
    }
    if (const auto watcher = delegate()) {
        watcher->navigationControllerWillShowViewControllerAnimated(*this, *to, animated);
    }
    from->viewWillDisappear(animated);
    to->viewWillAppear(animated);
    const double span = width();
    // The revealed screen starts shifted left by the parallax share of the width and sits under
    // the leaving one, which slides off to the right.
    Animation::performWithoutAnimation(
        [&] { toView->setFrame(animated ? shifted(content, -span * kParallaxFraction) : content); });
    view()->insertSubviewBelow(toView, fromView);
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(shared_from_this());
    runTransition(
        animated, kTransitionSeconds,
        [&] {
            fromView->setFrame(shifted(content, span));
            toView->setFrame(content);
        },
        [weak, from, to, fromView, content, animated] {
            fromView->removeFromSuperview();
            fromView->setFrame(content);
            from->viewDidDisappear(animated);
            to->viewDidAppear(animated);
            const auto navigation = weak.lock();
            const auto watcher = navigation ? navigation->delegate() : nullptr;
            if (watcher) {
                watcher->navigationControllerDidShowViewControllerAnimated(*navigation, *to, animated);
            }
        });
    return popped;
}

void NavigationController::runTransition(bool animated, double seconds, const std::function<void()>& moves,
                                         std::function<void()> finish)
{
    // Without animation, both steps run now. With animation, the moves animate over `seconds` and
    // a timer in the common modes runs the finish after the same time. The finish replaces
    // transition_, so callers first make sure none is pending.
    if (!animated) {
        moves();
        finish();
        return;
    }
    View::animate(seconds, moves);
    transition_ = std::make_unique<Transition>();
    transition_->finish = std::move(finish);
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(shared_from_this());
    transition_->timer = Timer::create(seconds, false, [weak](Timer&) {
        if (const auto navigation = weak.lock()) {
            navigation->finishTransitionNow();
        }
    });
    RunLoop::main().addTimer(transition_->timer, Mode::Common);
}

void NavigationController::finishTransitionNow()
{
    if (swipeFrom_ && !transition_) {
        // A finger is still dragging the top screen: call the swipe off.
        popGesture_->setEnabled(false);
        popGesture_->setEnabled(true);
    }
    // When a called-off swipe starts a slide right away, this check finishes that slide too.
    if (!transition_) {
        return;
    }
    const auto self = shared_from_this();
    // transition_ is emptied before the finish runs, so a push or pop that the finish sets off
    // finds no transition; `self` keeps the controller alive until the finish returns.
    const auto transition = std::move(transition_);
    transition->timer->invalidate();
    transition->finish();
}

double NavigationController::swipeProgress() const
{
    // The finger's sideways travel as a share of the width: 160 of 320 points gives 0.5. A
    // leftward drag gives 0, and a drag past the full width gives 1.
    const double span = width();
    if (span <= 0) {
        return 0;
    }
    const double moved = popGesture_->translationInView(viewIfLoaded().get()).x;
    return std::clamp(moved / span, 0.0, 1.0);
}

void NavigationController::swipeBack(GestureRecognizer& recognizer)
{
    // Changed, Ended and Cancelled act only after beginSwipe() has taken the swipe, so a swipe it
    // refused does nothing.
    switch (recognizer.state()) {
    case GestureRecognizerState::Began:
        beginSwipe();
        break;
    case GestureRecognizerState::Changed:
        if (swipeFrom_) {
            followSwipe(swipeProgress());
        }
        break;
    case GestureRecognizerState::Ended:
        if (swipeFrom_) {
            const double progress = swipeProgress();
            const double speed = popGesture_->velocityInView(view().get()).x;
            // Pops when past half-way, or when flicked right faster than
            // kSwipeBackSpeedPointsPerSecond even from a progress of 0.3.
            endSwipe(progress > 0.5 || speed > kSwipeBackSpeedPointsPerSecond, progress);
        }
        break;
    case GestureRecognizerState::Cancelled:
        if (swipeFrom_) {
            endSwipe(false, swipeProgress());
        }
        break;
    default:
        break;
    }
}

void NavigationController::beginSwipe()
{
    // Refuses with fewer than two screens, during a slide, during another swipe, or when not
    // showing. The screen below is announced as appearing and laid under the top one before the
    // first follow.
    const auto stack = childViewControllers();
    if (stack.size() < 2 || transition_ || swipeFrom_ || !isShowing()) {
        return;
    }
    swipeFrom_ = stack.back();
    swipeTo_ = stack[stack.size() - 2];
    if (const auto watcher = delegate()) {
        watcher->navigationControllerWillShowViewControllerAnimated(*this, *swipeTo_, true);
    }
    swipeFrom_->viewWillDisappear(true);
    swipeTo_->viewWillAppear(true);
    view()->insertSubviewBelow(swipeTo_->view(), swipeFrom_->view());
    followSwipe(swipeProgress());
}

void NavigationController::followSwipe(double progress)
{
    // At progress 0 the top stays in place and the screen below is shifted left by the parallax
    // share. At 0.25 of 320 points, the top is at x 80 and the one below at 0.75 of that shift.
    const Rect content = contentFrame();
    const double span = width();
    Animation::performWithoutAnimation([&] {
        swipeFrom_->view()->setFrame(shifted(content, span * progress));
        swipeTo_->view()->setFrame(shifted(content, -span * kParallaxFraction * (1 - progress)));
    });
}

void NavigationController::endSwipe(bool pop, double progress)
{
    // The swipe state is cleared first, since the slide below may outlast it. A pop removes the
    // top from the stack and slides the rest of the way in kTransitionSeconds times what is left:
    // from 0.6, that is 0.4 of the full time.
    const auto from = std::move(swipeFrom_);
    const auto to = std::move(swipeTo_);
    const auto fromView = from->view();
    const auto toView = to->view();
    const Rect content = contentFrame();
    const double span = width();
    std::weak_ptr<NavigationController> weak = std::static_pointer_cast<NavigationController>(shared_from_this());
    if (pop) {
        from->willMoveToParentViewController(nullptr);
        from->removeFromParentViewController();
        runTransition(
            true, kTransitionSeconds * (1 - progress),
            [&] {
                fromView->setFrame(shifted(content, span));
                toView->setFrame(content);
            },
            [weak, from, to, fromView, content] {
                fromView->removeFromSuperview();
                fromView->setFrame(content);
                from->viewDidDisappear(true);
                to->viewDidAppear(true);
                const auto navigation = weak.lock();
                const auto watcher = navigation ? navigation->delegate() : nullptr;
                if (watcher) {
                    watcher->navigationControllerDidShowViewControllerAnimated(*navigation, *to, true);
                }
            });
        return;
    }
    // Called back, the appearance calls begun in beginSwipe() are reversed, so each screen gets a
    // matching will and did. The slide back takes kTransitionSeconds times the progress.
    to->viewWillDisappear(true);
    from->viewWillAppear(true);
    runTransition(
        true, kTransitionSeconds * progress,
        [&] {
            fromView->setFrame(content);
            toView->setFrame(shifted(content, -span * kParallaxFraction));
        },
        [from, to, toView, content] {
            toView->removeFromSuperview();
            toView->setFrame(content);
            to->viewDidDisappear(true);
            from->viewDidAppear(true);
        });
}

void NavigationController::viewWillAppear(bool animated)
{
    // Appearance calls on the controller pass to the top screen only.
    if (const auto top = topViewController()) {
        top->viewWillAppear(animated);
    }
}

void NavigationController::viewDidAppear(bool animated)
{
    if (const auto top = topViewController()) {
        top->viewDidAppear(animated);
    }
}

void NavigationController::viewWillDisappear(bool animated)
{
    if (const auto top = topViewController()) {
        top->viewWillDisappear(animated);
    }
}

void NavigationController::viewDidDisappear(bool animated)
{
    if (const auto top = topViewController()) {
        top->viewDidDisappear(animated);
    }
}

}
