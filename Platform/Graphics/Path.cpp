/*
 * Records a path as a list of element kinds, each with up to six doubles, and touches cairo only
 * when appendTo replays them onto a cairo context. Every builder returns *this, so calls chain.
 * Rectangles, rounded rectangles and ellipses are built from the plain move, line, curve, arc and
 * close elements. An element stores only the numbers its kind needs, and appendTo reads only
 * those.
 */
#include "Graphics/Path.h"

#include <cairo.h>

#include <algorithm>
#include <numbers>

namespace kit {

namespace {

// The rounded rectangle's corners start at -kQuarterTurn, pointing up since y grows downwards, and
// each corner arc sweeps one quarter turn.
constexpr double kQuarterTurn = std::numbers::pi / 2;

}

Path& Path::moveTo(Point point)
{
    elements_.push_back({Kind::Move, {point.x, point.y}});
    return *this;
}

Path& Path::lineTo(Point point)
{
    elements_.push_back({Kind::Line, {point.x, point.y}});
    return *this;
}

Path& Path::curveTo(Point control1, Point control2, Point end)
{
    elements_.push_back({Kind::Curve, {control1.x, control1.y, control2.x, control2.y, end.x, end.y}});
    return *this;
}

Path& Path::addArc(Point center, double radius, double startAngle, double endAngle, ArcDirection direction)
{
    const Kind kind = direction == ArcDirection::Clockwise ? Kind::ArcClockwise : Kind::ArcCounterClockwise;
    // An arc stores centre x, centre y, radius, start angle and end angle, leaving the sixth value
    // unused.
    elements_.push_back({kind, {center.x, center.y, radius, startAngle, endAngle}});
    return *this;
}

Path& Path::addRect(const Rect& rect)
{
    // The corners are read from the standardized rectangle.
    const Rect r = rect.standardized();
    return moveTo({r.minX(), r.minY()})
        .lineTo({r.maxX(), r.minY()})
        .lineTo({r.maxX(), r.maxY()})
        .lineTo({r.minX(), r.maxY()})
        .close();
}

Path& Path::addRoundedRect(const Rect& rect, double cornerRadius)
{
    const Rect r = rect.standardized();
    // The radius is clamped to half the shorter side: a 100 × 40 rect asked for 30 gets 20, and a
    // negative radius becomes 0 and gives a plain rectangle.
    const double radius = std::clamp(cornerRadius, 0.0, std::min(r.width(), r.height()) / 2);
    if (radius == 0) {
        return addRect(r);
    }
    // This starts just after the top-left corner. cairo_arc draws a line from the current point to
    // each arc's start, so the four arcs also lay down the straight edges between corners.
    moveTo({r.minX() + radius, r.minY()});
    addArc({r.maxX() - radius, r.minY() + radius}, radius, -kQuarterTurn, 0);
    addArc({r.maxX() - radius, r.maxY() - radius}, radius, 0, kQuarterTurn);
    addArc({r.minX() + radius, r.maxY() - radius}, radius, kQuarterTurn, 2 * kQuarterTurn);
    addArc({r.minX() + radius, r.minY() + radius}, radius, 2 * kQuarterTurn, 3 * kQuarterTurn);
    return close();
}

Path& Path::addEllipse(const Rect& rect)
{
    // Bezier approximation of a quarter circle: control points at 0.5523 of
    // the radius.
    constexpr double kKappa = 0.5522847498;
    const Rect r = rect.standardized();
    const double rx = r.width() / 2;
    const double ry = r.height() / 2;
    const double cx = r.midX();
    const double cy = r.midY();
    // The path starts at the rightmost point, and the four curves pass through the bottom (cy +
    // ry, as y grows downwards), the left, the top and back to the start.
    moveTo({cx + rx, cy});
    curveTo({cx + rx, cy + ry * kKappa}, {cx + rx * kKappa, cy + ry}, {cx, cy + ry});
    curveTo({cx - rx * kKappa, cy + ry}, {cx - rx, cy + ry * kKappa}, {cx - rx, cy});
    curveTo({cx - rx, cy - ry * kKappa}, {cx - rx * kKappa, cy - ry}, {cx, cy - ry});
    curveTo({cx + rx * kKappa, cy - ry}, {cx + rx, cy - ry * kKappa}, {cx + rx, cy});
    return close();
}

Path& Path::close()
{
    elements_.push_back({Kind::Close, {}});
    return *this;
}

void Path::appendTo(cairo_t* cairo) const
{
    for (const Element& element : elements_) {
        const auto& v = element.values;
        switch (element.kind) {
        case Kind::Move:
            cairo_move_to(cairo, v[0], v[1]);
            break;
        case Kind::Line:
            cairo_line_to(cairo, v[0], v[1]);
            break;
        case Kind::Curve:
            cairo_curve_to(cairo, v[0], v[1], v[2], v[3], v[4], v[5]);
            break;
        case Kind::ArcClockwise:
            // cairo_arc sweeps with increasing angle, which with y pointing down turns clockwise
            // on the screen; cairo_arc_negative sweeps the other way.
            cairo_arc(cairo, v[0], v[1], v[2], v[3], v[4]);
            break;
        case Kind::ArcCounterClockwise:
            cairo_arc_negative(cairo, v[0], v[1], v[2], v[3], v[4]);
            break;
        case Kind::Close:
            cairo_close_path(cairo);
            break;
        }
    }
}

}
