/*
 * Works out the on-screen size of a picture for a column, given its width and height directly or
 * read from a service dictionary.
 */
#include "ActivityCentre/PictureFit.h"

#include <algorithm>
#include <cmath>

namespace {

// Rejects zero, negatives, NaN and infinities, so a bad width can never reach the division below.
bool isPositive(double value)
{
    return std::isfinite(value) && value > 0;
}

}

kit::Size PictureFit::shownSize(double width, double height, double columnWidth)
{
    // A bad width falls back to the column width; for example, width 800 in a 320 column gives
    // 320.
    const double shownWidth = isPositive(width) ? std::min(width, columnWidth) : columnWidth;
    if (!isPositive(width) || !isPositive(height))
        return {shownWidth, shownWidth};
    // Scales the height by the same factor as the width; for example, 800 × 600 in a 320 column
    // gives 320 × 240.
    return {shownWidth, height * shownWidth / width};
}

kit::Size PictureFit::shownSize(const kit::Value& picture, double columnWidth)
{
    return shownSize(picture["Width"].doubleValue(), picture["Height"].doubleValue(), columnWidth);
}
