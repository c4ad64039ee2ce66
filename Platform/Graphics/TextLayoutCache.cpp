/*
 * Keeps laid-out texts per thread in a least-recently-used list with a hash map from key to list
 * node, so a text in the same box at the same scale reuses its layout. layout() moves a hit to the
 * front of the list; on a miss it builds a layout on the context that contextFor() picks for the
 * scale, evicts the list's tail when full and puts the new entry at the front. Contexts are kept
 * per scale in a small vector, and the earliest made is dropped first.
 */
#include "Graphics/TextLayoutCache.h"

#include "Graphics/PangoTextLayout.h"
#include "Graphics/ScaledTextContext.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <functional>

namespace kit {

namespace {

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

// The hash mixes the text, the font's point size and weight, the box fields and all four scale
// entries; a box without a width hashes its width as -1.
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
    // One cache per thread, made on that thread's first call and destroyed when the thread ends.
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
        // splice moves the hit's node to the front without copying it, so the iterator stored in
        // index_ stays valid.
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->layout;
    }
    auto made = std::make_shared<const PangoTextLayout>(contextFor(scale), text, box.font, box.width, box.mode,
                                                        box.maxLines, box.alignment);
    // Evicting before inserting keeps the size at or below kCapacity; the tail's key is erased
    // from index_ while entries_.back() still exists to read it from.
    if (entries_.size() >= kCapacity) {
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front({std::move(key), made});
    // index_ stores its own copy of the key together with an iterator to the new front node.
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
    // Erasing begin() drops the context made earliest, keeping at most kScaleCapacity contexts.
    if (contexts_.size() >= kScaleCapacity) {
        contexts_.erase(contexts_.begin());
    }
    contexts_.push_back({scale, makeContext(scale)});
    return contexts_.back().context.get();
}

std::unique_ptr<PangoContext, TextLayoutCache::ContextDeleter> TextLayoutCache::makeContext(const Scale& scale)
{
    // release() moves the pointer from ScaledTextContext's holder into one that frees it with
    // g_object_unref.
    return std::unique_ptr<PangoContext, ContextDeleter>(ScaledTextContext::make(scale).release());
}

}
