/*
 * Adds edge-start rules on top of PanGestureRecognizer. touchBegan() finds which enabled edge the
 * finger landed near and fails the recogniser if there is none. movementBegins() then requires the
 * first movement past the threshold to lead away from that edge. startEdge_ carries the edge found
 * at touch-down into movementBegins().
 */
#include "UI/ScreenEdgePanGestureRecognizer.h"

#include "UI/Screen.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <cmath>

namespace kit {

std::shared_ptr<ScreenEdgePanGestureRecognizer> ScreenEdgePanGestureRecognizer::create(RectEdge edges, Action action)
{
    auto recognizer = std::make_shared<ScreenEdgePanGestureRecognizer>(Token{});
    recognizer->setEdges(edges);
    recognizer->addAction(std::move(action));
    return recognizer;
}

void ScreenEdgePanGestureRecognizer::touchBegan(const Touch& touch)
{
    PanGestureRecognizer::touchBegan(touch);
    // Only a gesture the base still holds as Possible is checked against the edges.
    if (state() != State::Possible) {
        return;
    }
    const auto own = view();
    const auto window = own ? own->window() : nullptr;
    // Distances are in screen points against the window's frame, or against the whole screen when
    // there is no view or window.
    const Rect area = window ? window->frame() : Screen::main().bounds();
    const Point at = touch.screenLocation();
    const struct {
        RectEdge edge;
        double distance;
    } candidates[] = {
        {RectEdge::Left, at.x - area.minX()},
        {RectEdge::Right, area.maxX() - at.x},
        {RectEdge::Top, at.y - area.minY()},
        {RectEdge::Bottom, area.maxY() - at.y},
    };
    startEdge_ = RectEdge::None;
    for (const auto& candidate : candidates) {
        // The first enabled edge in range wins, in the order Left, Right, Top, Bottom, and a
        // negative distance lies outside the area. At x = 12 in a window starting at x = 0, with
        // Left enabled, 12 ≤ 20 picks Left.
        if (hasFlag(edges_, candidate.edge) && candidate.distance >= 0 && candidate.distance <= kEdgeRegionPoints) {
            startEdge_ = candidate.edge;
            break;
        }
    }
    if (startEdge_ == RectEdge::None) {
        setState(State::Failed);
    }
}

bool ScreenEdgePanGestureRecognizer::movementBegins(Point offset)
{
    // Below the threshold nothing is decided yet.
    if (std::hypot(offset.x, offset.y) < kMinimumMovementPoints) {
        return false;
    }
    double away = 0;
    double along = 0;
    switch (startEdge_) {
    case RectEdge::Left:
        away = offset.x;
        along = std::abs(offset.y);
        break;
    case RectEdge::Right:
        away = -offset.x;
        along = std::abs(offset.y);
        break;
    case RectEdge::Top:
        away = offset.y;
        along = std::abs(offset.x);
        break;
    case RectEdge::Bottom:
        away = -offset.y;
        along = std::abs(offset.x);
        break;
    default:
        break;
    }
    // From the left edge, an offset past the threshold begins only when x > |y|: (30, 10) begins,
    // while (10, 30) or any leftward move fails. With no start edge, away and along are both 0, so
    // it fails.
    if (away > along) {
        return true;
    }
    setState(State::Failed);
    return false;
}

}
