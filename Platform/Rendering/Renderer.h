#pragma once

#include "Graphics/BitmapContext.h"
#include "Graphics/Image.h"

#include <filesystem>
#include <memory>
#include <optional>

// Draws what the screen shows: its shown windows in stacking order, each
// view with its background colour, alpha, corner radius and clipping, its
// own drawing (labels' text, image views' pictures, drawRect overrides), its
// subviews and its border, moved and scaled by its transform. Properties in
// flight in an animation are drawn at their values of the moment. The bitmap
// has the screen's size in points at the screen's scale, black where no
// window covers it. While the keyboard is up its area is drawn over the
// windows (see Keyboard).
//
// Rendering first runs pending layouts, then clears the screen's
// needs-redraw flag. The renderer keeps its bitmap between frames, so the
// shell draws every frame into the same pixels.
//
// Main thread only.
namespace kit {

class Screen;
class View;

class Renderer {
public:
    explicit Renderer(Screen& screen);

    // Draws a frame and returns the bitmap it was drawn into.
    const BitmapContext& render();
    std::shared_ptr<const Image> renderImage();
    Bytes renderPNG();
    // False when the file cannot be written.
    bool renderToPNG(const std::filesystem::path& path);

    // Draws `view` and its subviews into `context`, whose current
    // coordinates are those of the view's superview.
    static void drawView(BitmapContext& context, View& view, double now);

private:
    static void drawKeyboardArea(BitmapContext& context);

    Screen& screen_;
    std::optional<BitmapContext> context_;
};

}
