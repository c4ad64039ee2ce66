#include "Presentation/DashLine.h"

#include "Graphics/BitmapContext.h"
#include "Rendering/Renderer.h"
#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The line slopes by 0.6 points over its length, so dash ends drift by a
// fraction of a pixel; allow a few levels of smoothing.
bool near(const kit::Color& actual, const kit::Color& expected)
{
    constexpr double kTolerance = 3;
    return std::abs(actual.red255() - expected.red255()) <= kTolerance &&
           std::abs(actual.green255() - expected.green255()) <= kTolerance &&
           std::abs(actual.blue255() - expected.blue255()) <= kTolerance;
}

TEST(DashLine, DrawsTwoPointDashesInTipRedAlongItsTopEdge)
{
    kit::UITestEnvironment env;
    auto line = DashLine::create({0, 10, 20, 0.6});
    EXPECT_EQ(line->backgroundColor(), kit::Color::clear());

    kit::BitmapContext context({20, 20}, 1);
    context.fillRect({0, 0, 20, 20}, kit::Color::white());
    kit::Renderer::drawView(context, *line, env.now());
    const auto picture = context.makeImage();

    // Row 10 runs through the stroke: 2 points on, 2 off, from the left edge.
    for (int x = 0; x < 20; ++x) {
        const bool dash = (x / 2) % 2 == 0;
        EXPECT_TRUE(near(picture->pixelAt(x, 10), dash ? DashLine::kLineColor : kit::Color::white())) << x;
    }
    // Nothing far from the line.
    EXPECT_TRUE(near(picture->pixelAt(1, 14), kit::Color::white()));
}

}
