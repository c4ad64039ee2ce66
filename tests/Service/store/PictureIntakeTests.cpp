// Every uploaded picture is decoded whole before it is accepted and kept
// re-encoded: forged pictures are refused, a real one keeps its pixels and
// what is stored is bounded by its pixels, not by what was sent; the work of
// decoding is bounded by the request's budget of pixels and scans.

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

constexpr std::size_t kPngSignatureBytes = 8;
constexpr std::size_t kJpegFrameSizeOffset = 5;
const std::string kScript = "<script>fetch('/index.php?c=LoginUI&m=Login')</script>";

// A real JPEG whose frame header claims another size.
std::string jpegClaiming(int width, int height)
{
    auto bytes = TestPictures::jpeg(64, 64);
    const auto frame = bytes.find("\xFF\xC0");
    bytes[frame + kJpegFrameSizeOffset] = static_cast<char>(height >> 8);
    bytes[frame + kJpegFrameSizeOffset + 1] = static_cast<char>(height & 0xFF);
    bytes[frame + kJpegFrameSizeOffset + 2] = static_cast<char>(width >> 8);
    bytes[frame + kJpegFrameSizeOffset + 3] = static_cast<char>(width & 0xFF);
    return bytes;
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
    const std::vector<Case> cases {
        { "header-only PNG with huge sides", TestPictures::pngHeaderOnly(60000, 60000), Refusal::PictureTooLarge },
        { "header-only PNG of a screen's size", TestPictures::pngHeaderOnly(640, 1136), Refusal::BadUpload },
        { "PNG cut short", png.substr(0, png.size() / 2), Refusal::BadUpload },
        { "PNG signature and a script", std::string("\x89PNG\r\n\x1a\n", kPngSignatureBytes) + kScript, Refusal::BadUpload },
        { "JPEG cut short", jpeg.substr(0, jpeg.size() / 2), Refusal::BadUpload },
        { "JPEG signature and a script", std::string("\xFF\xD8\xFF", 3) + kScript, Refusal::BadUpload },
        { "JPEG claiming huge sides", jpegClaiming(60000, 60000), Refusal::PictureTooLarge },
        { "JPEG claiming more pixels than a screen", jpegClaiming(2796, 2796), Refusal::PictureTooLarge },
        { "a script alone", kScript, Refusal::BadUpload },
    };
    for (const auto& test : cases) {
        service::PictureBudget budget;
        const auto accepted = PictureIntake::accept(0, test.bytes, budget);
        ASSERT_TRUE(std::holds_alternative<Refusal>(accepted)) << test.name;
        EXPECT_EQ(std::get<Refusal>(accepted), test.refusal) << test.name;
    }
}

TEST(PictureIntake, APngKeepsEveryPixelAndItsTransparency)
{
    for (int channels : { 3, 4 }) {
        const auto original = TestPictures::pattern(300, 200, channels);
        service::PictureBudget budget;
        const auto accepted = PictureIntake::accept(2, service::PngCodec::encode(original), budget);
        ASSERT_TRUE(std::holds_alternative<UploadedImage>(accepted)) << channels;
        const auto& image = std::get<UploadedImage>(accepted);
        EXPECT_EQ(image.index, 2);
        EXPECT_EQ(image.format, service::ImageFormat::Png);
        EXPECT_EQ(image.size.width, 300);
        EXPECT_EQ(image.size.height, 200);
        const auto decoded = service::PngCodec::decode(image.bytes, PictureIntake::kBounds);
        ASSERT_TRUE(std::holds_alternative<service::DecodedPicture>(decoded));
        EXPECT_EQ(std::get<service::DecodedPicture>(decoded).channels, channels);
        EXPECT_EQ(std::get<service::DecodedPicture>(decoded).pixels, original.pixels) << channels;
    }
}

TEST(PictureIntake, WhatIsKeptIsBoundedByThePixelsNotByWhatWasSent)
{
    const std::string appended(512 * 1024, '\x5A');
    for (const auto& sent : { TestPictures::png(320, 480) + appended, TestPictures::jpeg(320, 480) + appended }) {
        service::PictureBudget budget;
        const auto accepted = PictureIntake::accept(0, sent, budget);
        ASSERT_TRUE(std::holds_alternative<UploadedImage>(accepted));
        const auto& image = std::get<UploadedImage>(accepted);
        EXPECT_EQ(image.receivedBytes, sent.size());
        EXPECT_LT(image.bytes.size(), sent.size() - appended.size() + appended.size() / 8);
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
    const std::vector<Case> cases {
        { "the default limit", service::JpegCodec::kDefaultMostScans, false },
        { "a limit of every scan it has", TestPictures::kScanBombScans, true },
    };
    for (const auto& test : cases) {
        service::PictureBudget budget;
        budget.mostScans = test.mostScans;
        const auto accepted = PictureIntake::accept(0, bomb, budget);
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
    service::PictureBudget budget;
    const auto fitting = budget.pixelsLeft / (static_cast<std::int64_t>(kWidth) * kHeight);
    for (std::int64_t index = 0; index < fitting; ++index)
        ASSERT_TRUE(std::holds_alternative<UploadedImage>(PictureIntake::accept(0, blank, budget))) << index;
    const auto beyond = PictureIntake::accept(0, blank, budget);
    ASSERT_TRUE(std::holds_alternative<Refusal>(beyond));
    EXPECT_EQ(std::get<Refusal>(beyond), Refusal::PictureTooLarge);
    EXPECT_LT(fitting, 9);
}

}
