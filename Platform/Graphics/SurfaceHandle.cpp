/*
 * Wraps a cairo surface so that releasing the last handle calls cairo_surface_destroy on it.
 */
#include "Graphics/SurfaceHandle.h"

#include <cairo.h>

namespace kit {

SurfaceHandle adoptSurface(cairo_surface_t* surface)
{
    return SurfaceHandle(surface, cairo_surface_destroy);
}

}
