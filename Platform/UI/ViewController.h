#pragma once

#include "UI/Responder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A view controller manages one screen's view: it makes the view when it is
// first asked for (loadView(), then viewDidLoad()), hears when the view is
// about to come on screen and has come (viewWillAppear, viewDidAppear) and
// when it is about to go and has gone (viewWillDisappear, viewDidDisappear),
// and sits in the responder chain between its view and the view's
// superview.
//
// Ownership: a controller owns its view (the view's link back is weak), its
// child controllers and the controller it presents; its parent and its
// presenting controller are weak back references. Controllers are always
// held by std::shared_ptr (create() or std::make_shared of a subclass).
//
// Containers (NavigationController, TabBarController, the application's own)
// add children with addChildViewController() and decide themselves which
// appearance calls a child gets; this class forwards none by itself.
//
// Modal presentation: presentViewController() covers the presenter's window
// with the presented controller's view, sliding it up from the bottom over
// kPresentationSeconds of the run loop's clock when animated, or at once.
// The presentation is made by the top of the presenter's parent chain (a
// screen inside a navigation controller presents from the navigation
// controller). The calls come in this order: the presenter's
// viewWillDisappear, the presented one's viewWillAppear, then, when the
// view is in place, the presenter's viewDidDisappear (its view leaves the
// window), the presented one's viewDidAppear, and the completion. Dismissal
// is the mirror image; dismissing a controller that presents another
// dismisses that one first, without animation. A controller that presents
// already presents nothing more, and a presentation or dismissal in
// progress is not interrupted (the call does nothing).
// dismissViewController() called on the presented controller (or any
// controller inside it) dismisses it.
//
// Main thread only.
namespace kit {

class NavigationController;
class TabBarController;
class View;
class Window;

class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    using Completion = std::function<void()>;

    static constexpr double kPresentationSeconds = 0.3;

    static std::shared_ptr<ViewController> create();

    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, made on first use.
    std::shared_ptr<View> view();
    void setView(std::shared_ptr<View> view);
    bool isViewLoaded() const { return view_ != nullptr; }
    // The view if it was made, without making it.
    const std::shared_ptr<View>& viewIfLoaded() const { return view_; }

    // Makes the view; the default is a plain view the size of the screen
    // that follows its superview's size. An override calls setView().
    virtual void loadView();
    virtual void viewDidLoad() {}

    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

    // Called when the system runs low on memory; a controller may let go of
    // what it can make again. Nothing here sends it yet.
    virtual void didReceiveMemoryWarning() {}

    const std::string& title() const { return title_; }
    virtual void setTitle(std::string title);

    // Makes this controller the root of `window`: its view fills the window
    // and it gets viewWillAppear and viewDidAppear.
    void showAsRootOf(const std::shared_ptr<Window>& window);

    // Containment.
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    // Calls the child's willMoveToParentViewController(this); the
    // container calls didMoveToParentViewController when the child is in place.
    void addChildViewController(const std::shared_ptr<ViewController>& child);
    // Calls didMoveToParentViewController(nullptr); the container calls
    // willMoveToParentViewController(nullptr) before.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(const std::shared_ptr<ViewController>& /*parent*/) {}
    virtual void didMoveToParentViewController(const std::shared_ptr<ViewController>& /*parent*/) {}

    // The nearest navigation controller (tab bar controller) among the parents.
    std::shared_ptr<NavigationController> navigationController() const;
    std::shared_ptr<TabBarController> tabBarController() const;

    // Modal presentation (see above).
    std::shared_ptr<ViewController> presentingViewController() const { return presenting_.lock(); }
    std::shared_ptr<ViewController> presentedViewController() const { return presented_; }
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               Completion completion = {});
    void dismissViewController(bool animated, Completion completion = {});

    // The next responder is the view's superview.
    std::shared_ptr<Responder> nextResponder() const override;

private:
    std::shared_ptr<ViewController> topOfParentChain();
    void finishPresenting(const std::shared_ptr<ViewController>& presented, const std::shared_ptr<Window>& window,
                          bool animated, const Completion& completion);
    void dismissPresented(bool animated, const Completion& completion);
    void finishDismissing(const std::shared_ptr<ViewController>& presented, bool animated,
                          const Completion& completion);

    std::shared_ptr<View> view_;
    std::string title_;
    std::weak_ptr<ViewController> parent_;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::weak_ptr<ViewController> presenting_;
    std::shared_ptr<ViewController> presented_;
    bool presentationMoving_ = false;
};

}
