#pragma once

#include "Graphics/Geometry.h"

// How a view places content of its own size (an image) in its bounds.
// ScaleToFill stretches the content to the bounds; AspectFit scales it,
// keeping its proportions, until it just fits (bars may remain); AspectFill
// until it covers the bounds (the overflow is cut off when the view clips);
// the remaining modes keep the content's size and pin it to a side, a corner
// or the centre. Redraw is drawn like ScaleToFill.
namespace kit {

enum class ContentMode {
    ScaleToFill,
    AspectFit,
    AspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Where content of `contentSize` goes in `bounds` under `mode`. Empty content
// or empty bounds give an empty rectangle at the bounds' origin.
Rect placeContent(ContentMode mode, Size contentSize, const Rect& bounds);

}
