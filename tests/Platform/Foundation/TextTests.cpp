#include "Foundation/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kit::Text;

TEST(Text, Utf16LengthCountsSurrogatePairsAndCombiningMarksAsUnits)
{
    const struct {
        std::string text;
        std::size_t units;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"中文字", 3},                        // CJK: one unit each, three bytes each
        {"\xF0\x9F\x98\x80", 2},              // U+1F600 outside the basic plane
        {"e\xCC\x81", 2},                     // e + combining acute: two units, one character
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 4}, // thumbs up + skin tone
        {"a\xFF" "b", 3},                     // an ill-formed byte reads as U+FFFD
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::utf16Length(c.text), c.units) << c.text;
}

TEST(Text, CodePointsRoundTripAndReplaceWhatIsNoCharacter)
{
    const std::string mixed = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80";   // a é 中 U+1F600
    EXPECT_EQ(Text::codePoints(mixed), (std::vector<char32_t>{U'a', 0xE9, 0x4E2D, 0x1F600}));
    EXPECT_EQ(Text::fromCodePoints(Text::codePoints(mixed)), mixed);

    EXPECT_EQ(Text::codePoints("\xE4\xB8"), (std::vector<char32_t>{0xFFFD}));   // truncated sequence
    EXPECT_EQ(Text::fromCodePoints({0xD800, 0x110000, U'x'}), "\xEF\xBF\xBD\xEF\xBF\xBD" "x");
    EXPECT_EQ(Text::fromUtf16(Text::toUtf16(mixed)), mixed);
    EXPECT_EQ(Text::toUtf16("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
}

TEST(Text, GraphemeClustersJoinWhatTheUserSeesAsOneCharacter)
{
    const std::string keycap = "1\xE2\x83\xA3";                       // 1 + U+20E3
    const std::string heart = "\xE2\x9D\xA4\xEF\xB8\x8F";              // U+2764 + U+FE0F
    const std::string accented = "e\xCC\x81";                          // e + U+0301
    const std::string flag = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3";       // regional indicators C N
    const std::string crlf = "\r\n";
    EXPECT_EQ(Text::graphemeClusters("a" + keycap + heart + accented + flag + crlf + "中"),
              (std::vector<std::string>{"a", keycap, heart, accented, flag, crlf, "中"}));
    EXPECT_TRUE(Text::graphemeClusters("").empty());

    const auto units = Text::graphemeClustersUtf16("\xF0\x9F\x98\x80x");
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], (std::u16string{0xD83D, 0xDE00}));
    EXPECT_EQ(units[1], u"x");
}

TEST(Text, WholeIntegerFollowsTheScanner)
{
    const struct {
        std::string text;
        bool whole;
    } cases[] = {
        {"12", true},
        {"0", true},
        {"-12", true},
        {"+7", true},
        {"  42", true},
        {"12 ", true},                // trailing blanks are skipped before the end test
        {"\t\n 12\r\n", true},
        {"\xE3\x80\x80" "12", true},  // ideographic space is whitespace
        {"99999999999999999999999", true}, // clamped, still an integer
        {"", false},
        {"   ", false},
        {"+", false},
        {"-", false},
        {"- 1", false},
        {"12a", false},
        {"a12", false},
        {"1 2", false},
        {"1.5", false},
        {"0x10", false},
        {"\xEF\xBC\x91\xEF\xBC\x92", false}, // full-width digits are not scanned
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::isWholeInteger(c.text), c.whole) << '"' << c.text << '"';
}

TEST(Text, LinesSplitAtEveryTerminatorWithoutATrailingEmptyLine)
{
    using Lines = std::vector<std::string>;
    const struct {
        std::string text;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"\n\n", {"", ""}},
        {"a\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},         // CR LF is one terminator
        {"a\n\rb", {"a", "", "b"}},     // LF CR is two
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\xC2\x85" "b", {"a", "b"}},              // U+0085
        {"a\xE2\x80\xA8" "b\xE2\x80\xA9", {"a", "b"}}, // U+2028, U+2029
        {"a\xE2\x80\xAA" "b", {"a\xE2\x80\xAA" "b"}},  // U+202A is no terminator
        {"a\vb\fc", {"a\vb\fc"}},                      // neither are VT and FF
        {"中\n文", {"中", "文"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text::lines(c.text), c.lines) << '"' << c.text << '"';
}

TEST(TextTest, AlphanumericSetHoldsLettersMarksAndNumbersOfEveryScript)
{
    for (const char32_t inside : {U'a', U'Z', U'7', U'王', U'é', U'\u0301', U'٣', U'Ⅻ', U'½'}) {
        EXPECT_TRUE(Text::isAlphanumeric(inside)) << static_cast<unsigned>(inside);
    }
    for (const char32_t outside : {U'_', U'-', U'.', U'@', U' ', U'，', U'\U0001F600', U'+'}) {
        EXPECT_FALSE(Text::isAlphanumeric(outside)) << static_cast<unsigned>(outside);
    }
}

}
