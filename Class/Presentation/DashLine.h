#pragma once

#include "UI/View.h"

#include <memory>

// A dashed line in the tip red, as the modal panels draw under their titles:
// a clear view that strokes one line from its top-left to its bottom-right
// corner, 2 points wide, 2 points dash and 2 points gap. A view a fraction of
// a point high therefore shows a horizontal dashed line along its top edge
// (half of the stroke reaches above the view unless it clips).
class DashLine : public kit::View {
public:
    static constexpr double kLineWidthPoints = 2;
    static constexpr double kDashPoints = 2;
    static constexpr double kGapPoints = 2;
    static constexpr kit::Color kLineColor = kit::Color::rgb(239, 86, 104);

    static std::shared_ptr<DashLine> create(const kit::Rect& frame = {});

    DashLine(Token token, const kit::Rect& frame);

    void drawRect(kit::GraphicsContext& context, const kit::Rect& rect) override;
};
