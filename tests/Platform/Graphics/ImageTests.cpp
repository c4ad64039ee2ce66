/*
 * Tests Image: named lookup at screen scales, PNG and JPEG encoding and decoding, and the refusal
 * of damaged, oversized or overly progressive input. Further tests cover decoding on several
 * threads, cropping, scaling, reuse of downscaled copies, one-pixel colour images and stretchable
 * caps. Pictures are drawn with BitmapContext, as four coloured quadrants or one solid colour, and
 * read back with pixelAt. NamedImageTest points Image's search paths at a fresh temporary folder
 * for each test and restores the defaults afterwards, so lookups see only the files that test
 * writes.
 */
#include "Graphics/Image.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/JpegCodec.h"
#include "support/ProgressiveJpeg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include <unistd.h>

namespace kit {
namespace {

constexpr Color kRed = Color::rgb(255, 0, 0);
constexpr Color kBlue = Color::rgb(0, 0, 255);
constexpr Color kGreen = Color::rgb(0, 255, 0);
constexpr Color kOrange = Color::rgb(255, 170, 25);

// A picture of `pixels` × `pixels` at scale 1 in four quadrants: red, blue
// (top), green, orange (bottom).
std::shared_ptr<const Image> quadrants(int pixels)
{
    const double half = pixels / 2.0;
    BitmapContext context({static_cast<double>(pixels), static_cast<double>(pixels)}, 1);
    context.fillRect({0, 0, half, half}, kRed);
    context.fillRect({half, 0, half, half}, kBlue);
    context.fillRect({0, half, half, half}, kGreen);
    context.fillRect({half, half, half, half}, kOrange);
    return context.makeImage();
}

std::shared_ptr<const Image> solid(Size size, double scale, Color color)
{
    BitmapContext context(size, scale);
    context.fillRect({0, 0, size.width, size.height}, color);
    return context.makeImage();
}

void expectNear(Color actual, Color expected, double tolerance)
{
    EXPECT_NEAR(actual.red255(), expected.red255(), tolerance);
    EXPECT_NEAR(actual.green255(), expected.green255(), tolerance);
    EXPECT_NEAR(actual.blue255(), expected.blue255(), tolerance);
    // Alpha is in 0–1, so the 0–255 tolerance is divided by 255.
    EXPECT_NEAR(actual.alpha(), expected.alpha(), tolerance / 255);
}

class NamedImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep concurrent runs and separate tests from sharing files.
        folder = std::filesystem::temp_directory_path() /
                 ("kit-images-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        Image::setSearchPaths({folder});
    }

    void TearDown() override
    {
        // Restoring the defaults lets later tests such as ResourceImageTest find the application
        // pictures.
        Image::setSearchPaths(Image::defaultSearchPaths());
        std::filesystem::remove_all(folder);
    }

