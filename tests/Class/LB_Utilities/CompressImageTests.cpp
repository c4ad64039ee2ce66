/*
 * Tests CompressImage's two operations. imageWithOldImage scales to an exact pixel size at scale 1
 * and refuses a null source or a size that cannot make a bitmap. imageWithCutImage scales to cover
 * the target, cuts out the middle at the screen scale, and returns a source smaller both ways as
 * it is. The fixture makes an iPhone5 the current device, whose screen scale is 2 as the 70-point
 * to 140-pixel cases show, and resets the device afterwards.
 */
#include "LB_Utilities/CompressImage.h"

#include "Device/Device.h"
#include "Graphics/BitmapContext.h"
#include "Graphics/Color.h"
#include "Graphics/Image.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One colour scaled to `size`, blue by default, so a test can check that the far corner pixel is
// still that colour.
std::shared_ptr<const kit::Image> solid(kit::Size size, kit::Color color = kit::Color::blue())
{
    return kit::Image::withColor(color)->scaledTo(size);
}

// Red up to `redWidth` points from the left, green after, at scale 1.
std::shared_ptr<const kit::Image> redThenGreen(kit::Size size, double redWidth)
{
    // Green fills the whole bitmap first, so the red drawn next covers the left `redWidth` points.
    kit::BitmapContext context(size);
    context.fillRect({0, 0, size.width, size.height}, kit::Color::green());
    context.fillRect({0, 0, redWidth, size.height}, kit::Color::red());
    return context.makeImage();
}

class CompressImageTest : public ::testing::Test {
protected:
    CompressImageTest() { kit::Device::setCurrent(kit::Device::iPhone5()); }
    ~CompressImageTest() override { kit::Device::resetCurrent(); }
};

TEST_F(CompressImageTest, ScalingGivesExactlyTheSizeAtScaleOne)
{
    // The same pixels wrapped at scale 2, half as many points; scaling must give the same 30 × 40
    // pixels at scale 1.
    const auto retina = kit::Image::fromSurface(solid({100, 50})->surface(), 2);
    for (const auto& source : {solid({100, 50}), retina}) {
        const auto scaled = CompressImage::imageWithOldImage(source, {30, 40});
        ASSERT_TRUE(scaled);
        EXPECT_EQ(scaled->scale(), 1);
        EXPECT_EQ(scaled->pixelWidth(), 30);
        EXPECT_EQ(scaled->pixelHeight(), 40);
        EXPECT_EQ(scaled->pixelAt(29, 39), kit::Color::blue());
    }
}

TEST_F(CompressImageTest, ScalingRefusesSizesThatMakeNoBitmap)
{
    const auto source = solid({10, 10});
    EXPECT_FALSE(CompressImage::imageWithOldImage(source, {0, 10}));
    EXPECT_FALSE(CompressImage::imageWithOldImage(source, {-5, 10}));
    // Zero, negative and far too large sizes all yield no image.
    EXPECT_FALSE(CompressImage::imageWithOldImage(source, {1e9, 1e9}));
    EXPECT_FALSE(CompressImage::imageWithOldImage(nullptr, {10, 10}));
}

TEST_F(CompressImageTest, CutScalesToCoverAndKeepsTheCentreAtTheScreenScale)
{
    // Tall: 50 × 100 is scaled by 1.4 to 70 × 140 and the middle 70 × 70 is cut, 140 pixels square
    // at scale 2. Larger both ways: 300 × 200 is scaled by 0.35 to 105 × 70 before the cut.
    const struct {
        const char* name;
        kit::Size source;
        kit::Size target;
        int pixelWidth;
        int pixelHeight;
        double scale;
    } cases[] = {
        // Scaled to 140 × 70 points at scale 2, the middle 70 × 70 cut out
        // and handed back at the source's scale 1.
        {"wide", {100, 50}, {70, 70}, 140, 140, 1},
        {"tall", {50, 100}, {70, 70}, 140, 140, 1},
        {"exactly the size", {70, 70}, {70, 70}, 140, 140, 1},
        {"larger both ways", {300, 200}, {70, 70}, 140, 140, 1},
        // The differences pick the width, and 50 × 150 falls short of 200:
        // returned scaled but uncut.
        {"short after scaling", {100, 300}, {50, 200}, 100, 300, 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto cut = CompressImage::imageWithCutImage(solid(row.source), row.target);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->pixelWidth(), row.pixelWidth);
        EXPECT_EQ(cut->pixelHeight(), row.pixelHeight);
        EXPECT_EQ(cut->scale(), row.scale);
        // The far corner pixel shows the picture fills the result to its edge.
        EXPECT_EQ(cut->pixelAt(row.pixelWidth - 1, row.pixelHeight - 1), kit::Color::blue());
    }
}

TEST_F(CompressImageTest, CutPieceIsTheMiddle)
{
    // Red over the left 30 of 100 points: scaled by 1.4 it is red up to 42,
    // and the piece starts at (140 − 70) / 2 = 35, so its left 7 points
    // (14 pixels) are red.
    const auto cut = CompressImage::imageWithCutImage(redThenGreen({100, 50}, 30), {70, 70});
    ASSERT_TRUE(cut);
    // Columns 12 and 16 sit on either side of the 14-pixel boundary between red and green.
    EXPECT_EQ(cut->pixelAt(0, 70), kit::Color::red());
    EXPECT_EQ(cut->pixelAt(12, 139), kit::Color::red());
    EXPECT_EQ(cut->pixelAt(16, 0), kit::Color::green());
    EXPECT_EQ(cut->pixelAt(139, 70), kit::Color::green());
}

TEST_F(CompressImageTest, CutUsesTheScreenScale)
{
    kit::Device device = kit::Device::iPhone5();
    // Screen scale 1, so the same 70 × 70 cut comes out as 70 × 70 pixels; the fixture's
    // destructor restores the device.
    device.setScreenScale(1);
    kit::Device::setCurrent(device);

    const auto cut = CompressImage::imageWithCutImage(solid({100, 50}), {70, 70});

    EXPECT_EQ(cut->pixelWidth(), 70);
    EXPECT_EQ(cut->pixelHeight(), 70);
}

TEST_F(CompressImageTest, PictureSmallerBothWaysComesBackItself)
{
    const auto source = solid({60, 40});
    // The very same image object comes back, and a null source gives null.
    EXPECT_EQ(CompressImage::imageWithCutImage(source, {70, 70}), source);
    EXPECT_FALSE(CompressImage::imageWithCutImage(nullptr, {70, 70}));
}

}
