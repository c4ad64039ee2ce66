#include "Application/RvNavigationController.h"

std::shared_ptr<RvNavigationController> RvNavigationController::create(
    const std::shared_ptr<kit::ViewController>& root)
{
    auto navigation = std::make_shared<RvNavigationController>();
    navigation->pushViewController(root, false);
    return navigation;
}

void RvNavigationController::viewDidLoad()
{
    kit::NavigationController::viewDidLoad();
    const auto self = std::static_pointer_cast<RvNavigationController>(shared_from_this());
    interactivePopGestureRecognizer()->setDelegate(std::static_pointer_cast<kit::GestureRecognizerDelegate>(self));
    setDelegate(std::static_pointer_cast<kit::NavigationControllerDelegate>(self));
}

void RvNavigationController::pushViewController(const std::shared_ptr<kit::ViewController>& controller, bool)
{
    interactivePopGestureRecognizer()->setEnabled(false);
    currentShowVC_ = controller;
    kit::NavigationController::pushViewController(controller, true);
    // Finishing a transition that was still running tells this controller the
    // earlier screen showed, which switched the swipe back on again: it stays
    // off until this push is over. Off screen a push ends at the call and no
    // one is told it showed.
    if (isTransitioning()) {
        interactivePopGestureRecognizer()->setEnabled(false);
    } else {
        enableSwipeBackBeyondRoot();
    }
}

void RvNavigationController::navigationControllerDidShowViewControllerAnimated(kit::NavigationController&,
                                                                               kit::ViewController&, bool)
{
    enableSwipeBackBeyondRoot();
}

bool RvNavigationController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(
    kit::GestureRecognizer&, kit::GestureRecognizer&)
{
    return true;
}

void RvNavigationController::enableSwipeBackBeyondRoot()
{
    interactivePopGestureRecognizer()->setEnabled(viewControllers().size() > 1);
}
