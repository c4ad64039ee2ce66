#pragma once

#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"

#include <cstddef>
#include <memory>

namespace kit {
class View;
}

// What the main screen shows, rendered once, read by place and colour: how
// many pixels within a view's frame on the screen (or a rectangle of the
// screen, in points) have a colour close to a given one. Screen tests check
// that a text or a picture really shows, not only that its view is there.
class ScreenPixels {
public:
    // The largest difference per channel, out of 255, that still counts as
    // the same colour (antialiased glyph edges blend with what lies below).
    static constexpr double kDefaultTolerance = 24;

    ScreenPixels();

    std::size_t count(const kit::Rect& screenRect, kit::Color color, double tolerance = kDefaultTolerance) const;
    // Within the view's frame as the screen shows it, grown by `margin` points
    // on every side.
    std::size_t count(const kit::View& view, kit::Color color, double margin = 0,
                      double tolerance = kDefaultTolerance) const;

    // Where the view lies on the screen, in points.
    static kit::Rect screenFrame(const kit::View& view);

    // The loading pictures are strokes of the accent orange.
    static constexpr kit::Color kLoadingOrange = kit::Color::rgb(255, 170, 25);
    // How many of the shared loading animation's orange pixels a render of
    // the screen shows where the animation stands, beyond those the same
    // render shows there without it: none when no animation is on the
    // screen, or when what lies in front of it covers it.
    static std::size_t loadingAnimationInk();
    // Whether the application's toast shows its text as the screen draws
    // it: white glyphs on the toast's dark bar, in front of the screen.
    static bool toastTextDrawn();

    const kit::Image& image() const { return *image_; }

private:
    std::shared_ptr<const kit::Image> image_;
};
