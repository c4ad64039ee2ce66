/*
 * Strokes a fixed dashed red line along the view's diagonal each time the view draws. The
 * constructor clears the background so only the dashes show.
 */
#include "Presentation/DashLine.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/Path.h"

std::shared_ptr<DashLine> DashLine::create(const kit::Rect& frame)
{
    return std::make_shared<DashLine>(Token{}, frame);
}

DashLine::DashLine(Token token, const kit::Rect& frame) : View(token, frame)
{
    setBackgroundColor(kit::Color::clear());
}

void DashLine::drawRect(kit::GraphicsContext& context, const kit::Rect&)
{
    kit::Path line;
    // The line spans the whole bounds whatever rect is passed in; at a height of 0.5 it is all but
    // horizontal.
    line.moveTo({0, 0}).lineTo({bounds().width(), bounds().height()});
    kit::StrokeStyle style;
    style.lineWidth = kLineWidthPoints;
    style.dashes = {kDashPoints, kGapPoints};
    style.dashPhase = 0;
    context.strokePath(line, kLineColor, style);
}
