#pragma once

#include "Graphics/SurfaceHandle.h"

#include <mutex>

// The pixels of a picture scaled down, once, to the size it is drawn at. A
// list redrawn frame after frame would otherwise run cairo's downscaling
// filter over every picture in every frame; with the copy a frame only
// copies pixels. It keeps the last size asked for (a picture is drawn at one
// size in practice), goes with the picture that holds it, and may be used
// from any thread.
namespace kit {

class DownscaledCopy {
public:
    // `original` scaled to exactly pixelWidth × pixelHeight (both at least 1).
    SurfaceHandle of(cairo_surface_t* original, int pixelWidth, int pixelHeight);
    // How many copies were made: one per new size.
    int copiesMade() const;

private:
    mutable std::mutex mutex_;
    SurfaceHandle copy_;
    int width_ = 0;
    int height_ = 0;
    int copiesMade_ = 0;
};

}
