/*
 * Computes the aspect-preserving fit of the phone's screen inside the window and the coordinate
 * maps derived from it. setWindowSize() recomputes scale_, origin_ and pixelDensity_;
 * screenPoint(), windowPoint() and windowRect() all read these, so drawing and pointer input agree
 * on one mapping.
 */
#include "WindowTransform.h"

#include <algorithm>
#include <cmath>

// Starts as a window of the screen's native pixel size, so scale_ is screenScale and origin_ is
// (0, 0) until the first resize.
WindowTransform::WindowTransform(kit::Size screenSize, double screenScale) : screenSize_(screenSize)
{
    const kit::Size native{screenSize.width * screenScale, screenSize.height * screenScale};
    setWindowSize(native, native);
}

void WindowTransform::setWindowSize(kit::Size windowSize, kit::Size drawableSize)
{
    // Ignoring empty sizes keeps the last mapping and avoids dividing by zero below.
    if (windowSize.isEmpty() || screenSize_.isEmpty())
        return;
    windowSize_ = windowSize;
    pixelDensity_ = drawableSize.isEmpty() ? 1 : drawableSize.width / windowSize.width;
    // Example: a 320×480 screen in an 800×600 window gives scale min(2.5, 1.25) = 1.25, a 400×600
    // picture and origin (200, 0), with bars at the sides.
    scale_ = std::min(windowSize.width / screenSize_.width, windowSize.height / screenSize_.height);
    origin_ = {(windowSize.width - screenSize_.width * scale_) / 2, (windowSize.height - screenSize_.height * scale_) / 2};
}

kit::Point WindowTransform::screenPoint(kit::Point windowPoint) const
{
    // Exact inverse of windowPoint(); window points on a bar land outside 0…screenSize.
    return {(windowPoint.x - origin_.x) / scale_, (windowPoint.y - origin_.y) / scale_};
}

kit::Point WindowTransform::windowPoint(kit::Point screenPoint) const
{
    return {origin_.x + screenPoint.x * scale_, origin_.y + screenPoint.y * scale_};
}

kit::Rect WindowTransform::windowRect(const kit::Rect& screenRect) const
{
    const kit::Point origin = windowPoint(screenRect.origin);
    return {origin, {screenRect.size.width * scale_, screenRect.size.height * scale_}};
}

kit::Rect WindowTransform::drawableScreenArea() const
{
    const kit::Rect area = windowRect({{}, screenSize_});
    // Example: origin (200, 0) and size 400×600 at density 2 become (400, 0, 800, 1200) in
    // drawable pixels.
    return {area.origin.x * pixelDensity_, area.origin.y * pixelDensity_, area.size.width * pixelDensity_,
            area.size.height * pixelDensity_};
}

kit::Size WindowTransform::windowSizeFitting(kit::Size screenSize, double screenScale, kit::Size usableArea,
                                             double frameAllowance, double pixelDensity)
{
    // A density of zero or less counts as 1.
    const double density = pixelDensity > 0 ? pixelDensity : 1;
    const kit::Size native{screenSize.width * screenScale / density, screenSize.height * screenScale / density};
    const kit::Size room{usableArea.width, usableArea.height - frameAllowance};
    if (room.isEmpty() || screenSize.isEmpty())
        return native;
    // Capped at 1, so the window is never made larger than its native size.
    const double shrink = std::min({1.0, room.width / native.width, room.height / native.height});
    // Whole units, never more than fits (the tolerance keeps an exact fit exact).
    constexpr double kTolerance = 1e-6;
    return {std::floor(native.width * shrink + kTolerance), std::floor(native.height * shrink + kTolerance)};
}
