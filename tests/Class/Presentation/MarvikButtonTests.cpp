/*
 * Tests MarvikButton::create and ColorChangeTo::createImageWithColor. The title, title colour,
 * font, image and background image given to create are set for the normal state, and the
 * highlighted state falls back to them. Missing arguments leave the button's defaults. The colour
 * image is a single pixel at scale 1.
 */
#include "Presentation/MarvikButton.h"

#include "Presentation/ColorChangeTo.h"
#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class MarvikButtonTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env;
};

TEST_F(MarvikButtonTest, SetsTheNormalStateAndOtherStatesFallBackToIt)
{
    const auto logo = ColorChangeTo::createImageWithColor(kit::Color::red());
    const auto background = ColorChangeTo::createImageWithColor(kit::Color::rgb(112, 166, 35));
    auto button = MarvikButton::create({20, 300, 280, 40}, std::string("立即兑换"), kit::Color::rgb(255, 170, 25),
                                       kit::Font::boldSystemFont(16), logo, background);

    EXPECT_EQ(button->frame(), (kit::Rect{20, 300, 280, 40}));
    // Nothing is set for the highlighted state, so matching values there prove it falls back to
    // the normal ones.
    for (const auto state : {kit::ControlState::Normal, kit::ControlState::Highlighted}) {
        EXPECT_EQ(button->title(state), "立即兑换");
        EXPECT_EQ(button->titleColor(state), kit::Color::rgb(255, 170, 25));
        EXPECT_EQ(button->image(state), logo);
        EXPECT_EQ(button->backgroundImage(state), background);
    }
    EXPECT_EQ(button->titleLabel()->font(), kit::Font::boldSystemFont(16));
}

TEST_F(MarvikButtonTest, MissingArgumentsKeepTheButtonDefaults)
{
    // std::nullopt and nullptr leave each property at kit::Button's own default rather than
    // clearing it.
    auto button = MarvikButton::create({0, 0, 60, 30}, std::nullopt, std::nullopt, std::nullopt, nullptr, nullptr);
    EXPECT_EQ(button->currentTitle(), "");
    EXPECT_EQ(button->currentTitleColor(), kit::Color::white());
    EXPECT_EQ(button->titleLabel()->font(), kit::Font::systemFont(kit::Button::kDefaultTitleFontSize));
    EXPECT_EQ(button->currentImage(), nullptr);
    EXPECT_EQ(button->currentBackgroundImage(), nullptr);
}

TEST_F(MarvikButtonTest, ColourImageIsOnePixelOfTheColour)
{
    // The clear colour is included so the pixel must keep a zero alpha and not come back opaque.
    for (const auto color : {kit::Color::rgb(112, 166, 35), kit::Color::rgb(195, 197, 199), kit::Color::clear()}) {
        const auto image = ColorChangeTo::createImageWithColor(color);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelWidth(), 1);
        EXPECT_EQ(image->pixelHeight(), 1);
        EXPECT_EQ(image->scale(), 1);
        EXPECT_EQ(image->pixelAt(0, 0), color);
    }
}

}
