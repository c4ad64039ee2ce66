// Every uploaded picture is judged by its header, then decoded whole before
// it is accepted and kept re-encoded: forged pictures are refused, a real
// one keeps its pixels and what is stored is bounded by its pixels, not by
// what was sent; the work of decoding is bounded by the request's budget of
// pixels and scans, and what the header decides is refused from the header.

#include "store/PictureIntake.h"

#include "TestPictures.h"
#include "store/JpegCodec.h"
#include "store/PngCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using service::Refusal;
using service::PictureIntake;
using service::UploadedImage;
using service_test::TestPictures;

using service::PictureBudget;
using service::PictureHeader;

// The PNG signature's length, needed because it holds a zero byte that would end a std::string
// built from the literal alone.
constexpr std::size_t kPngSignatureBytes = 8;
const std::string kScript = "<script>fetch('/index.php?c=LoginUI&m=Login')</script>";

// A picture through both steps, as an upload takes it.
std::variant<UploadedImage, Refusal> intake(
    int index, const std::string& bytes, PictureBudget& budget, const service::PictureRule& rule = {})
{
    // admit judges the header alone (sides, scans and the rule) and charges the budget for the
    // pixels it lets through.
    const auto admitted = PictureIntake::admit(bytes, budget, rule);
    if (const auto* refusal = std::get_if<Refusal>(&admitted))
        return *refusal;
    // accept decodes the whole picture against the header admit returned and keeps it re-encoded.
    return PictureIntake::accept(index, bytes, std::get<PictureHeader>(admitted));
}

TEST(PictureIntake, ForgedPicturesAreRefused)
{
    const auto png = TestPictures::png(640, 1136);
    const auto jpeg = TestPictures::jpeg(640, 1136);
    struct Case {
        const char* name;
        std::string bytes;
        Refusal refusal;
    };
    // The header-only PNGs separate the two refusals: huge sides are refused from the header,
    // while a screen-sized header passes and fails only once there are no pixels to decode.
    const std::vector<Case> cases {
        { "header-only PNG with huge sides", TestPictures::pngHeaderOnly(60000, 60000), Refusal::PictureTooLarge },
        { "header-only PNG of a screen's size", TestPictures::pngHeaderOnly(640, 1136), Refusal::BadUpload },
        { "PNG cut short", png.substr(0, png.size() / 2), Refusal::BadUpload },
        { "PNG signature and a script", std::string("\x89PNG\r\n\x1a\n", kPngSignatureBytes) + kScript, Refusal::BadUpload },
        { "JPEG cut short", jpeg.substr(0, jpeg.size() / 2), Refusal::BadUpload },
        { "JPEG signature and a script", std::string("\xFF\xD8\xFF", 3) + kScript, Refusal::BadUpload },
        { "JPEG claiming huge sides", TestPictures::jpegClaiming(60000, 60000), Refusal::PictureTooLarge },
        { "JPEG claiming more pixels than a screen", TestPictures::jpegClaiming(2796, 2796), Refusal::PictureTooLarge },
        { "a script alone", kScript, Refusal::BadUpload },
    };
    for (const auto& test : cases) {
        // A fresh budget per case, so no case's pixels count against the next.
        PictureBudget budget;
        const auto accepted = intake(0, test.bytes, budget);
        ASSERT_TRUE(std::holds_alternative<Refusal>(accepted)) << test.name;
        EXPECT_EQ(std::get<Refusal>(accepted), test.refusal) << test.name;
    }
}

TEST(PictureIntake, APngKeepsEveryPixelAndItsTransparency)
{
    // Three channels and four, so a picture with an alpha channel must keep it through the
    // re-encoding.
    for (int channels : { 3, 4 }) {
        const auto original = TestPictures::pattern(300, 200, channels);
        PictureBudget budget;
        const auto accepted = intake(2, service::PngCodec::encode(original), budget);
        ASSERT_TRUE(std::holds_alternative<UploadedImage>(accepted)) << channels;
        const auto& image = std::get<UploadedImage>(accepted);
        EXPECT_EQ(image.index, 2);
        EXPECT_EQ(image.format, service::ImageFormat::Png);
        EXPECT_EQ(image.size.width, 300);
        EXPECT_EQ(image.size.height, 200);
        const auto decoded = service::PngCodec::decode(image.bytes, PictureIntake::kBounds);
        ASSERT_TRUE(std::holds_alternative<service::DecodedPicture>(decoded));
        EXPECT_EQ(std::get<service::DecodedPicture>(decoded).channels, channels);
        // The stored bytes decode to exactly the pixels that were sent, so keeping the picture
        // loses nothing.
        EXPECT_EQ(std::get<service::DecodedPicture>(decoded).pixels, original.pixels) << channels;
    }
}

