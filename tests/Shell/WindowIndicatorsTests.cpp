/*
 * Checks how the shell shows the phone's state over the emulated screen.
 * WindowIndicators::current() turns airplane mode, accelerometer use and the application's
 * background state into a Shown value of badge texts and a dimming. drawBadges renders badge texts
 * into a bitmap at a pixel density, and topRoom measures how far down a screen picture stays one
 * colour per row. The ScreenWindow tests present real frames and read pixels back through the SDL
 * renderer, so the application must be launched in SetUp and airplane mode, which is global, must
 * be left off.
 */
#include "WindowIndicators.h"

#include "Device/Device.h"
#include "Device/MotionManager.h"
#include "Graphics/BitmapContext.h"
#include "Net/AirplaneMode.h"
#include "Presentation/HeadToolBar.h"
#include "ScreenWindow.h"
#include "ShellInput.h"
#include "ShellTestFixture.h"
#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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
        // Launched with a bare delegate so that enterBackground and enterForeground below have an
        // application to move between states.
        kit::Application::shared().launch(std::make_shared<kit::ApplicationDelegate>());
    }

    void TearDown() override
    {
        // Airplane mode is process-wide; switching it off here keeps a test that stops early from
        // leaving its badge in the next test's expectations.
        kit::AirplaneMode::setOn(false);
        WindowTest::TearDown();
    }
};

TEST_F(WindowIndicatorsTest, ThePhonesStateShowsAsBadgesAndTheBackgroundDimsThePicture)
{
    // With nothing set, no badge shows and nothing is dimmed.
    EXPECT_TRUE(WindowIndicators::current().isEmpty());

    kit::AirplaneMode::setOn(true);
    EXPECT_EQ(WindowIndicators::current(), (Shown{{WindowIndicators::kAirplaneModeText}, Dimming::None}));

    auto watch = kit::MotionManager::create();
    // Starting accelerometer updates, even with a handler that does nothing, adds the shake text
    // to a third list of Shown, kept apart from the airplane badge.
    watch->startAccelerometerUpdates([](const kit::Acceleration&) {});
    EXPECT_EQ(WindowIndicators::current(),
              (Shown{{WindowIndicators::kAirplaneModeText}, Dimming::None, {WindowIndicators::kShakeText}}));

    kit::Application::shared().enterBackground();
    // In the background the background badge joins the airplane one and the picture is dimmed,
    // while the shake text is no longer expected although the updates were never stopped.
    EXPECT_EQ(WindowIndicators::current(),
              (Shown{{WindowIndicators::kAirplaneModeText, WindowIndicators::kBackgroundText}, Dimming::Dimmed}));

    kit::Application::shared().enterForeground();
    watch->stopAccelerometerUpdates();
    kit::AirplaneMode::setOn(false);
    // Undoing all three states returns current() to empty.
    EXPECT_TRUE(WindowIndicators::current().isEmpty());
}

