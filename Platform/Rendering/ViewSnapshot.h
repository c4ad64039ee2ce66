#pragma once

#include "Graphics/Image.h"

#include <memory>

// Draws one view and its subviews into a picture of the view's bounds size,
// as the renderer would draw them on screen (the platform's "render the
// layer in a context"): the view need not be in a window, its own frame
// origin and transform are left out, and whatever lies outside its bounds
// is cut off. Pictures are drawn as they are at the moment: a remote
// picture still loading shows its placeholder.
//
// Main thread only.
namespace kit {

class View;

class ViewSnapshot {
public:
    // nullptr for a view with an empty size.
    static std::shared_ptr<const Image> imageOfView(View& view, double scale);
};

}