TEST(PictureIntake, WhatIsKeptIsBoundedByThePixelsNotByWhatWasSent)
{
    // 512 KiB of filler sent after the picture's end, which decoding never reads.
    const std::string appended(512 * 1024, '\x5A');
    for (const auto& sent : { TestPictures::png(320, 480) + appended, TestPictures::jpeg(320, 480) + appended }) {
        PictureBudget budget;
        const auto accepted = intake(0, sent, budget);
        ASSERT_TRUE(std::holds_alternative<UploadedImage>(accepted));
        const auto& image = std::get<UploadedImage>(accepted);
        EXPECT_EQ(image.receivedBytes, sent.size());
        // The stored bytes must stay under the picture alone plus an eighth of the filler, 64 KiB
        // of slack, so the filler cannot have been kept.
        EXPECT_LT(image.bytes.size(), sent.size() - appended.size() + appended.size() / 8);
        // No 64-byte run of the filler appears in what is kept.
        EXPECT_EQ(image.bytes.find(appended.substr(0, 64)), std::string::npos);
    }
}

TEST(PictureIntake, AProgressivePictureOfTooManyScansIsRefused)
{
    const auto bomb = TestPictures::scanBombJpeg(256, 256);
    struct Case {
        const char* name;
        int mostScans;
        bool accepted;
    };
    // The same picture is refused under the default limit and accepted once the limit covers all
    // its scans, so the scan count alone decides the refusal.
    const std::vector<Case> cases {
        { "the default limit", service::JpegCodec::kDefaultMostScans, false },
        { "a limit of every scan it has", TestPictures::kScanBombScans, true },
    };
    for (const auto& test : cases) {
        PictureBudget budget;
        budget.mostScans = test.mostScans;
        const auto accepted = intake(0, bomb, budget);
        EXPECT_EQ(std::holds_alternative<UploadedImage>(accepted), test.accepted) << test.name;
        if (!test.accepted) {
            EXPECT_EQ(std::get<Refusal>(accepted), Refusal::BadUpload) << test.name;
        }
    }
}

TEST(PictureIntake, ThePicturesOfOneRequestShareItsBudgetOfPixels)
{
    constexpr int kWidth = 2048;
    constexpr int kHeight = 2732;
    const auto blank = TestPictures::blankPng(kWidth, kHeight);
    PictureBudget budget;
    // Each blank picture is 2048 × 2732 = 5,595,136 pixels; integer division gives how many whole
    // ones the default budget holds.
    const auto fitting = budget.pixelsLeft / (static_cast<std::int64_t>(kWidth) * kHeight);
    for (std::int64_t index = 0; index < fitting; ++index)
        ASSERT_TRUE(std::holds_alternative<UploadedImage>(intake(0, blank, budget))) << index;
    // One past those that fit, on the same budget, so the pixels already charged must count
    // against it.
    const auto beyond = intake(0, blank, budget);
    ASSERT_TRUE(std::holds_alternative<Refusal>(beyond));
    EXPECT_EQ(std::get<Refusal>(beyond), Refusal::PictureTooLarge);
    // The default budget must hold fewer than nine such pictures, which is fewer than 9 ×
    // 5,595,136 = 50,356,224 pixels.
    EXPECT_LT(fitting, 9);
}