TEST_F(WindowIndicatorsTest, BadgesAreDrawnOnADarkPlateAtThePixelDensity)
{
    // An empty list of texts draws nothing, so the result is falsy.
    EXPECT_FALSE(WindowIndicators::drawBadges({}, 1));
    const auto one = WindowIndicators::drawBadges({WindowIndicators::kBackgroundText}, 1);
    const auto two = WindowIndicators::drawBadges({WindowIndicators::kBackgroundText}, 2);
    ASSERT_TRUE(one && two);
    // The plate is laid out in points: at density 2 the same text takes twice the pixel width.
    EXPECT_EQ(two->pixelWidth(), 2 * one->pixelWidth());
    const auto picture = one->makeImage();
    // Pixel (1, 1) sits just inside the edge, on the plate rather than the text, so its red
    // channel shows how dark the plate is.
    const kit::Color corner = picture->pixelAt(1, 1);
    EXPECT_LT(corner.red255(), 40);
    // White text somewhere on the plate.
    int bright = 0;
    for (int x = 0; x < picture->pixelWidth(); ++x) {
        // Only the middle pixel row is scanned; one bright pixel there is enough to show that text
        // was drawn.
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
    // A white key window under one button as large as the whole 320 by 568 screen, so any click on
    // the screen is a tap on it.
    auto window = env.makeKeyWindow(kit::Color::white());
    auto button = kit::Button::create({{0, 0}, {320, 568}});
    window->addSubview(button);
    int taps = 0;
    auto target = std::make_shared<int>(0);
    button->addTarget(target, "count", kit::ControlEvents::TouchUpInside, [&](kit::Control&) { ++taps; });
    ShellInput input(screenWindow->transform());
    // The screen point (160, 400) in window units; both the clicks and the pixel reads below use
    // it.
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
        // Window units are multiplied by the pixel density to address the renderer's pixels.
        SDL_Rect pixel{int(middle.x * density), int(middle.y * density), 1, 1};
        Uint32 argb = 0;
        SDL_RenderReadPixels(SDL_GetRenderer(screenWindow->window()), &pixel, SDL_PIXELFORMAT_ARGB8888, &argb, 4);
        // The low byte of an ARGB8888 pixel is blue; on the white window it is 255 unless the
        // picture is dimmed.
        return int(argb & 0xff);
    };

    screenWindow->present();
    EXPECT_EQ(shownAtMiddle(), 255);
    click();
    EXPECT_EQ(taps, 1);

    kit::Application::shared().enterBackground();
    // presentIfNeeded returns true only when it drew a frame, so the change of state alone must
    // cause one.
    EXPECT_TRUE(screenWindow->presentIfNeeded()) << "going to the background drew no frame";
    // Dimming by kBackgroundDimming scales the white channel to 255 × (1 − kBackgroundDimming),
    // give or take 2 for rounding.
    EXPECT_NEAR(shownAtMiddle(), 255 * (1 - WindowIndicators::kBackgroundDimming), 2);
    click();
    // The click still goes through ShellInput in the background but must not reach the button.
    EXPECT_EQ(taps, 1) << "a click reached the application in the background";

    kit::Application::shared().enterForeground();
    EXPECT_TRUE(screenWindow->presentIfNeeded());
    EXPECT_EQ(shownAtMiddle(), 255);
    click();
    EXPECT_EQ(taps, 2);
}

// The room of the top badges is the picture's first rows while each shows
// one colour alone: above a top bar's title, say.
TEST_F(WindowIndicatorsTest, TheTopBadgesRoomEndsWhereThePictureShowsSomething)
{
    constexpr double kScale = 2;
    const struct {
        const char* name;
        // Where the first thing shows, in points from the top; nothing at all
        // when negative.
        double firstShown;
        double room;
    } cases[] = {
        {"a title under the status bar", 31, 31},
        {"a title in a bar at the top", 12.5, 12.5},
        {"something at the very top", 0, WindowIndicators::kStatusBarPoints},
        {"something just below the top", 4, WindowIndicators::kStatusBarPoints},
        {"nothing shown", -1, WindowIndicators::kMostTopRoomPoints},
    };
    // Each picture is white with a 64-point orange bar at the top; the optional 40 by 18 box at x
    // 140 is near-white, so it differs from the bar in the rows it covers. At scale 2 the
    // 12.5-point case starts the box at pixel row 25. A box starting at 0 or 4 points yields
    // kStatusBarPoints rather than its own position, and with no box the room stops at
    // kMostTopRoomPoints.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::BitmapContext picture({320, 568}, kScale);
        picture.fillRect({0, 0, 320, 568}, kit::Color::white());
        picture.fillRect({0, 0, 320, 64}, kit::Color::rgb(255, 170, 25));
        if (c.firstShown >= 0)
            picture.fillRect({140, c.firstShown, 40, 18}, kit::Color::rgb(250, 250, 250));
        EXPECT_DOUBLE_EQ(WindowIndicators::topRoom(picture), c.room);
    }
}

