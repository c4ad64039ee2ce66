/*
 * Checks the mapping between the emulated 320 by 568 point screen and a desktop window.
 * WindowTransform scales the screen uniformly to fill the window's width or height and centres it
 * with bars on the other axis. It converts points both ways and keeps window units apart from
 * drawable pixels. windowSizeFitting picks the first window size from the desktop's usable area.
 * The ScreenWindow fixture then resizes a real window, presents frames, reads pixels and sends
 * clicks, checking that drawing and input share one mapping at every size.
 */
#include "WindowTransform.h"

#include "MouseTouchInput.h"
#include "ScreenWindow.h"
#include "ShellTestFixture.h"
#include "UI/Button.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The screen in points; at kScreenScale its native size is 640 by 1136 pixels.
constexpr kit::Size kScreen{320, 568};
constexpr double kScreenScale = 2;

TEST(WindowTransform, TheScreenFillsTheWindowsWidthOrHeightCentredWithItsShapeKept)
{
    struct Case {
        const char* name;
        kit::Size window;
        double scale;
        // Where the screen's top-left and bottom-right corners show.
        kit::Point topLeft;
        kit::Point bottomRight;
    };
    // The scale is the smaller of window width / 320 and window height / 568, and the spare length
    // on the other axis is split evenly. For 1000 by 568 the scale is min(3.125, 1) = 1, so the
    // 320-wide screen starts at (1000 − 320) / 2 = 340. For 576 by 1024 it is min(1.8, 1.803) =
    // 1.8, the screen is 1022.4 high and starts at (1024 − 1022.4) / 2 = 0.8.
    const Case cases[] = {
        {"native", {640, 1136}, 2, {0, 0}, {640, 1136}},
        {"half", {320, 568}, 1, {0, 0}, {320, 568}},
        {"wider than the screen: bars left and right", {1000, 568}, 1, {340, 0}, {660, 568}},
        {"taller than the screen: bars above and below", {320, 1000}, 1, {0, 216}, {320, 784}},
        {"fitting 1024 high", {576, 1024}, 1.8, {0, 0.8}, {576, 1023.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowTransform transform(kScreen, kScreenScale);
        // Window units and drawable pixels are equal here, so the density is 1.
        transform.setWindowSize(c.window, c.window);
        EXPECT_NEAR(transform.scale(), c.scale, 1e-9);
        const kit::Point topLeft = transform.windowPoint({0, 0});
        const kit::Point bottomRight = transform.windowPoint({kScreen.width, kScreen.height});
        EXPECT_NEAR(topLeft.x, c.topLeft.x, 1e-9);
        EXPECT_NEAR(topLeft.y, c.topLeft.y, 1e-9);
        EXPECT_NEAR(bottomRight.x, c.bottomRight.x, 1e-9);
        EXPECT_NEAR(bottomRight.y, c.bottomRight.y, 1e-9);
        // And back: a window position gives the screen point drawn there.
        const kit::Point middle = transform.screenPoint({(topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2});
        EXPECT_NEAR(middle.x, kScreen.width / 2, 1e-9);
        EXPECT_NEAR(middle.y, kScreen.height / 2, 1e-9);
    }
}

TEST(WindowTransform, AHighDensityWindowDrawsInPixelsWhatItMapsInWindowUnits)
{
    WindowTransform transform(kScreen, kScreenScale);
    // 320 by 568 window units backed by 640 by 1136 pixels give density 2.
    transform.setWindowSize({320, 568}, {640, 1136});
    EXPECT_EQ(transform.pixelDensity(), 2);
    // The scale is 1 in window units, so a window position is the same screen point.
    EXPECT_EQ(transform.screenPoint({100, 200}), (kit::Point{100, 200}));
    const kit::Rect drawn = transform.drawableScreenArea();
    // The drawable area is given in pixels, not window units.
    EXPECT_EQ(drawn, (kit::Rect{0, 0, 640, 1136}));
}

TEST(WindowTransform, TheFirstWindowIsTheNativeSizeOrTheLargestThatFitsTheDesktop)
{
    struct Case {
        const char* name;
        kit::Size usable;
        double allowance;
        double density;
        kit::Size expected;
    };
    // Native is 640 by 1136 divided by the density. When that does not fit, the height is the
    // usable height less the allowance and the width follows the screen's shape, rounded down:
    // 1024 − 32 = 992, and 320 × 992 / 568 ≈ 558.9 gives 558. A 600-high desktop gives 338, and a
    // zero usable area falls back to native.
    const Case cases[] = {
        {"a tall desktop: native", {1920, 1400}, 32, 1, {640, 1136}},
        {"1280 x 1024: fitted below the title bar", {1280, 1024}, 32, 1, {558, 992}},
        {"a wide low desktop", {1920, 600}, 0, 1, {338, 600}},
        {"HiDPI: native pixels in half as many units", {1920, 1400}, 32, 2, {320, 568}},
        {"no usable area known: native", {0, 0}, 32, 1, {640, 1136}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowTransform::windowSizeFitting(kScreen, kScreenScale, c.usable, c.allowance, c.density),
                  c.expected);
    }
}

class ScreenWindowSizeTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        std::string error;
        screenWindow = ScreenWindow::open(kit::Screen::main(), "test", error);
        ASSERT_TRUE(screenWindow) << error;
        window = env.makeKeyWindow(kit::Color::white());
    }

    void TearDown() override
    {
        screenWindow.reset();
        WindowTest::TearDown();
    }

    void resize(kit::Size size)
    {
        SDL_SetWindowSize(screenWindow->window(), int(size.width), int(size.height));
        // The transform is recomputed after the SDL resize so that the clicks and reads below use
        // the new size.
        screenWindow->updateTransform();
    }

    // The colour the window shows at a window position, read back from what
    // was presented.
    kit::Color shownAt(kit::Point windowPoint)
    {
        const double density = screenWindow->transform().pixelDensity();
        // Window units are multiplied by the density and rounded to the nearest pixel.
        SDL_Rect pixel{int(std::lround(windowPoint.x * density)), int(std::lround(windowPoint.y * density)), 1, 1};
        Uint32 argb = 0;
        EXPECT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(screenWindow->window()), &pixel, SDL_PIXELFORMAT_ARGB8888,
                                       &argb, 4),
                  0)
            << SDL_GetError();
        // Splits the ARGB8888 value into its red, green and blue bytes; alpha is dropped.
        return kit::Color::rgb(int((argb >> 16) & 0xff), int((argb >> 8) & 0xff), int(argb & 0xff));
    }

    std::unique_ptr<ScreenWindow> screenWindow;
    std::shared_ptr<kit::Window> window;
};