    void writePicture(const std::string& fileName, int pixels)
    {
        // A solid orange picture of pixels × pixels at scale 1, as PNG.
        const Bytes bytes = solid({static_cast<double>(pixels), static_cast<double>(pixels)}, 1, kOrange)->pngData();
        std::ofstream(folder / fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path folder;
};

TEST_F(NamedImageTest, PrefersDoubleScaleOnADoubleScaleScreen)
{
    writePicture("icon.png", 10);
    writePicture("icon@2x.png", 20);
    writePicture("only@2x.png", 8);

    struct Case {
        const char* name;
        double screenScale;
        double expectedScale;
        int expectedPixels;
    };
    const Case cases[] = {
        {"icon", 2, 2, 20},         {"icon.png", 2, 2, 20},    {"icon.png", 1, 1, 10},
        {"icon@2x.png", 1, 2, 20},  {"icon@2x", 2, 2, 20},     {"only.png", 1, 2, 8},
        {"ICON.PNG", 1, 0, 0},  // names are case-sensitive
    };
    for (const Case& c : cases) {
        const auto image = Image::named(c.name, c.screenScale);
        if (c.expectedPixels == 0) {
            EXPECT_EQ(image, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->scale(), c.expectedScale) << c.name;
        EXPECT_EQ(image->pixelWidth(), c.expectedPixels) << c.name;
        // Size in points is pixels over scale: 20 / 2 = 10.
        EXPECT_EQ(image->size().width, c.expectedPixels / c.expectedScale) << c.name;
    }
    // Two lookups of the same name and scale give the same shared pointer.
    EXPECT_EQ(Image::named("icon", 2), Image::named("icon", 2));
}

TEST_F(NamedImageTest, NamesThatAreNotPlainFileNamesFindNothing)
{
    writePicture("icon.png", 4);
    std::filesystem::create_directories(folder / "inner");
    writePicture("inner/deep.png", 4);
    // Empty, missing, subfolder, parent and absolute names all find nothing, even though
    // inner/deep.png exists.
    for (const char* name : {"", "missing", "inner/deep", "../icon", "/etc/passwd", ".."}) {
        EXPECT_EQ(Image::named(name, 2), nullptr) << name;
    }
}

TEST(ResourceImageTest, ApplicationPicturesExistAtBothScalesWithTheirPointSizes)
{
    struct Case {
        const char* name;
        Size points;
    };
    const Case cases[] = {
        {"1_1.png", {80, 48}},    {"1_2.png", {80, 48}},       {"2_1.png", {80, 48}},    {"2_2.png", {80, 48}},
        {"3_1.png", {80, 48}},    {"3_2.png", {80, 48}},       {"4_1.png", {80, 48}},    {"4_2.png", {80, 48}},
        {"laba.png", {15, 15}},   {"icon_no.png", {15, 15}},   {"icon_yes.png", {15, 15}},
        {"tipBean.png", {17, 17}}, {"loadingView1.png", {40, 40}}, {"loadingView8.png", {40, 40}},
        {"ischeck.png", {17, 17}}, {"nockeck.png", {17, 17}},  {"tmalert.png", {30, 30}},
        {"touxiang2.png", {60, 60}}, {"dengpao_red@2x.png", {17, 18}}, {"a3.png", {100, 80}},
        {"tips_3.png", {14, 14}},  {"back.png", {12, 20}},      {"back_sel.png", {12, 20}},
        {"pic_def.png", {80, 80}}, {"appIcon.png", {57, 57}},   {"tipNumber.png", {21, 21}},
    };
    for (const Case& c : cases) {
        for (const double screenScale : {1.0, 2.0}) {
            const auto image = Image::named(c.name, screenScale);
            ASSERT_NE(image, nullptr) << c.name;
            // The point size is the same at both screen scales, whichever file was picked.
            EXPECT_EQ(image->size(), c.points) << c.name << " at scale " << screenScale;
        }
    }
}

TEST(ImageCodecTest, PngRoundTripKeepsEveryPixel)
{
    BitmapContext context({6, 4}, 1);
    context.fillRect({0, 0, 3, 4}, kOrange);
    context.fillRect({3, 0, 2, 4}, kBlue);
    const auto original = context.makeImage();

    const auto decoded = Image::decode(original->pngData());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixelWidth(), 6);
    EXPECT_EQ(decoded->pixelHeight(), 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(decoded->pixelAt(x, y), original->pixelAt(x, y)) << x << "," << y;
        }
    }
    // Pixel column 5 was never filled, as the fills cover columns 0 to 4, so its transparency must
    // survive the round trip.
    EXPECT_EQ(decoded->pixelAt(5, 0), Color::clear());
}

TEST(ImageCodecTest, JpegRoundTripKeepsSizeAndColoursWithinTolerance)
{
    const auto original = quadrants(32);
    const Bytes best = original->jpegData(1);
    const Bytes smallest = original->jpegData(0);
    // Quality 0 must encode smaller than quality 1.
    EXPECT_LT(smallest.size(), best.size());

    // Decoded at scale 2, so 32 pixels make 16 points.
    const auto decoded = Image::decode(original->jpegData(0.9), 2);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->pixelWidth(), 32);
    EXPECT_EQ(decoded->size(), (Size{16, 16}));
    constexpr double kTolerance = 12;
    expectNear(decoded->pixelAt(8, 8), kRed, kTolerance);
    expectNear(decoded->pixelAt(24, 8), kBlue, kTolerance);
    expectNear(decoded->pixelAt(8, 24), kGreen, kTolerance);
    expectNear(decoded->pixelAt(24, 24), kOrange, kTolerance);
}

TEST(ImageCodecTest, DamagedOrForeignBytesDecodeToNothing)
{
    const Bytes png = quadrants(16)->pngData();
    const Bytes jpeg = quadrants(16)->jpegData(0.8);
    // A fixed seed gives the same noise on every run.
    std::mt19937 generator(7);
    Bytes noise(4096);
    for (auto& byte : noise) {
        byte = static_cast<std::uint8_t>(generator());
    }
    // Three bytes of the JPEG's header, then noise; the PNG case below keeps the 8-byte signature.
    Bytes jpegHeaderThenNoise(jpeg.begin(), jpeg.begin() + 3);
    jpegHeaderThenNoise.insert(jpegHeaderThenNoise.end(), noise.begin(), noise.end());
    Bytes pngHeaderThenNoise(png.begin(), png.begin() + 8);
    pngHeaderThenNoise.insert(pngHeaderThenNoise.end(), noise.begin(), noise.end());

    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"noise", noise},
        {"png cut in half", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2))},
        {"png signature only", Bytes(png.begin(), png.begin() + 8)},
        {"png header then noise", pngHeaderThenNoise},
        {"jpeg cut in half", Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2))},
        {"jpeg header then noise", jpegHeaderThenNoise},
        {"html error page", Bytes{'<', 'h', 't', 'm', 'l', '>'}},
    };
    for (const auto& [label, bytes] : cases) {
        EXPECT_EQ(Image::decode(bytes), nullptr) << label;
    }
}

