/*
 * Finds labels whose text does not fit. Each shown label is drawn alone into a bitmap with
 * kRoomPoints of margin on every side, and its opaque pixels are read back. A label with text to
 * show but no ink inside its bounds is reported as drawing nothing. Ink outside the bounds but
 * within what the screen and any clipping ancestors show is reported by how far it reaches past
 * each edge. checkTree walks the tree, narrowing the visible rectangle at each view that clips,
 * and skips hidden or nearly transparent views together with their subviews.
 */
#include "Rendering/TextInkCheck.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/Image.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace kit {

namespace {

// The room drawn around a label to see its text run out: more than a line of
// any font a screen uses.
constexpr double kRoomPoints = 32;
// A pixel at least this opaque (of 255) is ink.
constexpr std::uint32_t kInkAlpha = 64;

// The view's bounds as the screen shows them (transforms aside).
Rect screenFrame(const View& view)
{
    const Rect bounds = view.bounds();
    const Point topLeft = view.convertPointToScreen(bounds.origin);
    const Point bottomRight = view.convertPointToScreen({bounds.maxX(), bounds.maxY()});
    // Standardising keeps the width and height positive even when the converted corners come out
    // in the other order.
    return Rect{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y}.standardized();
}

bool isBlank(const std::string& text)
{
    // An empty string counts as blank as well, so a label with no text is skipped.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool hasTextToShow(const Label& label)
{
    if (isBlank(label.text())) {
        return false;
    }
    // Non-empty attributed text counts as shown whatever textColor is; plain text counts only when
    // its colour is not fully transparent.
    if (!label.attributedText().isEmpty()) {
        return true;
    }
    return label.textColor().alpha() > 0;
}

std::string describe(const Label& label, const Rect& frame)
{
    char place[96];
    std::snprintf(place, sizeof place, " at (%g, %g, %g × %g)", frame.minX(), frame.minY(), frame.width(),
                  frame.height());
    return "label \"" + label.text() + "\"" + place;
}

// Where the label's ink lies, in points from its bounds' top-left corner.
struct Ink {
    bool inside = false;
    // How far ink that nothing clips reaches past each edge (0: not at all).
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

Ink inkOf(Label& label, const Rect& visibleInLabel, double scale)
{
    const Rect bounds = label.bounds();
    // The bounds are grown by kRoomPoints on each side at the screen's scale. A 100 × 20 label at
    // scale 2 gives 328 × 168 pixels.
    BitmapContext context({bounds.width() + 2 * kRoomPoints, bounds.height() + 2 * kRoomPoints}, scale);
    // This puts the bounds' top-left at (kRoomPoints, kRoomPoints), so ink up to that far past any
    // edge still lands in the bitmap.
    context.translate(kRoomPoints - bounds.minX(), kRoomPoints - bounds.minY());
    label.drawRect(context, bounds);
    const auto image = context.makeImage();
    cairo_surface_t* surface = image->surface();
    // Flushing makes the pixel data read directly below reflect all the drawing.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);

    Ink ink;
    for (int py = 0; py < height; ++py) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(py) * stride);
        for (int px = 0; px < width; ++px) {
            // The top byte of each 32-bit pixel is read as its alpha. Pixels fainter than
            // kInkAlpha count as empty.
            if ((row[px] >> 24) < kInkAlpha) {
                continue;
            }
            // This is the pixel's centre in points from the bounds' top-left. At scale 2, pixel 64
            // maps to 64.5 / 2 − 32 = 0.25.
            const Point point{(px + 0.5) / scale - kRoomPoints, (py + 0.5) / scale - kRoomPoints};
            const Rect own{0, 0, bounds.width(), bounds.height()};
            // Ink inside the label's own rectangle shows that some text is visible, and it never
            // counts as overflow.
            if (own.contains(point)) {
                ink.inside = true;
                continue;
            }
            // Ink that the screen edge or a clipping ancestor would hide is not counted as
            // overflow.
            if (!visibleInLabel.contains(point)) {
                continue;
            }
            // Each edge keeps its farthest reach. A point inside an edge gives a negative value,
            // which the max with 0 discards.
            ink.left = std::max(ink.left, -point.x);
            ink.top = std::max(ink.top, -point.y);
            ink.right = std::max(ink.right, point.x - bounds.width());
            ink.bottom = std::max(ink.bottom, point.y - bounds.height());
        }
    }
    return ink;
}

std::string overflowText(const Ink& ink)
{
    std::string text;
    const struct {
        const char* edge;
        double points;
    } edges[] = {{"left", ink.left}, {"top", ink.top}, {"right", ink.right}, {"bottom", ink.bottom}};
    for (const auto& edge : edges) {
        // Reaches no greater than kOverflowTolerancePoints are left out of the text.
        if (edge.points > TextInkCheck::kOverflowTolerancePoints) {
            char part[64];
            std::snprintf(part, sizeof part, "%s%.1f points past its %s", text.empty() ? "" : ", ", edge.points,
                          edge.edge);
            text += part;
        }
    }
    return text;
}

void checkLabel(Label& label, const Rect& clip, double scale, std::vector<TextInkCheck::Fault>& faults)
{
    if (!hasTextToShow(label)) {
        return;
    }
    const Rect frame = screenFrame(label);
    // Lies wholly outside what the screen and the clipping views show.
    if (!clip.intersects(frame.insetBy(-kRoomPoints, -kRoomPoints))) {
        return;
    }
    // The clip is moved into the label's coordinates. With the clip at x 0 and the label at x 40,
    // the visible area starts at x −40.
    const Rect visibleInLabel{clip.minX() - frame.minX(), clip.minY() - frame.minY(), clip.width(), clip.height()};
    const Ink ink = inkOf(label, visibleInLabel, scale);
    const auto self = label.shared_from_this();
    // A label with no ink inside its bounds gets only this fault; its overflow is not examined.
    if (!ink.inside) {
        faults.push_back({self, describe(label, frame) + " draws no line of its text"});
        return;
    }
    const std::string overflow = overflowText(ink);
    if (!overflow.empty()) {
        faults.push_back({self, describe(label, frame) + ": its text runs " + overflow});
    }
}

void checkTree(View& view, Rect clip, double scale, std::vector<TextInkCheck::Fault>& faults)
{
    // A hidden or nearly transparent view hides its whole subtree, so none of it is checked.
    if (view.isHidden() || view.alpha() < View::kMinimumHitAlpha) {
        return;
    }
    if (view.clipsToBounds()) {
        // A clipping view narrows what its descendants can show. An empty intersection means
        // nothing below it can be seen.
        clip = clip.intersection(screenFrame(view));
        if (clip.isEmpty()) {
            return;
        }
    }
    // A label is checked against a clip that already includes its own clipsToBounds, and its
    // subviews are then walked like any other view's.
    if (auto* label = dynamic_cast<Label*>(&view)) {
        checkLabel(*label, clip, scale, faults);
    }
    for (const auto& subview : view.subviews()) {
        checkTree(*subview, clip, scale, faults);
    }
}

}

std::vector<TextInkCheck::Fault> TextInkCheck::check(Screen& screen)
{
    // Layout runs first, so frames and text drawing match what the screen would show.
    screen.layoutIfNeeded();
    std::vector<Fault> faults;
    for (const auto& window : screen.windows()) {
        checkTree(*window, screen.bounds(), screen.scale(), faults);
    }
    return faults;
}

std::vector<TextInkCheck::Fault> TextInkCheck::check(View& root)
{
    // A loose view tree is measured against the main screen's bounds and scale.
    auto& screen = Screen::main();
    screen.layoutIfNeeded();
    std::vector<Fault> faults;
    checkTree(root, screen.bounds(), screen.scale(), faults);
    return faults;
}

}
