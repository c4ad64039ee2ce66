/*
 * Scales an image surface into a new ARGB32 surface of the asked pixel size and keeps only the
 * latest result with its size, all under one mutex. A repeat call for the same size returns the
 * stored surface; a new size replaces it and adds one to the count of copies.
 */
#include "Graphics/DownscaledCopy.h"

#include <cairo.h>

namespace kit {

SurfaceHandle DownscaledCopy::of(cairo_surface_t* original, int pixelWidth, int pixelHeight)
{
    std::lock_guard lock(mutex_);
    if (copy_ && width_ == pixelWidth && height_ == pixelHeight) {
        return copy_;
    }
    auto copy = adoptSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth, pixelHeight));
    cairo_t* cairo = cairo_create(copy.get());
    cairo_scale(cairo, double(pixelWidth) / cairo_image_surface_get_width(original),
                double(pixelHeight) / cairo_image_surface_get_height(original));
    cairo_set_source_surface(cairo, original, 0, 0);
    // Pad extends the edge pixels outward, so the filter at the borders does not blend in
    // transparency from outside the original.
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_set_operator(cairo, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cairo);
    cairo_destroy(cairo);
    copy_ = copy;
    width_ = pixelWidth;
    height_ = pixelHeight;
    ++copiesMade_;
    return copy;
}

int DownscaledCopy::copiesMade() const
{
    std::lock_guard lock(mutex_);
    return copiesMade_;
}

}