TEST(ImageCodecTest, RefusesPicturesAboveThePixelCap)
{
    const auto picture = quadrants(20);
    for (const Bytes& bytes : {picture->pngData(), picture->jpegData(0.8)}) {
        // A 20 × 20 picture has 400 pixels, so a cap of 400 lets it through and 399 refuses it.
        EXPECT_NE(Image::decode(bytes, 1, 400), nullptr);
        EXPECT_EQ(Image::decode(bytes, 1, 399), nullptr);
    }
    // A PNG that claims to be 100000 × 100000 is refused from its header.
    Bytes forged = picture->pngData();
    const std::uint8_t huge[] = {0x00, 0x01, 0x86, 0xA0};
    // In a PNG the IHDR width is at bytes 16–19 and the height at 20–23, both big-endian.
    std::copy(std::begin(huge), std::end(huge), forged.begin() + 16);
    std::copy(std::begin(huge), std::end(huge), forged.begin() + 20);
    EXPECT_EQ(Image::decode(forged), nullptr);
    // Sides near 2^32 must be refused without their product overflowing.
    const std::uint8_t nearLimit[] = {0xFE, 0x4D, 0x44, 0x07};
    std::copy(std::begin(nearLimit), std::end(nearLimit), forged.begin() + 16);
    std::copy(std::begin(nearLimit), std::end(nearLimit), forged.begin() + 20);
    EXPECT_EQ(Image::decode(forged), nullptr);
}

