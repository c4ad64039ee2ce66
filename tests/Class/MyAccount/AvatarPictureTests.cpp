/*
 * Checks how AvatarPicture chooses the JPEG bytes and the size of an avatar. A fake encoder stands
 * in for a picture to test the size rule, and real bitmaps test the scaling.
 */
#include "MyAccount/AvatarPicture.h"

#include "Graphics/BitmapContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An encoder whose best JPEG has `bestBytes` bytes and whose small one 100.
AvatarPicture::Encoder encoderGiving(std::size_t bestBytes, std::vector<double>& asked)
{
    // Any quality other than kBestQuality yields 100 zero bytes, so a 100-byte result means the
    // lower quality was used.
    return [bestBytes, &asked](double quality) {
        asked.push_back(quality);
        return kit::Bytes(quality == AvatarPicture::kBestQuality ? bestBytes : 100, 0);
    };
}

TEST(AvatarPictureTest, TheJpegRuleBySize)
{
    struct Row {
        std::size_t bestBytes;
        std::size_t sentBytes;
        bool big;
    };
    // Up to 10240 best-quality bytes the best JPEG is sent; from 10241 on the lower-quality one
    // is, and the picture counts as big.
    const std::vector<Row> rows = {{8000, 8000, false}, {10240, 10240, false}, {10241, 100, true}, {50000, 100, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bestBytes);
        std::vector<double> asked;
        EXPECT_EQ(AvatarPicture::jpeg(encoderGiving(row.bestBytes, asked)).size(), row.sentBytes);
        EXPECT_EQ(AvatarPicture::isBigImage(encoderGiving(row.bestBytes, asked)), row.big);
    }
}

TEST(AvatarPictureTest, ASmallPictureStaysAndALargeOneIsRedrawnAt240)
{
    kit::BitmapContext small({20, 20}, 1);
    small.fillRect({0, 0, 20, 20}, kit::Color::red());
    const auto tiny = small.makeImage();
    EXPECT_EQ(AvatarPicture::scaled(tiny), tiny);

    kit::BitmapContext noisy({600, 600}, 1);
    // 3×3 blocks whose colours shift with position keep the quality-1.0 JPEG above kLargestBytes,
    // which the assert confirms before scaling.
    for (int y = 0; y < 600; y += 3) {
        for (int x = 0; x < 600; x += 3)
            noisy.fillRect({double(x), double(y), 3, 3}, kit::Color::rgb((x * 7) % 255, (y * 13) % 255, (x + y) % 255));
    }
    const auto large = noisy.makeImage();
    ASSERT_GT(large->jpegData(1.0).size(), AvatarPicture::kLargestBytes);
    const auto scaled = AvatarPicture::scaled(large);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->pixelWidth(), 240);
    EXPECT_EQ(scaled->pixelHeight(), 240);
}

}