TEST(PictureIntake, WhatAHeaderDecidesIsRefusedFromTheHeader)
{
    const service::PictureRule noSquares = [](const PictureHeader& header) -> std::optional<Refusal> {
        if (header.size.width == header.size.height)
            return Refusal::BadUpload;
        return std::nullopt;
    };
    const service::PictureRule shortSides = [](const PictureHeader& header) -> std::optional<Refusal> {
        if (header.size.height > 2048)
            return Refusal::PictureTooLarge;
        return std::nullopt;
    };
    struct Case {
        const char* name;
        std::string bytes;
        // The budget each case starts with, set before admitting.
        std::int64_t pixelsLeft;
        service::PictureRule rule;
        Refusal refusal;
    };
    // The claiming JPEG's data is that of a smaller picture: decoded, it would be a bad upload.
    const std::vector<Case> cases {
        { "a scan past the budget's", TestPictures::scanBombJpeg(256, 256, service::JpegCodec::kDefaultMostScans + 1),
            PictureBudget::kDefaultPixels, {}, Refusal::BadUpload },
        { "more pixels than the request has left", TestPictures::png(64, 64), 64 * 63, {}, Refusal::PictureTooLarge },
        { "a shape the upload does not take", TestPictures::png(100, 100), PictureBudget::kDefaultPixels, noSquares,
            Refusal::BadUpload },
        { "a side the upload does not take", TestPictures::jpegClaiming(2048, 2732), PictureBudget::kDefaultPixels, shortSides,
            Refusal::PictureTooLarge },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        PictureBudget budget;
        budget.pixelsLeft = row.pixelsLeft;
        const auto admitted = PictureIntake::admit(row.bytes, budget, row.rule);
        ASSERT_TRUE(std::holds_alternative<Refusal>(admitted));
        EXPECT_EQ(std::get<Refusal>(admitted), row.refusal);
        // A refused admission charges nothing against the budget.
        EXPECT_EQ(budget.pixelsLeft, row.pixelsLeft);
    }
}

TEST(PictureIntake, TheRuleIsShownTheHeaderAndTheDecodingKeepsToIt)
{
    constexpr int kScans = 11;
    const auto png = TestPictures::png(30, 20);
    const auto progressive = TestPictures::scanBombJpeg(64, 48, kScans);
    std::vector<PictureHeader> shown;
    // Records each header the rule is shown and refuses none, so the test sees what admit passes
    // to it.
    const service::PictureRule rule = [&shown](const PictureHeader& header) {
        shown.push_back(header);
        return std::optional<Refusal>();
    };
    PictureBudget budget;
    const auto pngHeader = std::get<PictureHeader>(PictureIntake::admit(png, budget, rule));
    const auto jpegHeader = std::get<PictureHeader>(PictureIntake::admit(progressive, budget, rule));

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].format, service::ImageFormat::Png);
    EXPECT_EQ(shown[0].size.width, 30);
    EXPECT_EQ(shown[0].size.height, 20);
    EXPECT_EQ(shown[1].format, service::ImageFormat::Jpeg);
    EXPECT_EQ(shown[1].size.width, 64);
    EXPECT_EQ(shown[1].scans, kScans);
    // Admitting alone charges the budget, by 30 × 20 = 600 for the PNG and 64 × 48 = 3072 for the
    // JPEG, before either is accepted.
    EXPECT_EQ(budget.pixelsLeft, PictureBudget::kDefaultPixels - 30 * 20 - 64 * 48);
    EXPECT_TRUE(std::holds_alternative<UploadedImage>(PictureIntake::accept(0, png, pngHeader)));
    EXPECT_TRUE(std::holds_alternative<UploadedImage>(PictureIntake::accept(1, progressive, jpegHeader)));
    // Decoding keeps to the header it is given: no more pixels, no more scans.
    EXPECT_EQ(std::get<Refusal>(PictureIntake::accept(0, png, { service::ImageFormat::Png, { 30, 19 }, 0 })),
        Refusal::PictureTooLarge);
    // A header allowing 10 scans for a picture of 11: decoding stops at the limit and refuses it
    // as a bad upload.
    EXPECT_EQ(std::get<Refusal>(PictureIntake::accept(1, progressive, { service::ImageFormat::Jpeg, { 64, 48 }, kScans - 1 })),
        Refusal::BadUpload);
}

}
