// A PNG's chunks are walked before libpng reads them: text chunks, however
// many megabytes they inflate to, are left out unread and the pixels are
// the picture's; a picture of more ancillary chunks than the budget, or
// whose colour profile inflates beyond it, is refused; and its data is
// inflated once, as it is decoded, no further than a row past its rows, a
// stream carrying more being refused there, its rest uninflated.

#include "store/PngChunkBudget.h"

#include "TestPictures.h"
#include "store/PictureIntake.h"
#include "store/PngCodec.h"
#include "support/InflateCounter.h"
#include "support/PngData.h"
#include "support/PngTextChunks.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using service::PictureFault;
using service::PictureIntake;
using service::PngChunkBudget;
using service::PngCodec;
using service_test::TestPictures;

constexpr std::size_t kMiB = 1024 * 1024;
// The 64x48 picture every case builds on. Its data inflates to 48 rows of 1 + 192 bytes, 9264 in
// all.
const std::string kPicture = TestPictures::png(64, 48);
// Its rows: a filter byte and 64 RGB samples each.
constexpr std::size_t kPictureData = 48 * (1 + 64 * 3);

// Decodes with the same bounds the intake uses, so a refusal surfaces as a PictureFault.
std::variant<service::DecodedPicture, PictureFault> decoded(const std::string& bytes)
{
    return PngCodec::decode(bytes, PictureIntake::kBounds);
}

struct Case {
    const char* name;
    std::string bytes;
};

TEST(PngChunkBudget, PicturesOfMoreAncillaryChunksThanTheBudgetAreRefused)
{
    // One chunk past the limit is enough to refuse.
    const auto beyond = PngChunkBudget::kMostAncillaryChunks + 1;
    // Plain texts of 16 bytes are refused as well, so the refusal counts chunks rather than their
    // size.
    const std::vector<Case> cases {
        { "zTXt bomb", pngWithTexts(kPicture, PngTextKind::Compressed, beyond, 8 * kMiB) },
        { "iTXt bomb", pngWithTexts(kPicture, PngTextKind::International, beyond, 8 * kMiB) },
        { "plain texts", pngWithTexts(kPicture, PngTextKind::Plain, beyond, 16) },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The scan refuses, and decoding then reports Unreadable rather than decoding around the
        // chunks.
        EXPECT_TRUE(PngChunkBudget::scan(row.bytes).refused());
        const auto result = decoded(row.bytes);
        ASSERT_TRUE(std::holds_alternative<PictureFault>(result));
        EXPECT_EQ(std::get<PictureFault>(result), PictureFault::Unreadable);
    }
}

TEST(PngChunkBudget, TextChunksAreLeftOutUninflatedAndThePixelsAreThePictures)
{
    // Half the budget, so each case stays under the chunk limit while the texts still inflate to
    // megabytes.
    const auto within = PngChunkBudget::kMostAncillaryChunks / 2;
    const struct {
        const char* name;
        std::string bytes;
        std::size_t texts;
    } cases[] = {
        { "a few short texts as an editor writes them",
            pngWithTexts(pngWithTexts(kPicture, PngTextKind::Plain, 2, 40), PngTextKind::International, 1, 2000), 3 },
        { "zTXt chunks of megabytes each, within the budget", pngWithTexts(kPicture, PngTextKind::Compressed, within, 8 * kMiB), within },
        { "iTXt chunks of megabytes each, within the budget",
            pngWithTexts(kPicture, PngTextKind::International, within, 8 * kMiB), within },
    };
    // Reference pixels from the bare picture, to compare each case's pixels against.
    const auto plain = std::get<service::DecodedPicture>(decoded(kPicture));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto scan = PngChunkBudget::scan(row.bytes);
        ASSERT_FALSE(scan.refused());
        // Every text chunk is counted as left out, and none is inflated by the scan.
        EXPECT_EQ(scan.leftOut, row.texts);
        EXPECT_EQ(scan.inflatedBytes, 0u);
        // With the texts dropped, the bytes left to decode are exactly the bare picture.
        EXPECT_EQ(scan.decodable, kPicture);
        InflateCounter counter;
        const auto result = decoded(row.bytes);
        // Decoding inflates exactly the 9264 bytes of rows, so no text chunk is inflated during
        // decoding either.
        EXPECT_EQ(counter.inflatedBytes(), kPictureData);
        ASSERT_TRUE(std::holds_alternative<service::DecodedPicture>(result));
        EXPECT_EQ(std::get<service::DecodedPicture>(result).pixels, plain.pixels);
    }
}

