#pragma once

#include "Graphics/Geometry.h"

// Where the phone's screen sits in the desktop window, and the one mapping
// between the two that drawing and input share: the screen is scaled to the
// largest size that fits the window with its aspect ratio kept, centred, with
// bars on the two sides left over. Window coordinates are SDL's (the units of
// the window's size and of its mouse events); drawable pixels are what the
// renderer draws into, more than the window's units on a HiDPI display.
//
// windowSizeFitting() picks the window's first size: the screen's own pixel
// size (one window pixel per screen pixel) when that fits the desktop's usable
// area, else the largest size of the same aspect ratio that does.
//
// A plain value; it knows nothing of SDL.
class WindowTransform {
public:
    // `screenSize` in points, `screenScale` pixels per point.
    WindowTransform(kit::Size screenSize, double screenScale);

    // The window's size in window coordinates and its drawable size in
    // pixels; an empty size keeps the last one.
    void setWindowSize(kit::Size windowSize, kit::Size drawableSize);

    kit::Size screenSize() const { return screenSize_; }
    kit::Size windowSize() const { return windowSize_; }
    // Window units per screen point.
    double scale() const { return scale_; }
    // Drawable pixels per window unit (1 unless HiDPI).
    double pixelDensity() const { return pixelDensity_; }

    // The screen point a window position lands on (outside the screen's
    // bounds when it is on a bar).
    kit::Point screenPoint(kit::Point windowPoint) const;
    // The window position that shows `screenPoint`.
    kit::Point windowPoint(kit::Point screenPoint) const;
    // The part of the window, in window coordinates, that shows `screenRect`.
    kit::Rect windowRect(const kit::Rect& screenRect) const;
    // The whole screen's picture in drawable pixels.
    kit::Rect drawableScreenArea() const;

    // The first size of a window (in window coordinates) that shows a screen
    // of `screenSize` points at `screenScale` on a desktop whose usable area
    // is `usableArea` (window coordinates), less `frameAllowance` above for
    // the window's title bar; `pixelDensity` is drawable pixels per window unit.
    static kit::Size windowSizeFitting(kit::Size screenSize, double screenScale, kit::Size usableArea,
                                       double frameAllowance, double pixelDensity);

private:
    kit::Size screenSize_;
    kit::Size windowSize_;
    double scale_ = 1;
    double pixelDensity_ = 1;
    kit::Point origin_;
};
