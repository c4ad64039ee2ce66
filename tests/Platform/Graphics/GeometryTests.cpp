/*
 * Tests Rect geometry. Containment is half-open, taking the top and left edges but not the bottom
 * and right ones. Rects that only touch have an empty intersection, an inset past the centre
 * collapses onto it, and union skips empty rects.
 */
#include "Graphics/Geometry.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(GeometryTest, ContainsTakesTopLeftEdgesButNotBottomRight)
{
    const Rect rect(10, 20, 30, 40);
    EXPECT_TRUE(rect.contains(Point{10, 20}));
    // The rect spans x 10 to 40 and y 20 to 60, so (39.9, 59.9) is just inside.
    EXPECT_TRUE(rect.contains(Point{39.9, 59.9}));
    EXPECT_FALSE(rect.contains(Point{40, 30}));
    EXPECT_FALSE(rect.contains(Point{20, 60}));
    EXPECT_TRUE(rect.contains(Rect(10, 20, 30, 40)));
    EXPECT_FALSE(rect.contains(Rect(11, 20, 30, 40)));
}

TEST(GeometryTest, IntersectionNeedsOverlappingArea)
{
    struct Case {
        Rect a;
        Rect b;
        Rect expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {}},  // touching edges only
        {{0, 0, 10, 10}, {20, 20, 5, 5}, {}},
        {{10, 10, -10, -10}, {5, 0, 10, 5}, {5, 0, 5, 5}},  // negative size read standardized
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersection(c.b), c.expected);
        EXPECT_EQ(c.a.intersects(c.b), !c.expected.isEmpty());
    }
}

TEST(GeometryTest, InsetPastTheCentreCollapsesOntoIt)
{
    EXPECT_EQ(Rect(0, 0, 100, 50).insetBy(10, 5), Rect(10, 5, 80, 40));
    // The insets are top, left, bottom, right: x moves by 2 and y by 1, width loses 2 + 4 and
    // height loses 1 + 3.
    EXPECT_EQ(Rect(0, 0, 100, 50).insetBy(EdgeInsets{1, 2, 3, 4}), Rect(2, 1, 94, 46));
    // Insetting 10 by 8 on each side would give −6, so the width collapses to 0 at x 5, the
    // centre.
    EXPECT_EQ(Rect(0, 0, 10, 10).insetBy(8, 0), Rect(5, 0, 0, 10));
    EXPECT_EQ(Rect(0, 0, 10, 10).insetBy(-5, -5), Rect(-5, -5, 20, 20));
}

TEST(GeometryTest, UnionIgnoresEmptyRects)
{
    EXPECT_EQ(Rect(0, 0, 10, 10).united(Rect(20, 5, 5, 20)), Rect(0, 0, 25, 25));
    EXPECT_EQ(Rect(0, 0, 0, 0).united(Rect(20, 5, 5, 20)), Rect(20, 5, 5, 20));
}

}
}
