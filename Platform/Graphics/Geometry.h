#pragma once

#include <algorithm>

// Points, sizes and rectangles in points (doubles), as the views lay them out:
// the origin is the top-left corner and y grows downwards. A rectangle with a
// negative size is read as its standardized form (origin at the smaller
// corner) by every query below, as the platform's rectangle functions did.
namespace kit {

struct Point {
    double x = 0;
    double y = 0;

    constexpr bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;

    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const Size&) const = default;
};

// Distances inwards from each edge of a rectangle.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;

    constexpr bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
    constexpr bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(Point origin, Size size) : origin(origin), size(size) {}
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    constexpr double minX() const { return std::min(origin.x, origin.x + size.width); }
    constexpr double maxX() const { return std::max(origin.x, origin.x + size.width); }
    constexpr double midX() const { return origin.x + size.width / 2; }
    constexpr double minY() const { return std::min(origin.y, origin.y + size.height); }
    constexpr double maxY() const { return std::max(origin.y, origin.y + size.height); }
    constexpr double midY() const { return origin.y + size.height / 2; }
    constexpr double width() const { return maxX() - minX(); }
    constexpr double height() const { return maxY() - minY(); }
    constexpr Point center() const { return {midX(), midY()}; }

    constexpr bool isEmpty() const { return size.width == 0 || size.height == 0; }

    constexpr Rect standardized() const { return {minX(), minY(), width(), height()}; }

    // The left and top edges are inside, the right and bottom edges are not,
    // so rectangles that share an edge never both contain a point on it.
    constexpr bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }

    constexpr bool contains(const Rect& other) const
    {
        return !other.isEmpty() && !isEmpty() && other.minX() >= minX() && other.maxX() <= maxX() &&
               other.minY() >= minY() && other.maxY() <= maxY();
    }

    // True when the two rectangles overlap by a positive area; touching edges
    // do not intersect.
    constexpr bool intersects(const Rect& other) const { return !intersection(other).isEmpty(); }

    // The overlap, or an empty rectangle (all zero) when there is none.
    constexpr Rect intersection(const Rect& other) const
    {
        const double left = std::max(minX(), other.minX());
        const double right = std::min(maxX(), other.maxX());
        const double top = std::max(minY(), other.minY());
        const double bottom = std::min(maxY(), other.maxY());
        if (right <= left || bottom <= top) {
            return {};
        }
        return {left, top, right - left, bottom - top};
    }

    // The smallest rectangle holding both; an empty rectangle adds nothing.
    constexpr Rect united(const Rect& other) const
    {
        if (isEmpty()) {
            return other.standardized();
        }
        if (other.isEmpty()) {
            return standardized();
        }
        const double left = std::min(minX(), other.minX());
        const double top = std::min(minY(), other.minY());
        return {left, top, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - top};
    }

    // Moves every edge inwards by dx (left and right) and dy (top and
    // bottom); negative values grow the rectangle. A rectangle inset past
    // its centre keeps its centre and gets a zero width or height.
    constexpr Rect insetBy(double dx, double dy) const { return insetBy({dy, dx, dy, dx}); }

    constexpr Rect insetBy(const EdgeInsets& insets) const
    {
        const Rect r = standardized();
        double x = r.origin.x + insets.left;
        double width = r.size.width - insets.left - insets.right;
        double y = r.origin.y + insets.top;
        double height = r.size.height - insets.top - insets.bottom;
        if (width < 0) {
            x += width / 2;
            width = 0;
        }
        if (height < 0) {
            y += height / 2;
            height = 0;
        }
        return {x, y, width, height};
    }

    constexpr Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }

    constexpr bool operator==(const Rect&) const = default;
};

}