TEST(PngChunkBudget, AColourProfileIsInflatedWithinItsBudget)
{
    // A profile that inflates to 3000 bytes is within the budget. It is inflated to be measured
    // and kept in the decodable bytes.
    const auto profile = pngWithProfile(kPicture, 3000);
    const auto kept = PngChunkBudget::scan(profile);
    ASSERT_FALSE(kept.refused());
    EXPECT_EQ(kept.inflatedBytes, 3000u);
    EXPECT_EQ(kept.decodable, profile);

    // The second profile is refused although each alone fits, so a picture may carry one profile
    // at most.
    const std::vector<Case> refused {
        { "a profile beyond the budget", pngWithProfile(kPicture, PngChunkBudget::kMostProfileBytes + 1) },
        { "a profile bomb", pngWithProfile(kPicture, 64 * kMiB) },
        { "two profiles", pngWithProfile(pngWithProfile(kPicture, 3000), 3000) },
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        const auto scan = PngChunkBudget::scan(row.bytes);
        EXPECT_TRUE(scan.refused());
        // Inflation stops one byte past the budget, so the 64 MiB bomb is never inflated whole.
        EXPECT_LE(scan.inflatedBytes, PngChunkBudget::kMostProfileBytes + 1);
        EXPECT_TRUE(std::holds_alternative<PictureFault>(decoded(row.bytes)));
    }
}

TEST(PngChunkBudget, PicturesOfEveryLayoutHaveTheirDataInflatedOnceWhole)
{
    // Layouts span bit depths 1 to 16, grey, palette, grey-alpha and RGBA colour types, and
    // interlaced pictures down to a single pixel, each with a different row arithmetic.
    const std::vector<PngLayout> layouts {
        { .width = 640, .height = 480 },
        { .width = 33, .height = 7, .bitDepth = 1, .colourType = 0 },
        { .width = 50, .height = 21, .bitDepth = 4, .colourType = 3 },
        { .width = 31, .height = 17, .bitDepth = 16, .colourType = 6 },
        { .width = 37, .height = 29, .bitDepth = 8, .colourType = 4, .interlaced = true },
        { .width = 9, .height = 3, .bitDepth = 2, .colourType = 3, .interlaced = true },
        { .width = 1, .height = 1, .interlaced = true },
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(testing::Message() << layout.width << "x" << layout.height << " depth " << layout.bitDepth << " type "
                                        << layout.colourType << (layout.interlaced ? " interlaced" : ""));
        const auto bytes = pngWithData(layout);
        ASSERT_FALSE(PngChunkBudget::scan(bytes).refused());
        InflateCounter counter;
        const auto result = decoded(bytes);
        // The data is inflated exactly once and exactly as far as the layout's rows, with nothing
        // inflated twice or skipped.
        EXPECT_EQ(counter.inflatedBytes(), pngRowBytes(layout));
        ASSERT_TRUE(std::holds_alternative<service::DecodedPicture>(result));
        EXPECT_EQ(std::get<service::DecodedPicture>(result).size.width, static_cast<int>(layout.width));
    }
}

TEST(PngChunkBudget, DataBeyondTheRowsIsRefusedWithoutInflatingTheRest)
{
    // The scan does not judge the data stream, so it passes every case. Decoding decides
    // acceptance, and inflates no further than the rows and one more byte before it refuses.
    for (const auto& row : pngDataCases()) {
        SCOPED_TRACE(row.name);
        const auto bytes = pngWithData(row.layout, row.shape);
        EXPECT_FALSE(PngChunkBudget::scan(bytes).refused());
        InflateCounter counter;
        EXPECT_EQ(std::holds_alternative<service::DecodedPicture>(decoded(bytes)), row.accepted);
        EXPECT_LE(counter.inflatedBytes(), pngRowBytesAndOneMore(row.layout));
    }
}

}
