/*
 * Checks qrImageForString. Its picture has the requested side in points and that side × scale in
 * pixels, and it reads back through readQRCodes as exactly its input. Its pixels match
 * kit::QRCode's quartile encoding of the same link: black dark modules and transparent light ones
 * inside a three-module quiet zone. Drawn at its own size on a same-scale bitmap, it copies pixel
 * for pixel without any scaled copy being made. An empty link, a 2000-character link or a zero
 * side gives no picture.
 */
#include "Presentation/QRCodeGenerator.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/QRCode.h"
#include "support/QRReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Side in points; at scale 2 the picture is 320 pixels across.
constexpr double kPanelCodeSize = 160;
// The phones' screens: the older at scale 1, the newer at scale 2.
constexpr double kScreenScales[] = {1, 2};

TEST(QRCodeGenerator, ThePictureReadsBackAsTheLinkAtEachScreenScale)
{
    const std::string links[] = {
        "http://127.0.0.1:8080/index.php?d=invite&Code=AbC123",
        "http://zomarvik.example/invite?code=ab12cd",
        "https://zomarvik.example/邀请?u=小明",
    };
    for (const double scale : kScreenScales) {
        for (const auto& link : links) {
            const auto picture = QRCodeGenerator::qrImageForString(link, kPanelCodeSize, scale);
            ASSERT_TRUE(picture) << link;
            EXPECT_EQ(picture->size(), (kit::Size{kPanelCodeSize, kPanelCodeSize}));
            EXPECT_EQ(picture->pixelWidth(), static_cast<int>(kPanelCodeSize * scale));
            EXPECT_EQ(picture->pixelHeight(), static_cast<int>(kPanelCodeSize * scale));
            EXPECT_EQ(picture->scale(), scale);
            EXPECT_EQ(readQRCodes(*picture), std::vector<std::string>{link});
        }
    }
}

TEST(QRCodeGenerator, BlackModulesOnTransparencyInsideAQuietZoneOfThreeModules)
{
    const std::string link = "http://zomarvik.example/invite?code=ab12cd";
    const auto code = kit::QRCode::encode(link, kit::QRErrorCorrection::Quartile);
    ASSERT_TRUE(code);
    for (const double scale : kScreenScales) {
        const auto picture = QRCodeGenerator::qrImageForString(link, kPanelCodeSize, scale);
        ASSERT_TRUE(picture);
        const int pixels = picture->pixelWidth();
        // The pixel side is split over the code's width plus three quiet modules on each side; a
        // 29-module code at scale 2 gives 320 / 35 ≈ 9.14 pixels per module.
        const double side = pixels / double(code->width() + 6);
        const double quietZone = 3 * side;

        // Inside the quiet zone and the light modules nothing is drawn.
        EXPECT_EQ(picture->pixelAt(0, 0).alpha(), 0);
        // The last pixel still inside the top-left quiet zone.
        EXPECT_EQ(picture->pixelAt(int(quietZone) - 1, int(quietZone) - 1).alpha(), 0);
        EXPECT_EQ(picture->pixelAt(pixels - 1, pixels - 1).alpha(), 0);
        // Every module's centre shows its colour.
        for (int row = 0; row < code->width(); ++row) {
            for (int column = 0; column < code->width(); ++column) {
                const kit::Color pixel =
                    picture->pixelAt(int(quietZone + (column + 0.5) * side), int(quietZone + (row + 0.5) * side));
                if (code->isDark(row, column)) {
                    ASSERT_EQ(pixel, kit::Color::black()) << scale << ": " << row << "," << column;
                } else {
                    ASSERT_EQ(pixel.alpha(), 0) << scale << ": " << row << "," << column;
                }
            }
        }
    }
}

// Drawn at its size on a screen of its scale, the picture's pixels are copied
// one for one: no pixel is blurred by stretching, and no scaled copy is made.
TEST(QRCodeGenerator, DrawnAtItsSizeItsPixelsAreCopiedUnchanged)
{
    constexpr double kScale = 2;
    constexpr kit::Point kOrigin{20, 30};
    const auto picture = QRCodeGenerator::qrImageForString("http://zomarvik.example/invite?code=ab12cd",
                                                           kPanelCodeSize, kScale);
    ASSERT_TRUE(picture);
    kit::BitmapContext screen({kPanelCodeSize + 2 * kOrigin.x, kPanelCodeSize + 2 * kOrigin.y}, kScale);
    screen.drawImage(*picture, {kOrigin, picture->size()});
    const auto drawn = screen.makeImage();

    // The origin in pixels: (20, 30) at scale 2 becomes (40, 60).
    const int left = int(kOrigin.x * kScale);
    const int top = int(kOrigin.y * kScale);
    for (int y = 0; y < picture->pixelHeight(); ++y)
        for (int x = 0; x < picture->pixelWidth(); ++x)
            ASSERT_EQ(drawn->pixelAt(left + x, top + y), picture->pixelAt(x, y)) << x << "," << y;
    // A count of zero shows drawing used the picture as it is, with no scaled copy.
    EXPECT_EQ(picture->downscaledCopyCount(), 0);
}

TEST(QRCodeGenerator, NoLinkNoPicture)
{
    EXPECT_FALSE(QRCodeGenerator::qrImageForString("", kPanelCodeSize, 2));
    EXPECT_FALSE(QRCodeGenerator::qrImageForString(std::string(2000, 'a'), kPanelCodeSize, 2));
    EXPECT_FALSE(QRCodeGenerator::qrImageForString("http://zomarvik.example", 0, 2));
}

}
