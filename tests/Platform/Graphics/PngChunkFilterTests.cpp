/*
 * Tests PngChunkFilter and Image::decode on PNG files that test helpers build around a small
 * transparent picture or around synthetic layouts. filter reports either a refusal or the bytes it
 * kept and how many ancillary chunks it left out, and the tests compare that with the bare
 * picture. An InflateCounter placed around Image::decode shows how many bytes decoding inflates.
 * Together the tests require four things. Files with too many ancillary chunks give no picture.
 * Text and profile chunks are dropped without ever being inflated. Image data is inflated in full
 * exactly once. Data past the rows is inflated only slightly before being judged.
 */
#include "Graphics/PngChunkFilter.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/Image.h"
#include "support/InflateCounter.h"
#include "support/PngData.h"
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
    // An 8×6 bitmap at scale 1. The rect {0, 0, 5, 6} paints the left five of the eight columns in
    // all six rows.
    BitmapContext context({8, 6}, 1);
    context.fillRect({0, 0, 5, 6}, Color::rgb(255, 170, 25));
    const auto bytes = context.makeImage()->pngData();
    return std::string(bytes.begin(), bytes.end());
}

Bytes asBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Built once and shared by every test as the base file that the helpers add chunks to.
const std::string kPicture = picture();
// Its rows: a filter byte and 8 RGBA samples each.
constexpr std::uint64_t kPictureRowBytes = 6 * (1 + 8 * 4);

TEST(PngChunkFilterTest, FilesOfMoreAncillaryChunksThanTheCapGiveNoPicture)
{
    // One chunk past the cap. The kind of text does not matter: even 16-byte plain texts are
    // refused.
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
        // Both the filter and the decoder must refuse, so decoding cannot get around the cap.
        EXPECT_TRUE(PngChunkFilter::filter(asBytes(row.bytes)).refused());
        EXPECT_EQ(Image::decode(asBytes(row.bytes)), nullptr);
    }
}

TEST(PngChunkFilterTest, TextsAreLeftOutUnreadAndThePixelsAreThePictures)
{
    // Half the cap, so these files stay accepted however large each chunk is.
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
    ASSERT_FALSE(own.refused());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto filtered = PngChunkFilter::filter(asBytes(row.bytes));
        ASSERT_FALSE(filtered.refused());
        // Each case must leave out exactly its own chunks on top of the picture's own, for example
        // 3 for two plain texts plus one international text. It must also keep the same bytes as
        // the bare picture.
        EXPECT_EQ(filtered.ancillaryLeftOut, own.ancillaryLeftOut + row.texts);
        EXPECT_EQ(filtered.bytes, own.bytes);
        InflateCounter counter;
        const auto decoded = Image::decode(asBytes(row.bytes));
        // The decode must inflate exactly the 198 row bytes, so megabytes of compressed text never
        // get inflated.
        EXPECT_EQ(counter.inflatedBytes(), kPictureRowBytes);
        ASSERT_NE(decoded, nullptr);
        // Every pixel of the 8×6 grid must match the decode of the bare picture.
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                EXPECT_EQ(decoded->pixelAt(x, y), plain->pixelAt(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(PngChunkFilterTest, PicturesOfEveryLayoutHaveTheirDataInflatedOnceWhole)
{
    // Bit depths 1, 2, 4, 8 and 16, colour types 0, 3, 4 and 6, and interlacing, down to a single
    // interlaced pixel. Fields left unset take PngLayout's defaults.
    const PngLayout layouts[] = {
        {.width = 640, .height = 480},
        {.width = 33, .height = 7, .bitDepth = 1, .colourType = 0},
        {.width = 50, .height = 21, .bitDepth = 4, .colourType = 3},
        {.width = 31, .height = 17, .bitDepth = 16, .colourType = 6},
        {.width = 37, .height = 29, .bitDepth = 8, .colourType = 4, .interlaced = true},
        {.width = 9, .height = 3, .bitDepth = 2, .colourType = 3, .interlaced = true},
        {.width = 1, .height = 1, .interlaced = true},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(testing::Message() << layout.width << "x" << layout.height << " depth " << layout.bitDepth << " type "
                                        << layout.colourType << (layout.interlaced ? " interlaced" : ""));
        const auto bytes = asBytes(pngWithData(layout));
        ASSERT_FALSE(PngChunkFilter::filter(bytes).refused());
        InflateCounter counter;
        const auto decoded = Image::decode(bytes);
        // Equality means the data was inflated in full and not a second time.
        EXPECT_EQ(counter.inflatedBytes(), pngRowBytes(layout));
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->pixelWidth(), static_cast<int>(layout.width));
    }
}

TEST(PngChunkFilterTest, DataBeyondTheRowsIsRefusedWithoutInflatingTheRest)
{
    // Each case pairs a shape of image data with whether decoding should accept it.
    for (const auto& row : pngDataCases()) {
        SCOPED_TRACE(row.name);
        const auto bytes = asBytes(pngWithData(row.layout, row.shape));
        // The filter passes every case, so refusing data past the rows falls to the decoder.
        EXPECT_FALSE(PngChunkFilter::filter(bytes).refused());
        InflateCounter counter;
        EXPECT_EQ(Image::decode(bytes) != nullptr, row.accepted);
        // Whether decoding accepts or refuses, it may inflate at most up to pngRowBytesAndOneMore
        // for the layout.
        EXPECT_LE(counter.inflatedBytes(), pngRowBytesAndOneMore(row.layout));
    }
}

}
}
