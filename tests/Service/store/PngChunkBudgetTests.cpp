// A PNG's chunks are walked before libpng reads them: text chunks, however
// many megabytes they inflate to, are left out unread and the pixels are
// the picture's; a picture of more ancillary chunks than the budget, or
// whose colour profile inflates beyond it, is refused.

#include "store/PngChunkBudget.h"

#include "TestPictures.h"
#include "store/PictureIntake.h"
#include "store/PngCodec.h"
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
const std::string kPicture = TestPictures::png(64, 48);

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
    const auto beyond = PngChunkBudget::kMostAncillaryChunks + 1;
    const std::vector<Case> cases {
        { "zTXt bomb", pngWithTexts(kPicture, PngTextKind::Compressed, beyond, 8 * kMiB) },
        { "iTXt bomb", pngWithTexts(kPicture, PngTextKind::International, beyond, 8 * kMiB) },
        { "plain texts", pngWithTexts(kPicture, PngTextKind::Plain, beyond, 16) },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(PngChunkBudget::scan(row.bytes));
        const auto result = decoded(row.bytes);
        ASSERT_TRUE(std::holds_alternative<PictureFault>(result));
        EXPECT_EQ(std::get<PictureFault>(result), PictureFault::Unreadable);
    }
}

TEST(PngChunkBudget, TextChunksAreLeftOutUninflatedAndThePixelsAreThePictures)
{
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
    const auto plain = std::get<service::DecodedPicture>(decoded(kPicture));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto scan = PngChunkBudget::scan(row.bytes);
        ASSERT_TRUE(scan);
        EXPECT_EQ(scan->leftOut, row.texts);
        EXPECT_EQ(scan->inflatedBytes, 0u);
        EXPECT_EQ(scan->decodable, kPicture);
        const auto result = decoded(row.bytes);
        ASSERT_TRUE(std::holds_alternative<service::DecodedPicture>(result));
        EXPECT_EQ(std::get<service::DecodedPicture>(result).pixels, plain.pixels);
    }
}

TEST(PngChunkBudget, AColourProfileIsInflatedWithinItsBudget)
{
    const auto profile = pngWithProfile(kPicture, 3000);
    const auto kept = PngChunkBudget::scan(profile);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->inflatedBytes, 3000u);
    EXPECT_EQ(kept->decodable, profile);

    const std::vector<Case> refused {
        { "a profile beyond the budget", pngWithProfile(kPicture, PngChunkBudget::kMostProfileBytes + 1) },
        { "a profile bomb", pngWithProfile(kPicture, 64 * kMiB) },
        { "two profiles", pngWithProfile(pngWithProfile(kPicture, 3000), 3000) },
    };
    for (const auto& row : refused) {
        SCOPED_TRACE(row.name);
        const auto scan = PngChunkBudget::scan(row.bytes);
        EXPECT_FALSE(scan);
        EXPECT_TRUE(std::holds_alternative<PictureFault>(decoded(row.bytes)));
    }
}

}
