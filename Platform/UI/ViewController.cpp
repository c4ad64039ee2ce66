/*
 * Implements view controllers: the view is made on first use, parent and child links are kept for
 * containers, and modal presentation and dismissal move views in and out of the window while
 * sending the appearance calls in order. Presenting and dismissing both start from the top of the
 * caller's parent chain, where presented_ and presenting_ link the two controllers. While a slide
 * runs, presentationMoving_ on the presenter makes further present and dismiss calls do nothing.
 * Animated paths add the view, animate its frame and finish in finishPresenting or
 * finishDismissing from the animation's completion; unanimated paths call those at once.
 */
#include "UI/ViewController.h"

#include "UI/Animation.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/TabBarController.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <algorithm>

namespace kit {

namespace {

// Same size as bounds, placed directly under it: bounds (0, 0, 320, 480) give (0, 480, 320, 480),
// the off-screen start and end of a slide.
Rect below(const Rect& bounds)
{
    return {bounds.origin.x, bounds.maxY(), bounds.width(), bounds.height()};
}

}

std::shared_ptr<ViewController> ViewController::create()
{
    return std::make_shared<ViewController>();
}

ViewController::ViewController() = default;

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view()
{
    // A view set to nullptr later through setView is loaded again on the next call, and
    // viewDidLoad runs again.
    if (!view_) {
        loadView();
        // An overriding loadView that never calls setView still leaves the caller with a
        // screen-sized plain view.
        if (!view_) {
            setView(View::create(Screen::main().bounds()));
        }
        viewDidLoad();
    }
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    // The old view's back link is cleared first, so a replaced view no longer points at this
    // controller; passing nullptr only detaches.
    if (view_) {
        view_->setController({});
    }
    view_ = std::move(view);
    if (view_) {
        view_->setController(weak_from_this());
    }
}

void ViewController::loadView()
{
    auto view = View::create(Screen::main().bounds());
    view->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setView(std::move(view));
}

void ViewController::setTitle(std::string title)
{
    title_ = std::move(title);
}

void ViewController::showAsRootOf(const std::shared_ptr<Window>& window)
{
    if (!window) {
        return;
    }
    window->setRootController(shared_from_this());
    const auto root = view();
    root->setFrame(window->bounds());
    window->addSubview(root);
    // Both appearance calls come after the view is in the window, with animated false.
    viewWillAppear(false);
    viewDidAppear(false);
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child)
{
    // Null, this controller itself and an existing child are ignored.
    if (!child || child.get() == this || child->parentViewController().get() == this) {
        return;
    }
    // A child of another parent is taken from it first, so its
    // didMoveToParentViewController(nullptr) comes before willMoveToParentViewController here.
    child->removeFromParentViewController();
    child->willMoveToParentViewController(shared_from_this());
    children_.push_back(child);
    // parent_ is set after willMoveToParentViewController, so during that call the child still
    // reports its old parent (none).
    child->parent_ = weak_from_this();
}

void ViewController::removeFromParentViewController()
{
    const auto parent = parent_.lock();
    if (!parent) {
        return;
    }
    // Holds a strong reference while the parent's vector lets go of its own, which could otherwise
    // be the last owner of this controller.
    const auto self = shared_from_this();
    std::erase(parent->children_, self);
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

std::shared_ptr<NavigationController> ViewController::navigationController() const
{
    // Starts at the parent, so the controller itself is never returned even if it is a
    // NavigationController.
    for (auto parent = parent_.lock(); parent; parent = parent->parentViewController()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(parent)) {
            return navigation;
        }
    }
    return nullptr;
}

std::shared_ptr<TabBarController> ViewController::tabBarController() const
{
    for (auto parent = parent_.lock(); parent; parent = parent->parentViewController()) {
        if (auto tabs = std::dynamic_pointer_cast<TabBarController>(parent)) {
            return tabs;
        }
    }
    return nullptr;
}

std::shared_ptr<ViewController> ViewController::topOfParentChain()
{
    auto top = shared_from_this();
    while (auto parent = top->parentViewController()) {
        top = parent;
    }
    return top;
}

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           Completion completion)
{
    const auto presenter = topOfParentChain();
    // Only the top of the chain holds presented_, so the checks below always run there.
    if (presenter.get() != this) {
        presenter->presentViewController(controller, animated, std::move(completion));
        return;
    }
    // Refuses a null or self target, a presenter that already presents or is mid-slide, and a
    // controller that is already presented elsewhere or is a child.
    if (!controller || controller.get() == this || presented_ || presentationMoving_ ||
        controller->presentingViewController() || controller->parentViewController()) {
        return;
    }
    const auto self = shared_from_this();
    // The links are made before the window check: with no window the controller counts as
    // presented, no appearance calls are sent, and the completion still runs.
    presented_ = controller;
    controller->presenting_ = self;
    const auto window = isViewLoaded() ? view_->window() : nullptr;
    if (!window) {
        if (completion) {
            completion();
        }
        return;
    }
    // Loading the view here means the presented controller's viewDidLoad comes before its
    // viewWillAppear.
    const auto shown = controller->view();
    viewWillDisappear(animated);
    controller->viewWillAppear(animated);
    const Rect bounds = window->bounds();
    if (!animated) {
        shown->setFrame(bounds);
        window->addSubview(shown);
        finishPresenting(controller, window, animated, completion);
        return;
    }
    // Placed below without animation so the slide starts off screen rather than from whatever
    // frame the view had.
    Animation::performWithoutAnimation([&] { shown->setFrame(below(bounds)); });
    window->addSubview(shown);
    presentationMoving_ = true;
    // The completion holds everything weakly: the moving view's record of
    // the animation holds the completion.
    const std::weak_ptr<ViewController> weakSelf = self;
    const std::weak_ptr<ViewController> weakPresented = controller;
    const std::weak_ptr<Window> weakWindow = window;
    View::animate(
        kPresentationSeconds, [&] { shown->setFrame(bounds); },
        [weakSelf, weakPresented, weakWindow, completion](bool) {
            // If either controller is gone when the slide ends, nothing finishes and the caller's
            // completion does not run.
            const auto presenter = weakSelf.lock();
            const auto presented = weakPresented.lock();
            if (!presenter || !presented) {
                return;
            }
            presenter->presentationMoving_ = false;
            presenter->finishPresenting(presented, weakWindow.lock(), true, completion);
        });
}

