/*
 * Tests Font: named fonts map to the system font, bold when the name says so; 15 points gives an
 * 18-point line height; and the pango description keeps the family, the bold weight and an
 * absolute size.
 */
#include "Graphics/Font.h"

#include <pango/pango.h>

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(FontTest, NamedFontsAreBoldWhenTheirNameSaysSo)
{
    EXPECT_EQ(Font::named("Helvetica-Bold", 18), Font::boldSystemFont(18));
    EXPECT_EQ(Font::named("Helvetica", 18), Font::systemFont(18));
    EXPECT_NE(Font::systemFont(18), Font::boldSystemFont(18));
    EXPECT_DOUBLE_EQ(Font::systemFont(15).lineHeight(), 18);
}

TEST(FontTest, PangoDescriptionUsesTheOneFamilyAtAnAbsoluteSize)
{
    const auto description = Font::boldSystemFont(14).pangoDescription();
    EXPECT_STREQ(pango_font_description_get_family(description.get()), "Noto Sans CJK SC");
    EXPECT_EQ(pango_font_description_get_weight(description.get()), PANGO_WEIGHT_BOLD);
    EXPECT_TRUE(pango_font_description_get_size_is_absolute(description.get()));
    // Absolute sizes are in pango units, the point size times PANGO_SCALE.
    EXPECT_EQ(pango_font_description_get_size(description.get()), 14 * PANGO_SCALE);
}

}
}