TEST_F(ScreenWindowSizeTest, TheWindowFitsTheDesktopAndKeepsTheScreensShape)
{
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(screenWindow->window(), &width, &height);
    EXPECT_LE(height, usable.h);
    EXPECT_LE(width, usable.w);
    // Width over height must match 320 / 568 within 0.01, however much the window had to shrink.
    EXPECT_NEAR(double(width) / height, kScreen.width / kScreen.height, 0.01);
    // The transform's window size matches what SDL reports, in window units.
    EXPECT_EQ(screenWindow->transform().windowSize(), (kit::Size{double(width), double(height)}));
}

TEST_F(ScreenWindowSizeTest, AtEverySizeAClickLandsOnTheButtonDrawnUnderIt)
{
    // A red button in the lower right quarter of a white screen.
    auto button = kit::Button::create({{200, 400}, {80, 60}});
    button->setBackgroundColor(kit::Color::red());
    window->addSubview(button);
    int taps = 0;
    auto target = std::make_shared<int>(0);
    button->addTarget(target, "count", kit::ControlEvents::TouchUpInside, [&](kit::Control&) { ++taps; });
    MouseTouchInput mouse(kit::Screen::main(), screenWindow->transform());

    // Native, half, the fitted 1024-high size, and one wider and one taller than the screen's
    // shape, so the button is checked with bars at the sides and with bars above and below.
    for (const kit::Size size : {kit::Size{640, 1136}, kit::Size{320, 568}, kit::Size{576, 1024},
                                 kit::Size{900, 700}, kit::Size{300, 900}}) {
        SCOPED_TRACE(std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
        resize(size);
        screenWindow->present();
        // The button's middle, where the window shows it: red there, and a
        // click there is a tap on it.
        const kit::Point onButton = screenWindow->transform().windowPoint({240, 430});
        EXPECT_EQ(shownAt(onButton), kit::Color::red());
        const int before = taps;
        for (const Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event click{};
            click.type = type;
            click.button.button = SDL_BUTTON_LEFT;
            click.button.x = int(std::lround(onButton.x));
            click.button.y = int(std::lround(onButton.y));
            mouse.handle(click);
        }
        // Exactly one tap per size: both the press and the release land on the button.
        EXPECT_EQ(taps, before + 1);
    }
}

}
