/*
 * Tests Color equality and construction: rgb and rgba take 0–255 components with alpha in 0–1, and
 * values out of range are clamped to their limits.
 */
#include "Graphics/Color.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(ColorTest, EqualLiteralsAreEqualColours)
{
    EXPECT_EQ(Color::rgb(255, 170, 25), Color::rgb(255, 170, 25));
    EXPECT_EQ(Color::rgb(255, 170, 25), Color::rgba(255, 170, 25, 1));
    EXPECT_NE(Color::rgb(255, 170, 25), Color::rgba(255, 170, 25, 0.5));
    EXPECT_NE(Color::rgb(255, 170, 25), Color::rgb(255, 170, 26));
    EXPECT_EQ(Color::white(), Color::withWhite(1));
    EXPECT_EQ(Color::black().withAlpha(0.3), Color::rgba(0, 0, 0, 0.3));
    EXPECT_TRUE(Color::clear().isClear());
}

TEST(ColorTest, ComponentsAreClampedToTheirRange)
{
    EXPECT_EQ(Color::rgba(300, -4, 128, 2), Color::rgba(255, 0, 128, 1));
    // greenUnit is the component over 255, so 51 gives 0.2.
    EXPECT_DOUBLE_EQ(Color::rgb(255, 51, 0).greenUnit(), 0.2);
}

}
}
