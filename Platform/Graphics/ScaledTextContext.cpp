#include "Graphics/ScaledTextContext.h"

#include "Graphics/PangoTextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace kit {

namespace {

// The surface a context is set up against: any image surface gives the font
// options every BitmapContext's surface gives.
constexpr int kReferenceSurfacePixels = 1;

}

void ScaledTextContext::Deleter::operator()(PangoContext* context) const
{
    g_object_unref(context);
}

// The same steps as BitmapContext::textContext() at that scale: a context
// made from a cairo context, given kit's settings, then updated to it.
ScaledTextContext::Pointer ScaledTextContext::make(const TextLayoutCache::Scale& scale)
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kReferenceSurfacePixels, kReferenceSurfacePixels);
    cairo_t* cairo = cairo_create(surface);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, scale.xx, scale.yx, scale.xy, scale.yy, 0, 0);
    cairo_set_matrix(cairo, &matrix);
    Pointer context(pango_cairo_create_context(cairo));
    PangoTextLayout::configure(context.get());
    pango_cairo_update_context(cairo, context.get());
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return context;
}

}
