/*
 * Finds the outermost navigation controller among a screen's parents, and pushes, presents or
 * covers from it. of does the search; the other three build on it and do nothing, or fall back to
 * the screen, when none is found.
 */
#include "Presentation/CoveringNavigation.h"

std::shared_ptr<kit::NavigationController> CoveringNavigation::of(const kit::ViewController& screen)
{
    std::shared_ptr<kit::NavigationController> outermost;
    // The walk climbs to the top and keeps the last navigation it meets, so an inner one never
    // wins. A screen in a navigation inside a tab bar inside another navigation gets the outer
    // navigation.
    for (auto parent = screen.parentViewController(); parent; parent = parent->parentViewController()) {
        if (auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(parent))
            outermost = std::move(navigation);
    }
    return outermost;
}

std::shared_ptr<kit::ViewController> CoveringNavigation::coverFrom(kit::ViewController& screen)
{
    if (auto navigation = of(screen))
        return navigation;
    return screen.shared_from_this();
}

void CoveringNavigation::push(const kit::ViewController& screen, const std::shared_ptr<kit::ViewController>& next)
{
    // A null next is ignored as well as a missing navigation.
    if (const auto navigation = of(screen); navigation && next)
        navigation->pushViewController(next, true);
}

void CoveringNavigation::present(const kit::ViewController& screen, const std::shared_ptr<kit::ViewController>& next)
{
    if (const auto navigation = of(screen); navigation && next)
        navigation->presentViewController(next, true);
}
