#include "WindowIndicators.h"

#include "Device/MotionManager.h"
#include "Net/AirplaneMode.h"
#include "ScreenWindow.h"
#include "ShellInput.h"
#include "ShellTestFixture.h"
#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Shown = WindowIndicators::Shown;
using Dimming = WindowIndicators::Dimming;

class WindowIndicatorsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        kit::Application::shared().launch(std::make_shared<kit::ApplicationDelegate>());
    }

    void TearDown() override
    {
        kit::AirplaneMode::setOn(false);
        WindowTest::TearDown();
    }
};

TEST_F(WindowIndicatorsTest, ThePhonesStateShowsAsBadgesAndTheBackgroundDimsThePicture)
{
    EXPECT_TRUE(WindowIndicators::current().isEmpty());

    kit::AirplaneMode::setOn(true);
    EXPECT_EQ(WindowIndicators::current(), (Shown{{WindowIndicators::kAirplaneModeText}, Dimming::None}));

    auto watch = kit::MotionManager::create();
    watch->startAccelerometerUpdates([](const kit::Acceleration&) {});
    EXPECT_EQ(WindowIndicators::current(),
              (Shown{{WindowIndicators::kAirplaneModeText}, Dimming::None, {WindowIndicators::kShakeText}}));

    kit::Application::shared().enterBackground();
    EXPECT_EQ(WindowIndicators::current(),
              (Shown{{WindowIndicators::kAirplaneModeText, WindowIndicators::kBackgroundText}, Dimming::Dimmed}));

    kit::Application::shared().enterForeground();
    watch->stopAccelerometerUpdates();
    kit::AirplaneMode::setOn(false);
    EXPECT_TRUE(WindowIndicators::current().isEmpty());
}

TEST_F(WindowIndicatorsTest, BadgesAreDrawnOnADarkPlateAtThePixelDensity)
{
    EXPECT_FALSE(WindowIndicators::drawBadges({}, 1));
    const auto one = WindowIndicators::drawBadges({WindowIndicators::kBackgroundText}, 1);
    const auto two = WindowIndicators::drawBadges({WindowIndicators::kBackgroundText}, 2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(two->pixelWidth(), 2 * one->pixelWidth());
    const auto picture = one->makeImage();
    const kit::Color corner = picture->pixelAt(1, 1);
    EXPECT_LT(corner.red255(), 40);
    // White text somewhere on the plate.
    int bright = 0;
    for (int x = 0; x < picture->pixelWidth(); ++x) {
        if (picture->pixelAt(x, picture->pixelHeight() / 2).red255() > 200)
            ++bright;
    }
    EXPECT_GT(bright, 0);
}

TEST_F(WindowIndicatorsTest, InTheBackgroundTheWindowIsDimmedAndClicksReachNothing)
{
    std::string error;
    auto screenWindow = ScreenWindow::open(kit::Screen::main(), "test", error);
    ASSERT_TRUE(screenWindow) << error;
    auto window = env.makeKeyWindow(kit::Color::white());
    auto button = kit::Button::create({{0, 0}, {320, 568}});
    window->addSubview(button);
    int taps = 0;
    auto target = std::make_shared<int>(0);
    button->addTarget(target, "count", kit::ControlEvents::TouchUpInside, [&](kit::Control&) { ++taps; });
    ShellInput input(screenWindow->transform());
    const kit::Point middle = screenWindow->transform().windowPoint({160, 400});
    const auto click = [&] {
        for (const Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
            SDL_Event event{};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = int(std::lround(middle.x));
            event.button.y = int(std::lround(middle.y));
            input.handle(event);
        }
    };
    const auto shownAtMiddle = [&] {
        const double density = screenWindow->transform().pixelDensity();
        SDL_Rect pixel{int(middle.x * density), int(middle.y * density), 1, 1};
        Uint32 argb = 0;
        SDL_RenderReadPixels(SDL_GetRenderer(screenWindow->window()), &pixel, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        return int(argb & 0xff);
    };

    screenWindow->present();
    EXPECT_EQ(shownAtMiddle(), 255);
    click();
    EXPECT_EQ(taps, 1);

    kit::Application::shared().enterBackground();
    EXPECT_TRUE(screenWindow->presentIfNeeded()) << "going to the background drew no frame";
    EXPECT_NEAR(shownAtMiddle(), 255 * (1 - WindowIndicators::kBackgroundDimming), 2);
    click();
    EXPECT_EQ(taps, 1) << "a click reached the application in the background";

    kit::Application::shared().enterForeground();
    EXPECT_TRUE(screenWindow->presentIfNeeded());
    EXPECT_EQ(shownAtMiddle(), 255);
    click();
    EXPECT_EQ(taps, 2);
}

}
