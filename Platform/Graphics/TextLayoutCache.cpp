#include "Graphics/TextLayoutCache.h"

#include "Graphics/PangoTextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <functional>

namespace kit {

namespace {

// The surface a context is set up against: any image surface gives the font
// options every BitmapContext's surface gives.
constexpr int kReferenceSurfacePixels = 1;

void combine(std::size_t& seed, std::size_t value)
{
    // The boost hash_combine mix.
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}

void TextLayoutCache::ContextDeleter::operator()(PangoContext* context) const
{
    g_object_unref(context);
}

std::size_t TextLayoutCache::KeyHash::operator()(const Key& key) const
{
    const std::hash<double> hashDouble;
    std::size_t seed = std::hash<std::string>()(key.text);
    combine(seed, hashDouble(key.box.font.pointSize()));
    combine(seed, static_cast<std::size_t>(key.box.font.weight()));
    combine(seed, hashDouble(key.box.width.value_or(-1)));
    combine(seed, static_cast<std::size_t>(key.box.mode));
    combine(seed, static_cast<std::size_t>(key.box.maxLines));
    combine(seed, static_cast<std::size_t>(key.box.alignment));
    for (const double value : {key.scale.xx, key.scale.yx, key.scale.xy, key.scale.yy}) {
        combine(seed, hashDouble(value));
    }
    return seed;
}

TextLayoutCache& TextLayoutCache::forThisThread()
{
    thread_local TextLayoutCache cache;
    return cache;
}

TextLayoutCache::TextLayoutCache() = default;
TextLayoutCache::~TextLayoutCache() = default;

void TextLayoutCache::clear()
{
    index_.clear();
    entries_.clear();
}

std::shared_ptr<const PangoTextLayout> TextLayoutCache::layout(std::string_view text, const Box& box,
                                                               const Scale& scale)
{
    Key key{std::string(text), box, scale};
    if (const auto found = index_.find(key); found != index_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->layout;
    }
    auto made = std::make_shared<const PangoTextLayout>(contextFor(scale), text, box.font, box.width, box.mode,
                                                        box.maxLines, box.alignment);
    if (entries_.size() >= kCapacity) {
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front({std::move(key), made});
    index_.emplace(entries_.front().key, entries_.begin());
    return made;
}

PangoContext* TextLayoutCache::contextFor(const Scale& scale)
{
    const auto found =
        std::find_if(contexts_.begin(), contexts_.end(), [&](const ScaledContext& kept) { return kept.scale == scale; });
    if (found != contexts_.end()) {
        return found->context.get();
    }
    if (contexts_.size() >= kScaleCapacity) {
        contexts_.erase(contexts_.begin());
    }
    contexts_.push_back({scale, makeContext(scale)});
    return contexts_.back().context.get();
}

// The same steps as BitmapContext::textContext() at that scale: a context
// made from a cairo context, given kit's settings, then updated to it.
std::unique_ptr<PangoContext, TextLayoutCache::ContextDeleter> TextLayoutCache::makeContext(const Scale& scale)
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kReferenceSurfacePixels, kReferenceSurfacePixels);
    cairo_t* cairo = cairo_create(surface);
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, scale.xx, scale.yx, scale.xy, scale.yy, 0, 0);
    cairo_set_matrix(cairo, &matrix);
    std::unique_ptr<PangoContext, ContextDeleter> context(pango_cairo_create_context(cairo));
    PangoTextLayout::configure(context.get());
    pango_cairo_update_context(cairo, context.get());
    cairo_destroy(cairo);
    cairo_surface_destroy(surface);
    return context;
}

}
