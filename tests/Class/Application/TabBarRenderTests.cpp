/*
 * Renders the tab bar root as it stands at launch on an iPhone5-profile screen, drawn with the
 * real text measurer, and checks the pixel colours of the bar, its top line, the first tab's
 * screen and every tab's icon and title. The helpers turn screen points into pixels through the
 * image scale, compare colours channel by channel with a tolerance, and count matching pixels over
 * a rectangle.
 */
#include "Application/RVViewController.h"
#include "Application/RvNavigationController.h"

#include "Graphics/Image.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Each of red, green and blue is compared in 0–255 units; alpha is ignored.
bool near(const kit::Color& actual, const kit::Color& expected, double tolerance)
{
    return std::abs(actual.red255() - expected.red255()) <= tolerance &&
           std::abs(actual.green255() - expected.green255()) <= tolerance &&
           std::abs(actual.blue255() - expected.blue255()) <= tolerance;
}

std::string describe(const kit::Color& c)
{
    return std::to_string(int(c.red255())) + "," + std::to_string(int(c.green255())) + "," +
           std::to_string(int(c.blue255()));
}

kit::Color at(const kit::Image& picture, kit::Point point)
{
    // Points are scaled to pixels and truncated: at scale 2 the point (160, 40) reads pixel (320,
    // 80).
    return picture.pixelAt(int(point.x * picture.scale()), int(point.y * picture.scale()));
}

// How many pixels of a rectangle (in screen points) are near `color`.
int countNear(const kit::Image& picture, const kit::Rect& rect, kit::Color color)
{
    int count = 0;
    // Half-point steps sample each pixel once at scale 2, so a 10x10-point rectangle gives 400
    // samples.
    for (double y = rect.minY(); y < rect.maxY(); y += 0.5) {
        for (double x = rect.minX(); x < rect.maxX(); x += 0.5) {
            count += near(at(picture, {x, y}), color, 30) ? 1 : 0;
        }
    }
    return count;
}

// Drawn with the real text measurer, as the device draws.
class TabBarRenderTest : public ScreenTest {
protected:
    TabBarRenderTest() : ScreenTest(Profile::iPhone5, kit::UITestEnvironment::Metrics::Pango) {}
};

TEST_F(TabBarRenderTest, BarAtLaunchShowsItsColoursWithTheTaskHallChosen)
{
    const auto tabBar = RVViewController::create();
    tabBar->setViews();
    const auto root = RvNavigationController::create(tabBar);
    root->showAsRootOf(window);
    env.runUntilIdle();

    const auto picture = kit::Image::decode(renderPNG(), kit::Screen::main().scale());
    ASSERT_NE(picture, nullptr);
    // 1136 pixels is the 568-point height at scale 2.
    ASSERT_EQ(picture->pixelHeight(), 1136);

    const double barTop = 568 - RVViewController::kBarHeight;
    const struct {
        const char* name;
        kit::Point point;
        kit::Color color;
    } probes[] = {
        {"line along the bar's top", {160, barTop + 0.25}, RVViewController::kBarLineColor},
        {"bar left of the first icon", {3, barTop + 20}, RVViewController::kBarColor},
        {"bar between the last icon and title", {300, barTop + 31}, RVViewController::kBarColor},
        {"task hall's top bar", {160, 40}, kit::Color::rgb(255, 170, 25)},
        {"task hall's screen", {160, 300}, kit::Color::white()},
    };
    for (const auto& probe : probes) {
        const kit::Color seen = at(*picture, probe.point);
        // A tight tolerance of 3 for flat areas, against 30 for the antialiased icon and title
        // pixels counted below.
        EXPECT_TRUE(near(seen, probe.color, 3)) << probe.name << ": " << describe(seen);
    }

    // The chosen tab's icon and title in orange, the others in grey.
    const kit::Color orangeIcon = kit::Color::rgb(255, 170, 25);
    const kit::Color greyIcon = kit::Color::rgb(137, 142, 145);
    for (int index = 0; index < RVViewController::kTabCount; ++index) {
        SCOPED_TRACE(index);
        const bool chosen = index == 0;
        // Frames converted with a null target, into the same screen points `at` reads.
        const auto icon = tabBar->tabIcon(index)->convertRectTo(tabBar->tabIcon(index)->bounds(), nullptr);
        const auto title = tabBar->tabTitle(index)->convertRectTo(tabBar->tabTitle(index)->bounds(), nullptr);
        EXPECT_GT(countNear(*picture, icon, chosen ? orangeIcon : greyIcon), 50);
        // Not one pixel of the other state's colour may appear in the icon.
        EXPECT_EQ(countNear(*picture, icon, chosen ? greyIcon : orangeIcon), 0);
        const kit::Color titleColour = chosen ? RVViewController::kSelectedTitleColor : RVViewController::kTitleColor;
        EXPECT_GT(countNear(*picture, title, titleColour), 10);
    }
}

}
