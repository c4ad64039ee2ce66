/*
 * Checks kit::Renderer by building view trees in a UITestEnvironment with Pango text metrics,
 * rendering the main Screen to a PNG file or to an image, and probing pixels. Probes are given in
 * points and read at point times the screen's scale, so (40, 80) at scale 2 reads pixel (80, 160).
 * near() compares each colour channel within a tolerance in 0–255 units, with alpha on a 0–1
 * scale, and describe() prints a pixel that failed.
 */
#include "Rendering/Renderer.h"

#include "Graphics/Image.h"
#include "Testing/UITestEnvironment.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kit {
namespace {

// Alpha is compared against tolerance / 255, so the same tolerance stands for the same step on
// alpha's 0–1 scale as on a 0–255 channel.
bool near(const Color& actual, const Color& expected, double tolerance = 3)
{
    return std::abs(actual.red255() - expected.red255()) <= tolerance &&
           std::abs(actual.green255() - expected.green255()) <= tolerance &&
           std::abs(actual.blue255() - expected.blue255()) <= tolerance &&
           std::abs(actual.alpha() - expected.alpha()) <= tolerance / 255;
}

std::string describe(const Color& c)
{
    return std::to_string(c.red255()) + "," + std::to_string(c.green255()) + "," + std::to_string(c.blue255()) +
           " a" + std::to_string(c.alpha());
}

class RendererTest : public ::testing::Test {
protected:
    UITestEnvironment env{UITestEnvironment::Metrics::Pango};
    // The file name carries gtest's random seed and is removed in TearDown.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("zomarvik-render-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png");

    void TearDown() override { std::filesystem::remove(file); }
};

TEST_F(RendererTest, SmallScreenWithChineseTextOnColouredViews)
{
    // A screen of 160 × 120 points at scale 2 renders to the 320 × 240 pixels checked below.
    Screen::main().configure({160, 120}, 2);
    auto window = env.makeKeyWindow(Color::white());

    const Color red = Color::rgb(239, 86, 104);
    auto bar = View::create({0, 0, 160, 40});
    bar->setBackgroundColor(red);
    window->addSubview(bar);
    auto title = Label::create({0, 0, 160, 40});
    title->setText("金豆余额不足");
    title->setFont(Font::boldSystemFont(18));
    title->setTextColor(Color::white());
    title->setTextAlignment(TextAlignment::Center);
    bar->addSubview(title);

    auto card = View::create({10, 50, 60, 60});
    card->setBackgroundColor(Color::blue());
    // A radius of 20 on a 60-point square leaves the point (11, 51), one point in from the corner,
    // outside the rounded edge, so the window shows there.
    card->setCornerRadius(20);
    card->setBorderWidth(2);
    card->setBorderColor(Color::black());
    window->addSubview(card);

    auto veil = View::create({90, 50, 60, 60});
    veil->setBackgroundColor(Color::green());
    // Green at alpha 0.5 over white gives 0.5 * 0 + 0.5 * 255 = 127.5 for red and blue, while
    // green stays 255.
    veil->setAlpha(0.5);
    window->addSubview(veil);

    // The 10-point clip sits at x 140 in the bar; the 40-point black spill shows only inside it,
    // so (155, 15) still shows the bar's red.
    auto clipped = View::create({140, 0, 10, 10});
    clipped->setClipsToBounds(true);
    auto spill = View::create({0, 0, 40, 40});
    spill->setBackgroundColor(Color::black());
    clipped->addSubview(spill);
    bar->addSubview(clipped);

    auto hidden = View::create({0, 112, 160, 8});
    hidden->setBackgroundColor(Color::black());
    hidden->setHidden(true);
    window->addSubview(hidden);

    Renderer renderer(Screen::main());
    ASSERT_TRUE(renderer.renderToPNG(file));
    // Rendering clears the screen's need to redraw.
    EXPECT_FALSE(Screen::main().needsRedraw());
    const auto image = Image::fromFile(file);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->pixelWidth(), 320);
    ASSERT_EQ(image->pixelHeight(), 240);

    struct Probe {
        const char* what;
        Point point;
        Color expected;
    };
    const Probe probes[] = {
        {"bar left of the title", {4, 4}, red},
        {"window below everything", {80, 45}, Color::white()},
        {"card centre", {40, 80}, Color::blue()},
        {"card's rounded corner shows the window", {11, 51}, Color::white()},
        {"card border", {40, 51}, Color::black()},
        {"half-transparent green on white", {120, 80}, Color::rgb(127.5, 255, 127.5)},
        {"inside the clipping view", {145, 5}, Color::black()},
        {"cut off by the clip", {155, 15}, red},
        {"hidden view", {80, 116}, Color::white()},
    };
    for (const auto& probe : probes) {
        // Point coordinates are doubled to pixel coordinates for the scale-2 screen.
        const Color pixel = image->pixelAt(int(probe.point.x * 2), int(probe.point.y * 2));
        EXPECT_TRUE(near(pixel, probe.expected, 2)) << probe.what << ": " << describe(pixel);
    }

