#pragma once

#include "Graphics/TextLayoutCache.h"

#include <memory>

typedef struct _PangoContext PangoContext;

// A pango context set up exactly as a BitmapContext's text context is at one
// device scale (the linear part of its transform), and never updated again:
// pango lays out again every layout of a context that changes, so a layout
// kept between frames needs a context that does not, and a layout made in
// this one draws at that scale pixel for pixel as one made in the drawing
// context would. TextLayoutCache keeps one a scale for its layouts;
// KeptStyledTextLayout makes its own.
namespace kit {

class ScaledTextContext {
public:
    struct Deleter {
        void operator()(PangoContext* context) const;
    };
    using Pointer = std::unique_ptr<PangoContext, Deleter>;

    static Pointer make(const TextLayoutCache::Scale& scale);
};

}
