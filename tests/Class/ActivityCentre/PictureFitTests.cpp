/*
 * Checks PictureFit::shownSize, which scales a picture down to a column's width while keeping its
 * aspect, leaves smaller pictures at their own size, and turns any picture without a usable size
 * into a square; the second test feeds the same rule from a service dictionary whose Width and
 * Height may be numbers, numeric texts or missing.
 */
#include "ActivityCentre/PictureFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(PictureFitTest, PicturesFitTheColumnAndThoseWithoutASizeBecomeSquares)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Row {
        const char* what;
        double width;
        double height;
        double column;
        double shownWidth;
        double shownHeight;
    };
    // Worked examples: 600×400 in a 306 column scales by 306/600 = 0.51, giving 306×204; 800×600
    // in 262 scales by 0.3275, giving 262×196.5. A zero height makes a square of the width, capped
    // at the column, so 900×0 in 262 gives 262×262; an unusable width (zero, negative, NaN or
    // infinite) gives a square of the column.
    const std::vector<Row> rows = {
        {"wider than the column", 600, 400, 306, 306, 204},
        {"smaller: its own size", 200, 100, 306, 200, 100},
        {"a comment's column", 800, 600, 262, 262, 196.5},
        {"exactly the column", 306, 10, 306, 306, 10},
        {"zero height: a square of its width", 200, 0, 306, 200, 200},
        {"zero width: a square of the column", 0, 300, 306, 306, 306},
        {"both zero", 0, 0, 262, 262, 262},
        {"negative", -5, 40, 262, 262, 262},
        {"not a number", nan, 40, 262, 262, 262},
        {"endless", infinity, 40, 262, 262, 262},
        {"a wide one with no height", 900, 0, 262, 262, 262},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const kit::Size shown = PictureFit::shownSize(row.width, row.height, row.column);
        EXPECT_DOUBLE_EQ(shown.width, row.shownWidth);
        EXPECT_DOUBLE_EQ(shown.height, row.shownHeight);
    }
}

TEST(PictureFitTest, TheServicesSizesAreNumbersOrNumericTexts)
{
    struct Row {
        kit::Value width;
        kit::Value height;
        double shownHeight;
    };
    // A text that reads as a number counts like the number, so "600"×"400" also gives height 204;
    // a non-numeric, missing or null width falls back to a 306 square.
    const std::vector<Row> rows = {
        {kit::Value(600), kit::Value(400), 204},
        {kit::Value("600"), kit::Value("400"), 204},
        {kit::Value("wide"), kit::Value(400), 306},
        {kit::Value(), kit::Value(), 306},
        {kit::Value::null(), kit::Value(10), 306},
    };
    for (const Row& row : rows) {
        kit::Value picture = kit::Value::dictionary();
        picture.set("Url", "http://127.0.0.1/a.png");
        picture.set("Width", row.width);
        picture.set("Height", row.height);
        const kit::Size shown = PictureFit::shownSize(picture, 306);
        EXPECT_TRUE(std::isfinite(shown.width) && std::isfinite(shown.height));
        EXPECT_DOUBLE_EQ(shown.height, row.shownHeight) << row.width.description() << " × " << row.height.description();
    }
}

}
