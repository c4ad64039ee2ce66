/*
 * Computes where content of a given size sits in a bounds rect for each ContentMode. The scaling
 * modes stretch the content or scale it by the width or height ratio around the centre. The other
 * modes keep the content's size and pin it to the centre, an edge or a corner. Empty content or
 * empty bounds give a zero-size rect at the bounds origin.
 */
#include "UI/ContentMode.h"

#include <algorithm>

namespace kit {

namespace {

Rect scaled(Size content, const Rect& bounds, double factor)
{
    const Size size{content.width * factor, content.height * factor};
    // For example, 200×100 content in 100×100 bounds at factor 0.5 (fit) becomes 100×50, 25 points
    // down. At factor 1 (fill) it stays 200×100, starting 50 points left of the bounds.
    return {bounds.midX() - size.width / 2, bounds.midY() - size.height / 2, size.width, size.height};
}

}

Rect placeContent(ContentMode mode, Size contentSize, const Rect& bounds)
{
    // Returns before the width and height ratios are divided out.
    if (contentSize.isEmpty() || bounds.isEmpty()) {
        return {bounds.origin, Size{}};
    }
    const double widthRatio = bounds.width() / contentSize.width;
    const double heightRatio = bounds.height() / contentSize.height;
    const double w = contentSize.width;
    const double h = contentSize.height;
    const double left = bounds.minX();
    const double top = bounds.minY();
    const double right = bounds.maxX() - w;
    const double bottom = bounds.maxY() - h;
    const double middleX = bounds.midX() - w / 2;
    const double middleY = bounds.midY() - h / 2;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        // Both modes stretch the content to exactly the bounds, standardized so that its width and
        // height are not negative.
        return bounds.standardized();
    case ContentMode::AspectFit:
        return scaled(contentSize, bounds, std::min(widthRatio, heightRatio));
    case ContentMode::AspectFill:
        return scaled(contentSize, bounds, std::max(widthRatio, heightRatio));
    case ContentMode::Center:
        return {middleX, middleY, w, h};
    case ContentMode::Top:
        return {middleX, top, w, h};
    case ContentMode::Bottom:
        return {middleX, bottom, w, h};
    case ContentMode::Left:
        return {left, middleY, w, h};
    case ContentMode::Right:
        return {right, middleY, w, h};
    case ContentMode::TopLeft:
        return {left, top, w, h};
    case ContentMode::TopRight:
        return {right, top, w, h};
    case ContentMode::BottomLeft:
        return {left, bottom, w, h};
    case ContentMode::BottomRight:
        return {right, bottom, w, h};
    }
    // Reached only for a value outside the listed enumerators, which is treated as ScaleToFill.
    return bounds.standardized();
}

}
