/*
 * Tests that ExifOrientationReader reads the EXIF orientation of a JPEG and that Image::decode
 * turns the picture upright. storedPhoto paints a 32 × 16 picture of four coloured quadrants as
 * JPEG. exifSegment builds an APP1 segment with a single orientation entry in either byte order,
 * and withExif puts it after the JPEG's first two bytes. Each case checks the decoded size, with
 * the sides swapped for orientations 5 to 8, and the colour at the centre of each quadrant within
 * a tolerance, since JPEG is lossy.
 */
#include "Graphics/ExifOrientationReader.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace kit {
namespace {

constexpr Color kRed = Color::rgb(255, 0, 0);
constexpr Color kBlue = Color::rgb(0, 0, 255);
constexpr Color kGreen = Color::rgb(0, 255, 0);
constexpr Color kOrange = Color::rgb(255, 170, 25);
constexpr int kStoredWidth = 32;
constexpr int kStoredHeight = 16;
// Largest difference per 0–255 component that near accepts, allowing for JPEG loss.
constexpr int kColourTolerance = 40;

// Motorola writes the high byte first, Intel the low byte first.
enum class ByteOrder { Motorola, Intel };

// As a camera stores it: red, blue on top; green, orange below; twice as
// wide as high.
Bytes storedPhoto()
{
    BitmapContext context({kStoredWidth, kStoredHeight}, 1);
    const double halfWidth = kStoredWidth / 2.0;
    const double halfHeight = kStoredHeight / 2.0;
    context.fillRect({0, 0, halfWidth, halfHeight}, kRed);
    context.fillRect({halfWidth, 0, halfWidth, halfHeight}, kBlue);
    context.fillRect({0, halfHeight, halfWidth, halfHeight}, kGreen);
    context.fillRect({halfWidth, halfHeight, halfWidth, halfHeight}, kOrange);
    // Quality 1 keeps the colours close enough for the tolerance in near.
    return context.makeImage()->jpegData(1);
}

// An APP1 segment holding one IFD entry: the orientation.
Bytes exifSegment(int orientation, ByteOrder order)
{
    const bool motorola = order == ByteOrder::Motorola;
    // Writes the low 16 bits of value as two bytes in the chosen order; 0x0112 gives 01 12 in
    // Motorola order and 12 01 in Intel order.
    auto u16 = [&](int value) {
        const auto high = static_cast<std::uint8_t>(value >> 8);
        const auto low = static_cast<std::uint8_t>(value & 0xFF);
        return motorola ? Bytes{high, low} : Bytes{low, high};
    };
    // Writes 32 bits as two 16-bit halves, the high half first in Motorola order; 8 gives 00 00 00
    // 08 in Motorola order and 08 00 00 00 in Intel order.
    auto u32 = [&](int value) {
        Bytes high = u16(value >> 16);
        Bytes low = u16(value & 0xFFFF);
        Bytes bytes = motorola ? high : low;
        Bytes rest = motorola ? low : high;
        bytes.insert(bytes.end(), rest.begin(), rest.end());
        return bytes;
    };
    constexpr int kOrientationTag = 0x0112;
    constexpr int kShortFormat = 3;
    // The IFD starts right after the 8-byte TIFF header: two order bytes, 42, then this offset.
    constexpr int kFirstIfdOffset = 8;
    Bytes tiff = motorola ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
    // The TIFF header, then one IFD: the entry count 1, then the entry's tag, SHORT format, count
    // 1 and value. The value is padded with a zero short to fill its four bytes, and a zero offset
    // ends the IFD chain.
    for (const Bytes& part : {u16(42), u32(kFirstIfdOffset), u16(1), u16(kOrientationTag), u16(kShortFormat), u32(1),
                              u16(orientation), u16(0), u32(0)}) {
        tiff.insert(tiff.end(), part.begin(), part.end());
    }
    // The length field counts its own 2 bytes, the 6 bytes of the Exif header and the TIFF data,
    // but not the FF E1 marker.
    constexpr std::size_t kLengthAndHeaderBytes = 2 + 6;
    const int length = static_cast<int>(kLengthAndHeaderBytes + tiff.size());
    const Bytes head{0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length & 0xFF),
                     'E',  'x',  'i', 'f', 0, 0};
    // Copied into a segment of its full size: GCC 12 at -O2 takes a vector
    // grown by insert() for a write past its end.
    Bytes segment(head.size() + tiff.size());
    // The inner copy writes head and returns the position after it, where the outer copy writes
    // the TIFF data.
    std::copy(tiff.begin(), tiff.end(), std::copy(head.begin(), head.end(), segment.begin()));
    return segment;
}

