/*
 * Turns SDL wheel events into direct changes of a scroll view's content offset, with no touches
 * involved. handle() maps the pointer through the shared WindowTransform into screen points, lets
 * scrollViewAt pick the view, clamps the new offset into that view's content range and then calls
 * comeToRestLater. Every step raises the shared counter, so only the last step's delayed callback
 * reaches the delegate.
 */
#include "WheelScrollInput.h"

#include "Foundation/RunLoop.h"
#include "UI/Screen.h"
#include "UI/ScrollView.h"
#include "UI/ScrollViewDelegate.h"

#include <algorithm>

namespace {

// A view qualifies only when scrolling is enabled and its offset range is non-empty on an axis the
// delta actually moves along, so a purely vertical delta skips a view that only scrolls sideways.
bool canScroll(const kit::ScrollView& scrollView, kit::Point delta)
{
    if (!scrollView.isScrollEnabled())
        return false;
    const kit::Point minimum = scrollView.minimumContentOffset();
    const kit::Point maximum = scrollView.maximumContentOffset();
    return (delta.x != 0 && maximum.x > minimum.x) || (delta.y != 0 && maximum.y > minimum.y);
}

}

WheelScrollInput::WheelScrollInput(kit::Screen& screen, const WindowTransform& transform)
    : screen_(screen), transform_(transform)
{
}

bool WheelScrollInput::handle(const SDL_Event& event)
{
    if (event.type != SDL_MOUSEWHEEL)
        return false;
    // Example: preciseY 1 on an unflipped wheel gives delta.y = -40; on a flipped wheel it gives
    // +40.
    const double direction = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    // Wheel up (positive y) shows what is above: the offset goes down.
    const kit::Point delta{event.wheel.preciseX * direction * kPointsPerStep,
                           -event.wheel.preciseY * direction * kPointsPerStep};
    const kit::Point pointer = transform_.screenPoint({double(event.wheel.mouseX), double(event.wheel.mouseY)});
    const auto scrollView = scrollViewAt(pointer, delta);
    // The wheel event counts as handled even when nothing under the pointer can scroll.
    if (!scrollView)
        return true;
    const kit::Point minimum = scrollView->minimumContentOffset();
    const kit::Point maximum = scrollView->maximumContentOffset();
    const kit::Point offset = scrollView->contentOffset();
    // Not animated: a wheel step stops a glide in progress and moves at once.
    scrollView->setContentOffset(
        {std::clamp(offset.x + delta.x, minimum.x, maximum.x), std::clamp(offset.y + delta.y, minimum.y, maximum.y)},
        kit::Animated::No);
    comeToRestLater(scrollView);
    return true;
}

void WheelScrollInput::comeToRestLater(const std::shared_ptr<kit::ScrollView>& scrollView)
{
    // Each step takes the next number; the callback holds only weak references, so it does nothing
    // if this input or the view is gone by then.
    const int step = ++*lastStep_;
    std::weak_ptr<int> lastStep = lastStep_;
    std::weak_ptr<kit::ScrollView> resting = scrollView;
    kit::RunLoop::main().perform(
        [lastStep, step, resting] {
            const auto latest = lastStep.lock();
            const auto view = resting.lock();
            // Example: steps 5 and 6 arrive less than kRestSeconds apart; step 5's callback sees 6
            // and returns, so only step 6's callback notifies the delegate.
            if (!latest || *latest != step || !view)
                return;
            if (const auto delegate = view->delegate())
                delegate->scrollViewDidEndDecelerating(*view);
        },
        kRestSeconds, kit::Mode::Common);
}

std::shared_ptr<kit::ScrollView> WheelScrollInput::scrollViewAt(kit::Point point, kit::Point delta) const
{
    // Lays out first so that the hit test sees current frames.
    screen_.layoutIfNeeded();
    // Climbs from the hit view through its superviews, so the innermost view that can scroll this
    // way wins and an outer one is only reached when inner ones cannot move.
    for (auto view = screen_.hitTest(point); view; view = view->superview()) {
        auto scrollView = std::dynamic_pointer_cast<kit::ScrollView>(view);
        if (scrollView && canScroll(*scrollView, delta))
            return scrollView;
    }
    return nullptr;
}