TEST(ImageCodecTest, AProgressiveJpegOfMoreScansThanTheCapGivesNothing)
{
    // Decoding succeeds up to JpegCodec::kMostScans scans and gives nothing from one scan more.
    const struct {
        int scans;
        bool decoded;
    } cases[] = {
        {11, true},
        {JpegCodec::kMostScans, true},
        {JpegCodec::kMostScans + 1, false},
        {kProgressiveJpegMostScans, false},
    };
    for (const auto& row : cases) {
        const auto bytes = progressiveJpeg(64, 48, row.scans);
        EXPECT_EQ(Image::decode(Bytes(bytes.begin(), bytes.end())) != nullptr, row.decoded) << row.scans << " scans";
    }
}

TEST(ImageCodecTest, DecodesOnSeveralThreadsAtOnce)
{
    constexpr int kThreads = 4;
    const auto picture = quadrants(64);
    const Bytes png = picture->pngData();
    const Bytes jpeg = picture->jpegData(0.9);
    // Even slots decode PNG and odd slots JPEG, each thread writing only its own slot.
    std::vector<std::shared_ptr<const Image>> decoded(2 * kThreads);
    std::vector<std::thread> threads;
    for (std::size_t index = 0; index < decoded.size(); ++index) {
        threads.emplace_back([&, index] { decoded[index] = Image::decode(index % 2 == 0 ? png : jpeg); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (const auto& image : decoded) {
        ASSERT_NE(image, nullptr);
        // Pixel (48, 48) is in the orange bottom-right quadrant of the 64-pixel picture.
        expectNear(image->pixelAt(48, 48), kOrange, 12);
    }
}

TEST(ImageTest, CropTakesAPixelRectangleRoundedOutwardsAndLimitedToThePicture)
{
    const auto picture = quadrants(8);
    const auto topRight = picture->cropped({4, 0, 4, 4});
    ASSERT_NE(topRight, nullptr);
    EXPECT_EQ(topRight->pixelWidth(), 4);
    EXPECT_EQ(topRight->pixelAt(0, 0), kBlue);
    EXPECT_EQ(topRight->pixelAt(3, 3), kBlue);

    // {3.5, 3.5, 1, 1} rounded outwards covers pixels 3 to 4 across the centre: 2 pixels wide, red
    // at the top left and orange at the bottom right.
    const auto rounded = picture->cropped({3.5, 3.5, 1, 1});
    ASSERT_NE(rounded, nullptr);
    EXPECT_EQ(rounded->pixelWidth(), 2);
    EXPECT_EQ(rounded->pixelAt(0, 0), kRed);
    EXPECT_EQ(rounded->pixelAt(1, 1), kOrange);

    // 6 + 10 runs past the 8-pixel edge, so the crop keeps pixels 6 to 7; a rect wholly outside
    // gives null.
    const auto overhanging = picture->cropped({6, 6, 10, 10});
    ASSERT_NE(overhanging, nullptr);
    EXPECT_EQ(overhanging->pixelWidth(), 2);
    EXPECT_EQ(picture->cropped({20, 20, 4, 4}), nullptr);
}

TEST(ImageTest, ScaledToDrawsStretchedIntoExactlyTheSize)
{
    const auto picture = quadrants(4);
    // Stretches 4 × 4 pixels to 10 × 6 at scale 1, so the red quadrant fills the top-left 5 × 3
    // pixels.
    const auto scaled = picture->scaledTo({10, 6});
    EXPECT_EQ(scaled->pixelWidth(), 10);
    EXPECT_EQ(scaled->pixelHeight(), 6);
    EXPECT_EQ(scaled->scale(), 1);
    EXPECT_EQ(scaled->pixelAt(1, 1), kRed);
    EXPECT_EQ(scaled->pixelAt(8, 4), kOrange);

    // At scale 2 the size stays 10 × 6 points, with 20 pixels across.
    const auto doubled = picture->scaledTo({10, 6}, 2);
    EXPECT_EQ(doubled->pixelWidth(), 20);
    EXPECT_EQ(doubled->size(), (Size{10, 6}));
}

TEST(ImageTest, APictureDrawnSmallerIsScaledOnceHoweverManyFramesDrawIt)
{
    const auto picture = quadrants(40);
    // Each frame draws the 40-pixel picture into 20 points at scale 1, a downscale; the copy made
    // in the first frame serves every later one.
    for (int frame = 0; frame < 5; ++frame) {
        BitmapContext screen({20, 20}, 1);
        screen.drawImage(*picture, {0, 0, 20, 20});
        EXPECT_EQ(screen.makeImage()->pixelAt(3, 3), kRed);
        EXPECT_EQ(screen.makeImage()->pixelAt(16, 16), kOrange);
    }
    EXPECT_EQ(picture->downscaledCopyCount(), 1);

    // A new size makes a new copy; drawing at full size or larger needs none.
    BitmapContext half({10, 10}, 2);
    half.drawImage(*picture, {0, 0, 5, 5});
    EXPECT_EQ(picture->downscaledCopyCount(), 2);
    BitmapContext larger({80, 80}, 1);
    // 80 and 40 points at scale 1 are at least the picture's 40 pixels, so neither draw needs a
    // copy.
    larger.drawImage(*picture, {0, 0, 80, 80});
    larger.drawImage(*picture, {0, 0, 40, 40});
    EXPECT_EQ(picture->downscaledCopyCount(), 2);
    // Pixel (60, 10) comes from the 80-point draw, whose top-right quadrant is blue; the 40-point
    // draw covers only the top left.
    EXPECT_EQ(larger.makeImage()->pixelAt(60, 10), kBlue);
}

TEST(ImageTest, ColourImageIsOnePixelOfTheColour)
{
    const auto image = Image::withColor(kOrange);
    EXPECT_EQ(image->pixelWidth(), 1);
    EXPECT_EQ(image->pixelHeight(), 1);
    EXPECT_EQ(image->scale(), 1);
    EXPECT_EQ(image->pixelAt(0, 0), kOrange);
    // The half-transparent colour comes back within 2 per 0–255 component, allowing for rounding.
    expectNear(Image::withColor(kOrange.withAlpha(0.5))->pixelAt(0, 0), kOrange.withAlpha(0.5), 2);
}

TEST(ImageTest, StretchableImageKeepsItsCapsWhenDrawnLarger)
{
    // 5 × 5 points: a 2-point red frame around white.
    BitmapContext frame({5, 5}, 2);
    frame.fillRect({0, 0, 5, 5}, kRed);
    frame.fillRect({2, 2, 1, 1}, Color::white());
    // Caps of 2 points on each side, so only the 1-point centre stretches.
    const auto stretchable = frame.makeImage()->stretchable(2, 2);
    EXPECT_EQ(stretchable->capInsets(), (EdgeInsets{2, 2, 2, 2}));
    EXPECT_TRUE(stretchable->isStretchable());

    BitmapContext canvas({20, 20}, 1);
    canvas.drawImage(*stretchable, {0, 0, 20, 20});
    const auto drawn = canvas.makeImage();
    // At scale 1 the 20-point draw keeps 2-pixel red caps, so x = 1 and x = 18 are red and x = 3
    // is already white.
    EXPECT_EQ(drawn->pixelAt(1, 10), kRed);
    EXPECT_EQ(drawn->pixelAt(10, 1), kRed);
    EXPECT_EQ(drawn->pixelAt(18, 10), kRed);
    EXPECT_EQ(drawn->pixelAt(3, 10), Color::white());
    EXPECT_EQ(drawn->pixelAt(16, 16), Color::white());

    // Drawn without caps the frame grows with the picture.
    BitmapContext plain({20, 20}, 1);
    plain.drawImage(*frame.makeImage(), {0, 0, 20, 20});
    // Without caps the 5-point picture is scaled by 4, its red frame 8 pixels wide, so x = 3 is
    // red.
    EXPECT_EQ(plain.makeImage()->pixelAt(3, 10), kRed);
}

}
}
