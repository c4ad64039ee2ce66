/*
 * Tests where ViewTip lays out its picture and text labels for a given frame and device. The
 * fixture makes the 4-inch device current and configures the main screen for it, and it resets the
 * device afterwards. Tests that change device call useDevice before creating the tip.
 */
#include "Presentation/ViewTip.h"

#include "Device/Device.h"
#include "Graphics/Image.h"
#include "Presentation/MarvikLabel.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A plain gray picture, so only its size matters to the layout.
std::shared_ptr<const kit::Image> pictureOf(kit::Size size)
{
    return kit::Image::withColor(kit::Color::gray())->scaledTo(size);
}

class ViewTipTest : public ::testing::Test {
protected:
    ViewTipTest() { useDevice(kit::Device::iPhone5()); }
    ~ViewTipTest() override { kit::Device::resetCurrent(); }

    static void useDevice(const kit::Device& device)
    {
        kit::Device::setCurrent(device);
        kit::Screen::main().configureForDevice(device);
    }

    kit::UITestEnvironment env;
};

TEST_F(ViewTipTest, PictureStandsHigherOnTheShortScreen)
{
    const struct {
        const char* name;
        kit::Device device;
        double top;
    } cases[] = {
        {"4-inch", kit::Device::iPhone5(), 166},
        {"3.5-inch", kit::Device::iPhone4(), 90},
    };
    // Each row switches device first and then builds a tip as tall as that device's screen.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        useDevice(row.device);
        auto tip = ViewTip::create({0, 0, 320, row.device.screenHeight()});

        tip->setViewTipByImage(pictureOf({100, 80}));
        tip->setViewTipByContent("暂无兑换记录");

        // The x of 110 is (320 − 100) / 2, so the picture is centred across the width.
        EXPECT_EQ(tip->imageView()->frame(), (kit::Rect{110, row.top, 100, 80}));
        ASSERT_EQ(tip->subviews().size(), 2u);
        // The text label is expected to be the second subview, after the picture.
        auto text = std::dynamic_pointer_cast<kit::Label>(tip->subviews()[1]);
        ASSERT_TRUE(text);
        // Six points under the picture; one 14-point line is 16.8, 17 rounded up.
        EXPECT_EQ(text->frame(), (kit::Rect{0, row.top + 80 + 6, 320, 17}));
    }
}

TEST_F(ViewTipTest, ContentWithALineBreakShowsTwoCentredGreyLines)
{
    auto tip = ViewTip::create({0, 0, 320, 568});
    tip->setViewTipByImage(pictureOf({100, 80}));

    tip->setViewTipByContent("您还没有晒单\n快去兑换奖品吧");

    auto text = std::dynamic_pointer_cast<MarvikLabel>(tip->subviews().back());
    ASSERT_TRUE(text);
    // The y of 252 is 166 + 80 + 6, and the height of 34 is two 17-point lines.
    EXPECT_EQ(text->frame(), (kit::Rect{0, 252, 320, 34}));
    EXPECT_EQ(text->textAlignment(), kit::TextAlignment::Center);
    EXPECT_EQ(text->textColor(), kit::Color::rgb(137, 142, 145));
    EXPECT_EQ(text->font(), kit::Font::systemFont(14));
    EXPECT_EQ(text->numberOfLines(), 0);
}

TEST_F(ViewTipTest, LinesFollowThePicture)
{
    auto tip = ViewTip::create({0, 0, 320, 568});
    tip->setViewTipByImage(pictureOf({60, 50}));

    tip->setViewTipByStringOne("暂无记录");
    tip->setViewTipByStringTwo("下拉刷新");

    EXPECT_EQ(tip->labelOne()->frame(), (kit::Rect{0, 229, 320, 14}));
    EXPECT_EQ(tip->labelOne()->text(), "暂无记录");
    EXPECT_EQ(tip->labelOne()->textColor(), kit::Color::rgb(137, 142, 145));
    // The second line starts 5 points under the first: 229 + 14 + 5 = 248.
    EXPECT_EQ(tip->subviews().back()->frame(), (kit::Rect{0, 248, 320, 14}));

    tip->newImageViewFrame({10, 20, 60, 50});
    EXPECT_EQ(tip->imageView()->frame(), (kit::Rect{10, 20, 60, 50}));
    // The label moves with the picture: 20 + 50 + 13 = 83, the same 13-point gap as before.
    EXPECT_EQ(tip->labelOne()->frame(), (kit::Rect{0, 83, 320, 14}));
}

TEST_F(ViewTipTest, BoxedPictureIsCentredAndRaised)
{
    auto tip = ViewTip::create({0, 0, 320, 200});

    tip->setImageViewWithSize({320, 200}, pictureOf({100, 80}));

    // Centring would give a y of (200 − 80) / 2 = 60, but the picture sits 20 points higher, at
    // 40.
    EXPECT_EQ(tip->imageView()->frame(), (kit::Rect{110, 40, 100, 80}));
    EXPECT_EQ(tip->imageView()->superview(), tip);
}

}