void ViewController::finishPresenting(const std::shared_ptr<ViewController>& presented,
                                      const std::shared_ptr<Window>& window, bool animated,
                                      const Completion& completion)
{
    // Only a view that sits directly in the window is taken out; a view nested deeper stays where
    // it is.
    if (view_ && view_->superview() == window) {
        view_->removeFromSuperview();
    }
    viewDidDisappear(animated);
    presented->viewDidAppear(animated);
    if (completion) {
        completion();
    }
}

void ViewController::dismissViewController(bool animated, Completion completion)
{
    // If the top of the chain presents something, that is dismissed; otherwise, if the top was
    // itself presented, its presenter dismisses it.
    const auto root = topOfParentChain();
    if (root->presented_) {
        root->dismissPresented(animated, completion);
    } else if (const auto presenter = root->presentingViewController()) {
        presenter->dismissPresented(animated, completion);
    }
}

void ViewController::dismissPresented(bool animated, const Completion& completion)
{
    // Also refuses while the presented controller is sliding something of its own.
    if (!presented_ || presentationMoving_ || presented_->presentationMoving_) {
        return;
    }
    const auto presented = presented_;
    // A nested presentation is dismissed first, without animation and without a completion, so
    // only one view slides away.
    if (presented->presented_) {
        presented->dismissPresented(false, {});
    }
    // view() is only called when the view exists, so dismissing never makes a view just to remove
    // it.
    const auto shown = presented->isViewLoaded() ? presented->view() : nullptr;
    const auto window = shown ? shown->window() : nullptr;
    if (!window) {
        presented_.reset();
        presented->presenting_.reset();
        if (completion) {
            completion();
        }
        return;
    }
    presented->viewWillDisappear(animated);
    viewWillAppear(animated);
    const auto own = view();
    // The presenter's view left the window in finishPresenting; it goes back with the window's
    // bounds, beneath the presented view, so it shows as that view slides away.
    if (!own->superview()) {
        own->setFrame(window->bounds());
        window->insertSubviewBelow(own, shown);
    }
    if (!animated) {
        finishDismissing(presented, false, completion);
        return;
    }
    presentationMoving_ = true;
    const std::weak_ptr<ViewController> weakSelf = weak_from_this();
    const std::weak_ptr<ViewController> weakPresented = presented;
    View::animate(
        kPresentationSeconds, [&] { shown->setFrame(below(window->bounds())); },
        [weakSelf, weakPresented, completion](bool) {
            const auto presenter = weakSelf.lock();
            const auto dismissed = weakPresented.lock();
            if (!presenter || !dismissed) {
                return;
            }
            presenter->presentationMoving_ = false;
            presenter->finishDismissing(dismissed, true, completion);
        });
}

void ViewController::finishDismissing(const std::shared_ptr<ViewController>& presented, bool animated,
                                      const Completion& completion)
{
    // The links are cleared before the appearance calls, so viewDidAppear here already sees no
    // presented controller.
    presented->view()->removeFromSuperview();
    presented_.reset();
    presented->presenting_.reset();
    presented->viewDidDisappear(animated);
    viewDidAppear(animated);
    if (completion) {
        completion();
    }
}

std::shared_ptr<Responder> ViewController::nextResponder() const
{
    // nullptr when there is no view or the view has no superview.
    return view_ ? view_->superview() : nullptr;
}

}
