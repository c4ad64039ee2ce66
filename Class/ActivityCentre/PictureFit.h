#pragma once

#include "Foundation/Value.h"
#include "Graphics/Geometry.h"

// The size at which the activity detail and its comments show a picture in
// a column of a given width: at its own size when it fits, else scaled down
// to the column's width, keeping its proportions. A picture whose width or
// height is not a positive number (zero, missing, a text that is not a
// number) is shown as a square, as wide as it says when that fits, else as
// wide as the column, so no frame is ever infinite or not a number.
class PictureFit {
public:
    static kit::Size shownSize(double width, double height, double columnWidth);
    // The same for a picture dictionary of the service: "Width" and
    // "Height" as numbers or numeric texts.
    static kit::Size shownSize(const kit::Value& picture, double columnWidth);
};