// A form's top bar, on either phone, in windows of several sizes: with
// airplane mode on, every pixel the title draws shows as it does without.
TEST_F(WindowIndicatorsTest, TheAirplaneBadgeHidesNothingOfAFormsTitleOnEitherPhoneAtEveryWindowSize)
{
    constexpr const char* kTitle = "Q币兑换";
    constexpr kit::Color kBar = kit::Color::rgb(255, 170, 25);
    // The bar's colour as the window's pixels hold it (ARGB8888).
    constexpr std::uint32_t kBarPixel = 0xffffaa19;
    // Each phone reconfigures the main screen before the window opens, so the ScreenWindow and the
    // bar are built at that phone's size.
    for (const char* phone : {"iphone5", "iphone4"}) {
        SCOPED_TRACE(phone);
        const auto device = kit::Device::named(phone);
        ASSERT_TRUE(device);
        kit::Device::setCurrent(*device);
        kit::Screen::main().configureForDevice(*device);
        std::string error;
        auto screenWindow = ScreenWindow::open(kit::Screen::main(), "test", error);
        ASSERT_TRUE(screenWindow) << error;
        auto window = env.makeKeyWindow(kit::Color::white());
        auto bar = HeadToolBar::create(kTitle, "返回", nullptr, nullptr, kit::Value(5000), kBar);
        window->addSubview(bar);
        std::shared_ptr<kit::Label> title;
        // The title is the bar's Label child whose text equals kTitle; the test fails if none
        // matches.
        for (const auto& subview : bar->subviews()) {
            const auto label = std::dynamic_pointer_cast<kit::Label>(subview);
            if (label && label->text() == kTitle)
                title = label;
        }
        ASSERT_TRUE(title);
        // The title's rectangle in screen points stays fixed for the phone and is mapped to window
        // units again at each window size.
        const kit::Point titleTopLeft = title->convertPointToScreen({0, 0});
        const kit::Rect titleOnScreen{titleTopLeft.x, titleTopLeft.y, title->bounds().width(),
                                      title->bounds().height()};

        const double scale = kit::Screen::main().scale();
        const kit::Size native{kit::Screen::main().bounds().width() * scale,
                               kit::Screen::main().bounds().height() * scale};
        for (const double fraction : {1.0, 0.75, 0.5, 0.3}) {
            SCOPED_TRACE(fraction);
            // The window is shrunk to 100%, 75%, 50% and 30% of the screen's native pixel size.
            SDL_SetWindowSize(screenWindow->window(), int(native.width * fraction), int(native.height * fraction));
            const auto titlePixels = [&] {
                screenWindow->present();
                const kit::Rect shown = screenWindow->transform().windowRect(titleOnScreen);
                const double density = screenWindow->transform().pixelDensity();
                // Flooring the origin and taking the ceiling of the size widen the read to every
                // pixel the title touches at fractional scales.
                const SDL_Rect area{int(std::floor(shown.minX() * density)), int(std::floor(shown.minY() * density)),
                                    int(std::ceil(shown.width() * density)), int(std::ceil(shown.height() * density))};
                std::vector<std::uint32_t> pixels(std::size_t(area.w) * std::size_t(area.h));
                EXPECT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(screenWindow->window()), &area,
                                               SDL_PIXELFORMAT_ARGB8888, pixels.data(), area.w * 4),
                          0)
                    << SDL_GetError();
                return pixels;
            };
            // Both frames are read from the same area at the same size, one without the badge and
            // one with it, so their pixels compare index by index.
            kit::AirplaneMode::setOn(false);
            const auto plain = titlePixels();
            kit::AirplaneMode::setOn(true);
            const auto withBadge = titlePixels();
            std::size_t drawn = 0;
            std::size_t hidden = 0;
            for (std::size_t pixel = 0; pixel < plain.size(); ++pixel) {
                // Pixels in the bar's own colour are background, not title, and are left out of
                // both counts.
                if (plain[pixel] == kBarPixel)
                    continue;
                ++drawn;
                hidden += withBadge[pixel] != plain[pixel] ? 1 : 0;
            }
            EXPECT_GT(drawn, 20u) << "the title shows";
            EXPECT_EQ(hidden, 0u) << "of " << drawn << " pixels of the title";
            // Exactly one badge area is reported, and at over 4 units high the badge has shrunk to
            // clear the title but has not vanished.
            ASSERT_EQ(screenWindow->badgeAreas().size(), 1u);
            EXPECT_GT(screenWindow->badgeAreas().front().height(), 4) << "the badge still shows";
        }
        // Switched off before the next phone so that its plain frame has no badge.
        kit::AirplaneMode::setOn(false);
    }
}

}
