#pragma once

#include "Graphics/TextLayoutCache.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The layout of one text kept by the view that draws it, from frame to frame:
// it asks the thread's TextLayoutCache again only when the text, the box or
// the device scale it is drawn at is not what it was, so a view that draws the
// same text in the same frame every frame makes no layout at all. Each view
// keeps its own; the layouts themselves are shared through the cache.
namespace kit {

class BitmapContext;
class PangoTextLayout;

class KeptTextLayout {
public:
    // The layout of `text` in `box` for drawing in `context` at its current
    // transform.
    const PangoTextLayout& layout(const BitmapContext& context, std::string_view text,
                                  const TextLayoutCache::Box& box);

    // Lets go of the layout (the view's text changed).
    void forget();

private:
    struct Kept {
        std::string text;
        TextLayoutCache::Box box;
        TextLayoutCache::Scale scale;
        std::shared_ptr<const PangoTextLayout> layout;
    };

    std::optional<Kept> kept_;
};

}
