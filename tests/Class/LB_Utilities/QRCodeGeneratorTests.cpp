/*
 * Checks that QRCodeGenerator draws a link as a square picture of the asked size that decodes back
 * to the same text, how it places modules, and when it yields nothing. The layout test encodes the
 * link itself with Quartile correction and samples the picture at each module centre.
 */
#include "LB_Utilities/QRCodeGenerator.h"

#include "Graphics/QRCode.h"
#include "support/QRReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double kPanelCodeSize = 160;

TEST(QRCodeGenerator, ThePictureReadsBackAsTheLink)
{
    // The last link has a non-ASCII path and query, so the round trip covers multi-byte UTF-8
    // text.
    const std::string links[] = {
        "http://127.0.0.1:8080/index.php?d=invite&Code=AbC123",
        "http://zomarvik.example/invite?code=ab12cd",
        "https://zomarvik.example/邀请?u=小明",
    };
    for (const auto& link : links) {
        const auto picture = QRCodeGenerator::qrImageForString(link, kPanelCodeSize);
        ASSERT_TRUE(picture) << link;
        EXPECT_EQ(picture->pixelWidth(), 160);
        EXPECT_EQ(picture->pixelHeight(), 160);
        EXPECT_EQ(picture->scale(), 1);
        EXPECT_EQ(readQRCodes(*picture), std::vector<std::string>{link});
    }
}

TEST(QRCodeGenerator, BlackModulesOnTransparencyInsideAQuietZoneOfThreeModules)
{
    const std::string link = "http://zomarvik.example/invite?code=ab12cd";
    const auto code = kit::QRCode::encode(link, kit::QRErrorCorrection::Quartile);
    const auto picture = QRCodeGenerator::qrImageForString(link, kPanelCodeSize);
    ASSERT_TRUE(code && picture);
    // The picture spans the code plus three modules of quiet zone on each side; a 25-module code
    // would give side = 160 / 31 ≈ 5.16 pixels and a quiet zone of about 15.5.
    const double side = kPanelCodeSize / (code->width() + 6);
    const double quietZone = 3 * side;

    // Inside the quiet zone and the light modules nothing is drawn.
    EXPECT_EQ(picture->pixelAt(0, 0).alpha(), 0);
    // The last pixel before the code begins, and the far corner below, both lie in the quiet zone.
    EXPECT_EQ(picture->pixelAt(int(quietZone) - 1, int(quietZone) - 1).alpha(), 0);
    EXPECT_EQ(picture->pixelAt(159, 159).alpha(), 0);
    // Every module's centre shows its colour.
    for (int row = 0; row < code->width(); ++row) {
        for (int column = 0; column < code->width(); ++column) {
            // Probing mid-module keeps each sample away from module edges, where a fractional side
            // may round into the neighbour; x follows the column and y the row.
            const kit::Color pixel =
                picture->pixelAt(int(quietZone + (column + 0.5) * side), int(quietZone + (row + 0.5) * side));
            if (code->isDark(row, column)) {
                ASSERT_EQ(pixel, kit::Color::black()) << row << "," << column;
            } else {
                ASSERT_EQ(pixel.alpha(), 0) << row << "," << column;
            }
        }
    }
}

TEST(QRCodeGenerator, NoLinkNoPicture)
{
    EXPECT_FALSE(QRCodeGenerator::qrImageForString("", kPanelCodeSize));
    EXPECT_FALSE(QRCodeGenerator::qrImageForString(std::string(2000, 'a'), kPanelCodeSize));
    EXPECT_FALSE(QRCodeGenerator::qrImageForString("http://zomarvik.example", 0));
}

}
