#include "UI/AttributedText.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(AttributedTextTest, RangesSplitRunsInUtf16Units)
{
    AttributedText text;
    text.append("获得", Color::gray()).append("+5😀0");
    EXPECT_EQ(text.utf16Length(), 7u);

    // Units 1..4: "得" of the first run, then "+5" of the second.
    text.setUnderlineStyle(9, 1, 3);
    ASSERT_EQ(text.runs().size(), 4u);
    EXPECT_EQ(text.runs()[0].text, "获");
    EXPECT_EQ(text.runs()[1].text, "得");
    EXPECT_EQ(text.runs()[1].color, Color::gray());
    EXPECT_EQ(text.runs()[1].underlineStyle, 9);
    EXPECT_EQ(text.runs()[2].text, "+5");
    EXPECT_EQ(text.runs()[2].underlineStyle, 9);
    EXPECT_EQ(text.runs()[3].text, "😀0");
    EXPECT_FALSE(text.runs()[3].underlineStyle);

    // A start between the halves of the emoji moves past it; a range past
    // the end is cut to the text.
    text.setColor(Color::red(), 5, 100);
    ASSERT_EQ(text.runs().size(), 5u);
    EXPECT_EQ(text.runs()[3].text, "😀");
    EXPECT_FALSE(text.runs()[3].color);
    EXPECT_EQ(text.runs()[4].text, "0");
    EXPECT_EQ(text.runs()[4].color, Color::red());
    EXPECT_EQ(text.plainText(), "获得+5😀0");

    const AttributedText before = text;
    text.setFont(Font::systemFont(9), 7, 3);
    EXPECT_EQ(text, before);
}

}
}