Bytes withExif(const Bytes& jpeg, int orientation, ByteOrder order = ByteOrder::Motorola)
{
    // Keeps the JPEG's start-of-image marker, its first two bytes, so the segment goes in directly
    // after it.
    Bytes bytes(jpeg.begin(), jpeg.begin() + 2);
    const Bytes segment = exifSegment(orientation, order);
    bytes.insert(bytes.end(), segment.begin(), segment.end());
    bytes.insert(bytes.end(), jpeg.begin() + 2, jpeg.end());
    return bytes;
}

bool near(Color actual, Color expected)
{
    return std::abs(actual.red255() - expected.red255()) <= kColourTolerance &&
           std::abs(actual.green255() - expected.green255()) <= kColourTolerance &&
           std::abs(actual.blue255() - expected.blue255()) <= kColourTolerance;
}

// sidesSwapped means the upright picture is 16 wide and 32 high; the four colours are those
// expected in each quadrant of the upright image.
struct OrientationCase {
    int orientation;
    bool sidesSwapped;
    Color topLeft, topRight, bottomLeft, bottomRight;
};

TEST(ExifOrientationReaderTest, EveryOrientationComesOutUpright)
{
    const Bytes stored = storedPhoto();
    const std::vector<OrientationCase> cases = {
        {1, false, kRed, kBlue, kGreen, kOrange},   {2, false, kBlue, kRed, kOrange, kGreen},
        {3, false, kOrange, kGreen, kBlue, kRed},   {4, false, kGreen, kOrange, kRed, kBlue},
        {5, true, kRed, kGreen, kBlue, kOrange},    {6, true, kGreen, kRed, kOrange, kBlue},
        {7, true, kOrange, kBlue, kGreen, kRed},    {8, true, kBlue, kOrange, kRed, kGreen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("orientation " + std::to_string(c.orientation));
        const Bytes bytes = withExif(stored, c.orientation);
        // read returns an ExifOrientation whose integer value is the EXIF number.
        EXPECT_EQ(static_cast<int>(ExifOrientationReader::read(bytes)), c.orientation);
        const auto image = Image::decode(bytes);
        ASSERT_TRUE(image);
        const int width = c.sidesSwapped ? kStoredHeight : kStoredWidth;
        const int height = c.sidesSwapped ? kStoredWidth : kStoredHeight;
        ASSERT_EQ(image->pixelWidth(), width);
        ASSERT_EQ(image->pixelHeight(), height);
        // Sampling at quarter points lands in the middle of each quadrant, away from edges blurred
        // by JPEG.
        EXPECT_TRUE(near(image->pixelAt(width / 4, height / 4), c.topLeft));
        EXPECT_TRUE(near(image->pixelAt(width * 3 / 4, height / 4), c.topRight));
        EXPECT_TRUE(near(image->pixelAt(width / 4, height * 3 / 4), c.bottomLeft));
        EXPECT_TRUE(near(image->pixelAt(width * 3 / 4, height * 3 / 4), c.bottomRight));
    }
}

TEST(ExifOrientationReaderTest, IntelByteOrderIsReadToo)
{
    const auto image = Image::decode(withExif(storedPhoto(), 6, ByteOrder::Intel));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), kStoredHeight);
    // With orientation 6 the upright picture is 16 wide, and pixel (4, 8) lies in its top-left
    // quadrant, green.
    EXPECT_TRUE(near(image->pixelAt(kStoredHeight / 4, kStoredWidth / 4), kGreen));
}

TEST(ExifOrientationReaderTest, MissingOrUnknownOrientationLeavesThePictureAsStored)
{
    const Bytes stored = storedPhoto();
    // No segment, orientations 0 and 9 outside 1 to 8, and empty bytes all read as Up.
    for (const Bytes& bytes : {stored, withExif(stored, 0), withExif(stored, 9), Bytes{}}) {
        EXPECT_EQ(ExifOrientationReader::read(bytes), ExifOrientation::Up);
    }
    const auto image = Image::decode(withExif(stored, 9));
    ASSERT_TRUE(image);
    // An unknown orientation decodes at the stored width, unrotated.
    EXPECT_EQ(image->pixelWidth(), kStoredWidth);
}

}
}
