/*
 * Remembers the last layout the thread's cache gave for one view, with the inputs it was asked
 * for.
 */
#include "Graphics/KeptTextLayout.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/PangoTextLayout.h"

namespace kit {

const PangoTextLayout& KeptTextLayout::layout(const BitmapContext& context, std::string_view text,
                                              const TextLayoutCache::Box& box)
{
    const TextLayoutCache::Scale scale = context.textScale();
    if (!kept_ || text != kept_->text || !(box == kept_->box) || !(scale == kept_->scale)) {
        // The text is copied because the caller's string_view need not outlive the call; the
        // shared pointer keeps the layout alive whatever the cache later lets go of.
        kept_ = Kept{std::string(text), box, scale, TextLayoutCache::forThisThread().layout(text, box, scale)};
    }
    return *kept_->layout;
}

void KeptTextLayout::forget()
{
    kept_.reset();
}

}
