#pragma once

#include "Graphics/Geometry.h"

#include <array>
#include <vector>

typedef struct _cairo cairo_t;

// A path of lines, curves and closed shapes in points, built up and then
// filled, stroked or used as a clip by a BitmapContext. Angles are in
// radians, 0 pointing right; Clockwise is clockwise as seen on the screen
// (y grows downwards).
namespace kit {

enum class ArcDirection { Clockwise, CounterClockwise };

class Path {
public:
    Path& moveTo(Point point);
    Path& lineTo(Point point);
    Path& curveTo(Point control1, Point control2, Point end);
    Path& addArc(Point center, double radius, double startAngle, double endAngle,
                 ArcDirection direction = ArcDirection::Clockwise);
    Path& addRect(const Rect& rect);
    // A rectangle with quarter-circle corners; the radius is limited to half
    // the shorter side.
    Path& addRoundedRect(const Rect& rect, double cornerRadius);
    Path& addEllipse(const Rect& rect);
    Path& close();

    bool isEmpty() const { return elements_.empty(); }

    // Adds the path to cairo's current path, in user space.
    void appendTo(cairo_t* cairo) const;

private:
    enum class Kind { Move, Line, Curve, ArcClockwise, ArcCounterClockwise, Close };
    struct Element {
        Kind kind;
        std::array<double, 6> values;
    };

    std::vector<Element> elements_;
};

}
