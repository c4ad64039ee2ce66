/*
 * Tests QRCode::encode by reading the produced symbol back the way a reader would. Helpers collect
 * both 15-bit copies of the format information from fixed module positions. They check each copy
 * against its error-correcting code, map it to a level, and look for the 7×7 finder pattern at a
 * given corner. The tests then cover the version chosen for a length, that each level really lands
 * in the modules, finder placement and orientation, that letter case survives, and which inputs
 * encode at all.
 */
#include "Graphics/QRCode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kit {
namespace {

// The symbol's format information, read back from the modules as a reader
// does, gives the error-correction level the symbol really carries. Its 15
// bits sit twice in the symbol: along column 8 and row 8 beside the top-left
// finder, and split between the bottom-left and top-right finders.
constexpr int kFormatBits = 15;
// Format words are stored XORed with this mask, and levelOf XORs it back out before checking.
constexpr unsigned kFormatMask = 0x5412;
// Dividing the five data bits, shifted up by 10, by this generator gives the ten check bits.
constexpr unsigned kFormatGenerator = 0x537;

unsigned firstFormatCopy(const QRCode& code)
{
    unsigned format = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // Bits 0 to 7 come down column 8 and skip row 6, where the timing pattern runs. So the
        // rows read are 0 to 5, then 7 and 8.
        const int row = bit < 6 ? bit : bit + 1;
        format |= unsigned(code.isDark(row, 8)) << bit;
    }
    for (int bit = 8; bit < kFormatBits; ++bit) {
        // Bit 8 sits at column 7, again stepping over column 6. Bits 9 to 14 run along row 8 from
        // column 5 back to column 0.
        const int column = bit == 8 ? 7 : 14 - bit;
        format |= unsigned(code.isDark(8, column)) << bit;
    }
    return format;
}

unsigned secondFormatCopy(const QRCode& code)
{
    const int width = code.width();
    unsigned format = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // Bits 0 to 7 run leftwards along row 8 from the last column. For example, width 21 gives
        // columns 20 down to 13.
        format |= unsigned(code.isDark(8, width - 1 - bit)) << bit;
    }
    for (int bit = 8; bit < kFormatBits; ++bit) {
        // Bits 8 to 14 go down column 8 through the bottom seven rows. For example, width 21 gives
        // rows 14 to 20.
        format |= unsigned(code.isDark(width - 7 + (bit - 8), 8)) << bit;
    }
    return format;
}

// The level in a format word when its error-correction code checks out.
std::optional<QRErrorCorrection> levelOf(unsigned format)
{
    // Removes the mask, keeps the top five bits as data and recomputes the ten check bits from
    // them alone.
    const unsigned unmasked = format ^ kFormatMask;
    const unsigned data = unmasked >> 10;
    unsigned remainder = data << 10;
    // Long division over GF(2). Each set bit from 14 down to 10 is cleared by XORing in the
    // shifted generator, which leaves a remainder below 1 << 10.
    for (int bit = 14; bit >= 10; --bit) {
        if (remainder & (1u << bit)) {
            remainder ^= kFormatGenerator << (bit - 10);
        }
    }
    // If the stored check bits differ from the recomputed ones, the word is not a valid format
    // word. A single wrongly read module is enough to cause this.
    if (((data << 10) | remainder) != unmasked) {
        return std::nullopt;
    }
    // The top two of the five data bits hold the level. Since data is at most 31 this value is 0
    // to 3, so the default case is reached only by 0b10.
    switch (data >> 3) {
    case 0b01:
        return QRErrorCorrection::Low;
    case 0b00:
        return QRErrorCorrection::Medium;
    case 0b11:
        return QRErrorCorrection::Quartile;
    default:
        return QRErrorCorrection::High;
    }
}

std::optional<QRErrorCorrection> levelReadBack(const QRCode& code)
{
    const auto first = levelOf(firstFormatCopy(code));
    // Both copies must pass their check and agree. A mismatch, or a failed check on either copy,
    // gives nullopt.
    return first == levelOf(secondFormatCopy(code)) ? first : std::nullopt;
}

bool hasFinderAt(const QRCode& code, int top, int left)
{
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            // The expected pattern is a dark outer ring, a light ring inside it, and a dark 3×3
            // centre.
            const bool ring = row == 0 || row == 6 || column == 0 || column == 6;
            const bool centre = row >= 2 && row <= 4 && column >= 2 && column <= 4;
            if (code.isDark(top + row, left + column) != (ring || centre)) {
                return false;
            }
        }
    }
    return true;
}

