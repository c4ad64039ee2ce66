// The size of a stored picture read from its own bytes.

#include "store/PictureSize.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using service::PictureSize;

// Builds the four bytes of a value with the most significant byte first, the order in which PNG
// stores lengths and sizes; 13, for example, becomes 00 00 00 0D.
std::string bigEndian32(std::uint32_t value)
{
    return { static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 8) & 0xFF),
        static_cast<char>(value & 0xFF) };
}

// A PNG's signature and header chunk with the given size.
std::string png(std::uint32_t width, std::uint32_t height, const std::string& chunkType = "IHDR")
{
    // The 8-byte signature is followed by the chunk length 13, the chunk type and width and
    // height, then bit depth 8, colour type 6 and three zero bytes, making the 13 data bytes: 29
    // bytes in all, with no CRC after the chunk.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian32(13) + chunkType + bigEndian32(width) + bigEndian32(height)
        + std::string("\x08\x06\x00\x00\x00", 5);
}

// A JPEG with an APP0 segment before its frame header.
std::string jpeg(int width, int height)
{
    // The APP0 length of 4 counts its own two bytes plus 'J' and 'F', so a reader skipping by
    // length lands on the next marker.
    std::string bytes = { '\xFF', '\xD8', '\xFF', '\xE0', '\x00', '\x04', 'J', 'F' };
    // An SOF2 (progressive) frame header: length 0x11 = 17, precision 8, then height and width
    // big-endian, then 3 components.
    bytes += { '\xFF', '\xC2', '\x00', '\x11', '\x08', static_cast<char>(height >> 8), static_cast<char>(height & 0xFF),
        static_cast<char>(width >> 8), static_cast<char>(width & 0xFF), '\x03' };
    // Three components of 3 bytes each make up the 17: 2 + 1 + 2 + 2 + 1 + 9.
    bytes += std::string(9, '\x01');
    return bytes;
}

TEST(PictureSize, IsReadFromThePicturesOwnHeader)
{
    struct Row {
        std::string name;
        std::string bytes;
        std::optional<std::pair<int, int>> size;
    };
    // A cut to 20 bytes keeps the signature, length, type and only the width, with no height. A
    // cut to 8 bytes keeps only SOI and APP0. 0x80000000 lies beyond the range of int.
    const std::vector<Row> rows = {
        { "png", png(600, 450), std::pair { 600, 450 } },
        { "tall png", png(1, 2048), std::pair { 1, 2048 } },
        { "progressive jpeg", jpeg(306, 200), std::pair { 306, 200 } },
        { "png without its header chunk first", png(600, 450, "IDAT"), std::nullopt },
        { "png of no width", png(0, 450), std::nullopt },
        { "png of an absurd height", png(10, 0x80000000U), std::nullopt },
        { "png cut short", png(600, 450).substr(0, 20), std::nullopt },
        { "jpeg without a frame", jpeg(306, 200).substr(0, 8), std::nullopt },
        { "not a picture", "GIF89a", std::nullopt },
        { "nothing", "", std::nullopt },
    };
    for (const auto& row : rows) {
        const auto size = PictureSize::of(row.bytes);
        ASSERT_EQ(size.has_value(), row.size.has_value()) << row.name;
        if (size) {
            EXPECT_EQ(size->width, row.size->first) << row.name;
            EXPECT_EQ(size->height, row.size->second) << row.name;
        }
        // orZero must agree with of, giving width 0 wherever of gives no size.
        EXPECT_EQ(PictureSize::orZero(row.bytes).width, size ? size->width : 0) << row.name;
    }
}

}
