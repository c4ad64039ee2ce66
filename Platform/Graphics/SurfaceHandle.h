#pragma once

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

// A shared reference to a cairo surface: the surface is destroyed when the
// last handle goes. Images share their pixels through it.
namespace kit {

using SurfaceHandle = std::shared_ptr<cairo_surface_t>;

// Takes over the caller's reference to `surface`.
SurfaceHandle adoptSurface(cairo_surface_t* surface);

}
