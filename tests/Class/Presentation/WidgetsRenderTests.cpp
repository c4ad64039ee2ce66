#include "Presentation/HeadToolBar.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/StatusBar.h"

#include "UI/Screen.h"
#include "UI/Window.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

bool near(const kit::Color& actual, const kit::Color& expected, double tolerance = 3)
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

// A screen as a prize tab shows it after an order: the orange top bar with
// the balance, a Chinese text, and the toast over it, drawn with the real
// fonts and written as PNG.
class WidgetsRenderTest : public ScreenTest {
protected:
    WidgetsRenderTest() : ScreenTest(Profile::iPhone5, kit::UITestEnvironment::Metrics::Pango) {}

    // The pixel under a point, from the decoded PNG.
    static kit::Color at(const kit::Image& picture, kit::Point point)
    {
        return picture.pixelAt(int(point.x * picture.scale()), int(point.y * picture.scale()));
    }

    // How many pixels of a rectangle (in points) are near `color`.
    static int countNear(const kit::Image& picture, const kit::Rect& rect, kit::Color color)
    {
        int count = 0;
        for (double y = rect.minY(); y < rect.maxY(); y += 0.5) {
            for (double x = rect.minX(); x < rect.maxX(); x += 0.5) {
                count += near(at(picture, {x, y}), color, 40) ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(WidgetsRenderTest, TopBarTextAndToastShowTheirColours)
{
    const kit::Color orange = kit::Color::rgb(255, 170, 25);
    auto bar = HeadToolBar::create("奖品中心", "", kit::Image::named("back", 2), nullptr, kit::Value(1280), orange);
    window->addSubview(bar);
    auto text = MarvikLabel::create({20, 200, 280, 60}, std::string("金豆余额不足，快去赚金豆吧"),
                                    kit::Font::systemFont(16), kit::Color::black(), kit::TextAlignment::Center, 0);
    window->addSubview(text);
    StatusBar::showTipMessageWithStatus("兑换成功", kit::Image::named("icon_yes", 2), "+5",
                                        kit::Image::named("tipBean", 2));

    const auto picture = kit::Image::decode(renderPNG(), kit::Screen::main().scale());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixelWidth(), 640);
    EXPECT_EQ(picture->pixelHeight(), 1136);

    const auto toastBar = StatusBar::sharedView()->topBar()->frame();
    const struct {
        const char* name;
        kit::Point point;
        kit::Color color;
    } probes[] = {
        {"bar under the status bar", {100, 5}, orange},
        {"bar beside the title", {100, 54}, orange},
        {"screen", {160, 400}, kit::Color::white()},
        {"toast left of its icon", {toastBar.minX() + 5, toastBar.midY()}, kit::Color::rgb(20, 20, 20)},
        {"toast right of its bean", {toastBar.maxX() - 4, toastBar.midY()}, kit::Color::rgb(20, 20, 20)},
        {"below the toast", {160, toastBar.maxY() + 5}, kit::Color::white()},
    };
    for (const auto& probe : probes) {
        const kit::Color seen = at(*picture, probe.point);
        EXPECT_TRUE(near(seen, probe.color)) << probe.name << ": " << describe(seen);
    }

    // The texts are drawn: white strokes in the title, black in the body
    // text, orange in the coin text on the dark toast.
    const auto title = std::dynamic_pointer_cast<kit::Label>(bar->subviews().back());
    EXPECT_GT(countNear(*picture, title->frame(), kit::Color::white()), 20);
    EXPECT_GT(countNear(*picture, text->frame(), kit::Color::black()), 20);
    const auto coin = StatusBar::sharedView()->coinLabel()->frame();
    EXPECT_GT(countNear(*picture,
                        {toastBar.minX() + coin.minX(), toastBar.minY() + coin.minY(), coin.width(), coin.height()},
                        orange),
              5);
}

}
