#pragma once

#include "Graphics/Geometry.h"

// The transform a view may carry: a scale about the view's centre followed by
// a translation, in the superview's points. It is what the application's
// animations use (a pop-in grows from 0.01 to 1, a panel slides by a
// translation); rotations are not supported.
namespace kit {

struct Transform {
    double scaleX = 1;
    double scaleY = 1;
    double translateX = 0;
    double translateY = 0;

    static constexpr Transform identity() { return {}; }
    static constexpr Transform scale(double sx, double sy) { return {sx, sy, 0, 0}; }
    static constexpr Transform translation(double tx, double ty) { return {1, 1, tx, ty}; }

    constexpr bool isIdentity() const { return *this == identity(); }

    // The transform that applies this one and then `next`.
    constexpr Transform concatenating(const Transform& next) const
    {
        return {scaleX * next.scaleX, scaleY * next.scaleY, translateX * next.scaleX + next.translateX,
                translateY * next.scaleY + next.translateY};
    }

    // A vector from the view's centre, in the view's points, to the same
    // vector in the superview's points.
    constexpr Point apply(Point v) const { return {v.x * scaleX + translateX, v.y * scaleY + translateY}; }

    // The inverse of apply(); a zero scale collapses every point onto the
    // centre, so the inverse then maps everything to the centre.
    constexpr Point unapply(Point v) const
    {
        return {scaleX == 0 ? 0 : (v.x - translateX) / scaleX, scaleY == 0 ? 0 : (v.y - translateY) / scaleY};
    }

    constexpr bool operator==(const Transform&) const = default;
};

}
