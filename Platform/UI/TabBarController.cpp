/*
 * Keeps its screens as child controllers and tracks the selection by index into them. Every change
 * of controllers or selection ends in showSelected, which takes the previous controller's view out
 * of the container view and puts the selected one in below the bar. Until the view is loaded only
 * the index changes, and loadView then shows the selection.
 */
#include "UI/TabBarController.h"

#include "Graphics/Color.h"
#include "UI/Screen.h"
#include "UI/View.h"

#include <algorithm>

namespace kit {

std::shared_ptr<TabBarController> TabBarController::create()
{
    return std::make_shared<TabBarController>();
}

void TabBarController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers)
{
    // Taken before the children change, so showSelected can still remove the old selection's view.
    const auto previous = selectedViewController();
    // A copy: each removal changes the list of children.
    const auto leaving = childViewControllers();
    for (const auto& child : leaving) {
        child->willMoveToParentViewController(nullptr);
        child->removeFromParentViewController();
    }
    const auto self = shared_from_this();
    for (const auto& controller : controllers) {
        addChildViewController(controller);
        controller->didMoveToParentViewController(self);
    }
    // A non-empty list always starts on its first controller, even when the old selection is part
    // of the new list.
    selected_ = childViewControllers().empty() ? kNoSelection : 0;
    showSelected(previous);
}

void TabBarController::setSelectedIndex(std::size_t index)
{
    // Reselecting the current index changes nothing.
    if (index >= childViewControllers().size() || index == selected_) {
        return;
    }
    const auto previous = selectedViewController();
    selected_ = index;
    showSelected(previous);
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const
{
    const auto& children = childViewControllers();
    // kNoSelection, or any index past the end, gives null.
    return selected_ < children.size() ? children[selected_] : nullptr;
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller)
{
    const auto& children = childViewControllers();
    const auto at = std::find(children.begin(), children.end(), controller);
    if (at != children.end()) {
        setSelectedIndex(std::size_t(at - children.begin()));
    }
}

std::shared_ptr<View> TabBarController::tabBar()
{
    if (!tabBar_) {
        tabBar_ = View::create();
        tabBar_->setBackgroundColor(Color::rgb(248, 248, 248));
    }
    return tabBar_;
}

void TabBarController::loadView()
{
    auto container = View::create(Screen::main().bounds());
    container->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    setView(container);
    const Rect bounds = container->bounds();
    const auto bar = tabBar();
    // The bar covers the bottom 49 points and follows the bottom edge as the container is resized.
    bar->setFrame({0, bounds.height() - kTabBarHeightPoints, bounds.width(), kTabBarHeightPoints});
    bar->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);
    container->addSubview(bar);
    showSelected(nullptr);
}

void TabBarController::showSelected(const std::shared_ptr<ViewController>& previous)
{
    if (!isViewLoaded()) {
        return;
    }
    // The previous view is removed only while it is still in the container view, so a view already
    // placed elsewhere is left alone.
    if (previous && previous->isViewLoaded() && previous->viewIfLoaded()->superview() == viewIfLoaded()) {
        previous->viewIfLoaded()->removeFromSuperview();
    }
    if (const auto selected = selectedViewController()) {
        const auto shown = selected->view();
        shown->setFrame(viewIfLoaded()->bounds());
        shown->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
        // Inserted below the bar, so the bar stays drawn over the bottom of the selected view.
        viewIfLoaded()->insertSubviewBelow(shown, tabBar_);
    }
}

}
