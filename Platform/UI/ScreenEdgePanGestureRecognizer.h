#pragma once

#include "UI/Flags.h"
#include "UI/PanGestureRecognizer.h"

// A pan that starts at an edge of the screen: the finger must land within
// kEdgeRegionPoints of one of edges() (of the window the view is in) and
// its first kMinimumMovementPoints of movement must lead away from that
// edge more than along it. Otherwise the recogniser fails and the touch
// belongs to the views. Navigation's swipe back is one of these, on the left
// edge.
namespace kit {

enum class RectEdge : unsigned {
    None = 0,
    Top = 1u << 0,
    Left = 1u << 1,
    Bottom = 1u << 2,
    Right = 1u << 3,
    All = 0xFu,
};

template <>
struct IsFlagSet<RectEdge> : std::true_type {};

class ScreenEdgePanGestureRecognizer : public PanGestureRecognizer {
public:
    static constexpr double kEdgeRegionPoints = 20;

    static std::shared_ptr<ScreenEdgePanGestureRecognizer> create(RectEdge edges, Action action = {});

    explicit ScreenEdgePanGestureRecognizer(Token token) : PanGestureRecognizer(token) {}

    RectEdge edges() const { return edges_; }
    void setEdges(RectEdge edges) { edges_ = edges; }

protected:
    void touchBegan(const Touch& touch) override;
    bool movementBegins(Point offset) override;

private:
    RectEdge edges_ = RectEdge::None;
    RectEdge startEdge_ = RectEdge::None;
};

}