TEST(QRCode, SmallestVersionThatHoldsTheBytesAtLevelQ)
{
    // Lower-case letters are 8-bit data; at level Q versions 1 to 4 hold
    // 11, 20, 32 and 46 bytes.
    struct Case {
        std::string text;
        int version;
    };
    // Each pair straddles a capacity boundary: the last length one version holds and the first
    // length that needs the next version.
    const Case cases[] = {
        {std::string(11, 'a'), 1},
        {std::string(12, 'a'), 2},
        {std::string(20, 'a'), 2},
        {std::string(21, 'a'), 3},
        {std::string(32, 'a'), 3},
        {std::string(33, 'a'), 4},
        // An invitation address of 42 bytes.
        {"http://zomarvik.example/invite?code=ab12cd", 4},
    };
    for (const auto& c : cases) {
        const auto code = QRCode::encode(c.text, QRErrorCorrection::Quartile);
        ASSERT_TRUE(code) << c.text;
        EXPECT_EQ(code->version(), c.version) << c.text;
        // Width grows by 4 modules per version, from 21 at version 1.
        EXPECT_EQ(code->width(), 17 + 4 * c.version) << c.text;
        EXPECT_EQ(code->errorCorrection(), QRErrorCorrection::Quartile);
        // The level is checked as read from the modules, not only as the object reports it.
        EXPECT_EQ(levelReadBack(*code), QRErrorCorrection::Quartile) << c.text;
    }
}

TEST(QRCode, EveryLevelIsWrittenIntoTheSymbol)
{
    for (const auto level : {QRErrorCorrection::Low, QRErrorCorrection::Medium, QRErrorCorrection::Quartile,
                             QRErrorCorrection::High}) {
        const auto code = QRCode::encode("http://zomarvik.example/invite", level);
        ASSERT_TRUE(code);
        EXPECT_EQ(levelReadBack(*code), level);
    }
}

TEST(QRCode, ModulesAreReadRowByRowFromTheTop)
{
    const auto code = QRCode::encode("http://zomarvik.example/Invite?Code=X", QRErrorCorrection::Quartile);
    ASSERT_TRUE(code);
    // Top-left position of a finder touching the far edge, since a finder is 7 modules across.
    const int far = code->width() - 7;
    EXPECT_TRUE(hasFinderAt(*code, 0, 0));
    EXPECT_TRUE(hasFinderAt(*code, 0, far));
    EXPECT_TRUE(hasFinderAt(*code, far, 0));
    // With finders at three corners and none at bottom-right, isDark must take the row first with
    // row 0 at the top. A grid flipped top to bottom or side to side would put a finder at
    // bottom-right.
    EXPECT_FALSE(hasFinderAt(*code, far, far));
    // Outside the symbol everything is light.
    EXPECT_FALSE(code->isDark(-1, 0));
    // Coordinates outside the grid read as light instead of failing.
    EXPECT_FALSE(code->isDark(0, code->width()));
}

TEST(QRCode, CaseIsKept)
{
    const auto lower = QRCode::encode("http://zomarvik.example/code=abc", QRErrorCorrection::Quartile);
    const auto upper = QRCode::encode("http://zomarvik.example/code=ABC", QRErrorCorrection::Quartile);
    ASSERT_TRUE(lower && upper);
    bool differ = false;
    for (int row = 0; row < lower->width() && !differ; ++row) {
        for (int column = 0; column < lower->width() && !differ; ++column) {
            // Stops at the first differing module, because one is enough to show the letters were
            // not folded to one case.
            differ = lower->isDark(row, column) != upper->isDark(row, column);
        }
    }
    EXPECT_TRUE(differ);
}

TEST(QRCode, TextsThatCannotBeEncodedGiveNothing)
{
    struct Case {
        const char* name;
        std::string text;
    };
    // Empty text, an embedded NUL and one byte over the level Q limit must all give no code.
    const Case cases[] = {
        {"empty", ""},
        {"NUL inside", std::string("http://a\0b", 10)},
        // Level Q holds at most 1663 bytes.
        {"too long", std::string(1664, 'a')},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(QRCode::encode(c.text, QRErrorCorrection::Quartile)) << c.name;
    }
    // The limit itself still encodes, which pins the boundary at exactly 1663.
    EXPECT_TRUE(QRCode::encode(std::string(1663, 'a'), QRErrorCorrection::Quartile));
}

}
}
