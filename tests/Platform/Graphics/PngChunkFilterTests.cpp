#include "Graphics/PngChunkFilter.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/Image.h"
#include "support/PngTextChunks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// A picture with transparency: orange on the left, clear on the right.
std::string picture()
{
    BitmapContext context({8, 6}, 1);
    context.fillRect({0, 0, 5, 6}, Color::rgb(255, 170, 25));
    const auto bytes = context.makeImage()->pngData();
    return std::string(bytes.begin(), bytes.end());
}

Bytes asBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

const std::string kPicture = picture();

TEST(PngChunkFilterTest, FilesOfMoreAncillaryChunksThanTheCapGiveNoPicture)
{
    const auto beyond = PngChunkFilter::kMostAncillaryChunks + 1;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"zTXt bomb", pngWithTexts(kPicture, PngTextKind::Compressed, beyond, 8 * kMiB)},
        {"iTXt bomb", pngWithTexts(kPicture, PngTextKind::International, beyond, 8 * kMiB)},
        {"plain texts", pngWithTexts(kPicture, PngTextKind::Plain, beyond, 16)},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(PngChunkFilter::filter(asBytes(row.bytes)));
        EXPECT_EQ(Image::decode(asBytes(row.bytes)), nullptr);
    }
}

TEST(PngChunkFilterTest, TextsAreLeftOutUnreadAndThePixelsAreThePictures)
{
    const auto within = PngChunkFilter::kMostAncillaryChunks / 2;
    const struct {
        const char* name;
        std::string bytes;
        std::size_t texts;
    } cases[] = {
        {"a few short texts as an editor writes them",
         pngWithTexts(pngWithTexts(kPicture, PngTextKind::Plain, 2, 40), PngTextKind::International, 1, 2000), 3},
        {"zTXt chunks of megabytes each, within the cap", pngWithTexts(kPicture, PngTextKind::Compressed, within, 8 * kMiB),
         within},
        {"iTXt chunks of megabytes each, within the cap",
         pngWithTexts(kPicture, PngTextKind::International, within, 8 * kMiB), within},
        {"a colour profile", pngWithProfile(kPicture, 3000), 1},
    };
    const auto plain = Image::decode(asBytes(kPicture));
    ASSERT_NE(plain, nullptr);
    // What the picture carries itself beside its texts.
    const auto own = PngChunkFilter::filter(asBytes(kPicture));
    ASSERT_TRUE(own);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto filtered = PngChunkFilter::filter(asBytes(row.bytes));
        ASSERT_TRUE(filtered);
        EXPECT_EQ(filtered->ancillaryLeftOut, own->ancillaryLeftOut + row.texts);
        EXPECT_EQ(filtered->bytes, own->bytes);
        const auto decoded = Image::decode(asBytes(row.bytes));
        ASSERT_NE(decoded, nullptr);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                EXPECT_EQ(decoded->pixelAt(x, y), plain->pixelAt(x, y)) << x << "," << y;
            }
        }
    }
}

}
}