    // The title is drawn in white across the middle of the bar.
    int whitePixels = 0;
    // The scan covers points 26–134 across and 8–32 down; tolerance 20 admits the softened edges
    // of glyphs, and more than 400 whitish pixels must be found.
    for (int x = 2 * 26; x < 2 * 134; ++x) {
        for (int y = 2 * 8; y < 2 * 32; ++y) {
            whitePixels += near(image->pixelAt(x, y), Color::white(), 20) ? 1 : 0;
        }
    }
    EXPECT_GT(whitePixels, 400);
    // Nothing white to the left of the centred text.
    for (int y = 0; y < 2 * 40; ++y) {
        // Pixel column 10 is point 5, left of the centred text; all 80 pixel rows of the bar must
        // be red there.
        EXPECT_TRUE(near(image->pixelAt(10, y), red, 2)) << y;
    }
}

TEST_F(RendererTest, TransformedViewsAndImagesDrawWhereTheyShow)
{
    Screen::main().configure({100, 100}, 1);
    auto window = env.makeKeyWindow(Color::black());
    auto picture = ImageView::create(Image::withColor(Color::yellow()));
    picture->setFrame({0, 0, 40, 40});
    // Scaling by 0.5 is expected to keep the centre, drawing the 40-point frame over points 10–30,
    // so 29 is yellow and both 5 and 31 show the black window.
    picture->setTransform(Transform::scale(0.5, 0.5));
    window->addSubview(picture);

    Renderer renderer(Screen::main());
    const auto image = renderer.renderImage();
    EXPECT_TRUE(near(image->pixelAt(20, 20), Color::yellow()));
    EXPECT_TRUE(near(image->pixelAt(5, 5), Color::black()));
    EXPECT_TRUE(near(image->pixelAt(29, 29), Color::yellow()));
    EXPECT_TRUE(near(image->pixelAt(31, 31), Color::black()));
}

TEST_F(RendererTest, ATranslucentViewShowsWhatLiesUnderItOnceHoweverManyPartsItDraws)
{
    Screen::main().configure({100, 20}, 1);
    auto window = env.makeKeyWindow(Color::white());
    // Each view is 20 points wide and placed side by side along x, all at alpha 0.5.
    const auto place = [&](double x, Color background) {
        auto view = View::create({x, 0, 20, 20});
        view->setBackgroundColor(background);
        view->setAlpha(0.5);
        window->addSubview(view);
        return view;
    };
    // A plain view with nothing inside: its background alone, at its alpha.
    place(0, Color::green());
    // A translucent background at the view's alpha: the two alphas multiply.
    place(20, Color::green().withAlpha(0.5));
    // A subview over the background: inside the view the subview covers it,
    // and the whole shows the window through at the view's alpha.
    place(40, Color::green())->addSubview([] {
        auto cover = View::create({0, 0, 10, 20});
        cover->setBackgroundColor(Color::blue());
        return cover;
    }());
    // A border over the background, likewise.
    const auto framed = place(60, Color::green());
    framed->setBorderWidth(4);
    framed->setBorderColor(Color::black());

    Renderer renderer(Screen::main());
    const auto image = renderer.renderImage();
    struct Probe {
        const char* what;
        Point point;
        Color expected;
    };
    // The translucent background gives 0.5 * 0.5 = 0.25 opacity, so 255 - 0.25 * 255 = 191.25.
    // Under the subview the whole view is composited once: blue at 0.5 over white gives (127.5,
    // 127.5, 255), whereas blending blue separately over green on white would give (63.75, 127.5,
    // 191.25).
    const Probe probes[] = {
        {"plain view", {10, 10}, Color::rgb(127.5, 255, 127.5)},
        {"translucent background", {30, 10}, Color::rgb(191.25, 255, 191.25)},
        {"subview over the background", {45, 10}, Color::rgb(127.5, 127.5, 255)},
        {"background beside the subview", {55, 10}, Color::rgb(127.5, 255, 127.5)},
        {"border over the background", {61, 10}, Color::rgb(127.5, 127.5, 127.5)},
        {"inside the border", {70, 10}, Color::rgb(127.5, 255, 127.5)},
        {"the window beside them", {90, 10}, Color::white()},
    };
    for (const auto& probe : probes) {
        const Color pixel = image->pixelAt(int(probe.point.x), int(probe.point.y));
        EXPECT_TRUE(near(pixel, probe.expected, 2)) << probe.what << ": " << describe(pixel);
    }
}

}
}
