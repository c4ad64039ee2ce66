/*
 * Tests IsEmply's text helpers: isEmply on values and strings, getFiltrationString joining the
 * non-empty lines, dealStringWithNewLine shrinking runs of empty lines, disable_emoji keeping only
 * characters of fixed ranges, and isContainsEmoji judging each grapheme cluster. utf8 lets the
 * cases be written as code points.
 */
#include "LB_Utilities/IsEmply.h"

#include "Foundation/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string utf8(std::vector<char32_t> codePoints)
{
    return kit::Text::fromCodePoints(codePoints);
}

TEST(IsEmply, OnlyNothingNullAndTheEmptyTextAreEmpty)
{
    // Only an absent value, null, the empty text and a null char pointer count as empty; a blank,
    // zero, false or an empty dictionary or list do not.
    EXPECT_TRUE(IsEmply::isEmply(kit::Value()));
    EXPECT_TRUE(IsEmply::isEmply(kit::Value::null()));
    EXPECT_TRUE(IsEmply::isEmply(kit::Value("")));
    EXPECT_TRUE(IsEmply::isEmply(""));
    EXPECT_TRUE(IsEmply::isEmply(std::string()));
    EXPECT_TRUE(IsEmply::isEmply(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(IsEmply::isEmply(kit::Value::parseJson(R"({"a":null})").value()["a"]));

    EXPECT_FALSE(IsEmply::isEmply(kit::Value(" ")));
    EXPECT_FALSE(IsEmply::isEmply(" "));
    EXPECT_FALSE(IsEmply::isEmply(std::string(" ")));
    EXPECT_FALSE(IsEmply::isEmply(kit::Value(0)));
    EXPECT_FALSE(IsEmply::isEmply(kit::Value(false)));
    EXPECT_FALSE(IsEmply::isEmply(kit::Value::dictionary()));
    EXPECT_FALSE(IsEmply::isEmply(kit::Value::list()));
}

TEST(IsEmply, FiltrationJoinsNonEmptyLinesWithBlanks)
{
    const struct {
        std::string text;
        std::string joined;
    } cases[] = {
        {"", ""},
        {"one", "one"},
        {"one\\ntwo", "one two"},                  // backslash-n from the service
        {"one\\n\\n\\ntwo\n", "one two"},
        {"one\r\n\r\ntwo\rthree", "one two three"},
        {"\none", " one"},                         // an empty first line leaves its blank
        {"\\n\\none", " one"},
        {"one\xE2\x80\xA8two\xC2\x85three", "one two three"},
        {"a\\b", "a\\b"},                          // a backslash alone stays
        {"a\\", "a\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEmply::getFiltrationString(c.text), c.joined) << c.text;
}

TEST(IsEmply, DealStringWithNewLineKeepsOneEmptyLinePerRun)
{
    const struct {
        std::string text;
        std::string tidy;
    } cases[] = {
        {"", ""},
        {"a", "a\n"},
        {"a\n\n\n\nb", "a\n\nb\n"},               // a, three empty lines, b
        {"a\\n\\n\\n\\nb", "a\n\nb\n"},
        {"\n\na", "\na\n"},                        // a leading run also shrinks to one
        {"a\n\n", "a\n\n"},
        {"a\r\n\r\nb\r\nc", "a\n\nb\nc\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEmply::dealStringWithNewLine(c.text), c.tidy) << c.text;
}

TEST(IsEmply, DisableEmojiKeepsExactlyTheAllowedRanges)
{
    const struct {
        char32_t character;
        bool kept;
    } cases[] = {
        {0x0009, false},  // tab
        {0x000A, true},  {0x000D, true},
        {0x001F, false}, {0x0020, true},
        {0x007E, true},  {0x007F, false},
        {0x0080, true},  {0x009F, true},  {0x00A0, true},
        {0x00BE, true},  {0x00BF, false},
        {0x00E9, false},  // é
        {0x1FFF, false}, {0x2000, true},
        {0x201F, true},  {0x2020, false},
        {0x2026, false},  // …
        {0x2E7F, false}, {0x2E80, true},
        {0x3001, true},  {0x4E2D, true},
        {0xA4CF, true},  {0xA4D0, false},
        {0xF8FF, false}, {0xF900, true},
        {0xFAFF, true},  {0xFB00, false},
        {0xFE2F, false}, {0xFE30, true},
        {0xFE4F, true},  {0xFE50, false},
        {0xFEFF, false}, {0xFF00, true},
        {0xFF0C, true},   // full-width comma
        {0xFFEF, true},  {0xFFF0, false},
        {0x10000, false}, {0x1F600, false},
        {0x212A, true},   // Kelvin sign: matches "k" without regard to case
        {0x017F, true},   // long s: matches "s"
        {0x03BC, true},   // Greek mu: matches the micro sign U+00B5
        {0x0391, false},  // Greek alpha has no kept partner
    };
    for (const auto& c : cases) {
        const std::string text = utf8({U'<', c.character, U'>'});
        EXPECT_EQ(IsEmply::disable_emoji(text), c.kept ? text : "<>") << std::hex << static_cast<unsigned>(c.character);
    }

    // The full-width punctuation, CR and LF stay; the four-byte character, the tab and the
    // accented letter go.
    EXPECT_EQ(IsEmply::disable_emoji("你好，World！\r\n\xF0\x9F\x98\x80\tcaf\xC3\xA9"), "你好，World！\r\ncaf");
}

TEST(IsEmply, ContainsEmojiByGraphemeCluster)
{
    const struct {
        std::vector<char32_t> text;
        bool emoji;
    } cases[] = {
        {{0x1F600}, true},
        {{0x1D000}, true},
        {{0x1CFFF}, false},
        {{0x1F77F}, true},
        {{0x1F780}, false},
        {{0x1F900}, false},
        {{0x2764}, true},
        {{0x2765}, false},
        {{0x25AA}, false},
        {{0x00A9}, true},
        {{0x2194}, true}, {{0x2199}, true}, {{0x2193}, false}, {{0x219A}, false},
        {{0x2648}, true}, {{0x2653}, true}, {{0x2654}, false},
        {{0x3297}, true}, {{0x3299}, true}, {{0x3298}, true}, {{0x329A}, false},
        {{0x2764, 0x0301}, true},            // the head counts whatever follows
        {{U'1', 0x20E3}, true},
        {{U'x', 0xFE0F}, true},
        {{U'x', 0xFE0E}, false},
        {{U'e', 0x0301}, false},
        {{0x4E2D, 0x6587}, false},
        {{U'a', U'b', 0x2600}, true},        // any cluster will do
        {{0x1F44D, 0x1F3FD}, true},
        {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsEmply::isContainsEmoji(utf8(c.text)), c.emoji) << std::hex << (c.text.empty() ? 0u : static_cast<unsigned>(c.text[0]));
}

}
