/*
 * Keeps one styled-text layout together with the ScaledTextContext it was made in between frames,
 * and remakes both only when the spans, the width or the context's text scale differ from what was
 * kept.
 */
#include "Graphics/KeptStyledTextLayout.h"

#include "Graphics/BitmapContext.h"

#include <algorithm>

namespace kit {

namespace {

bool sameSpans(const std::vector<StyledSpan>& spans, const std::vector<StyledSpan>& others)
{
    // The four-iterator std::equal makes lists of different lengths unequal; only text, colour,
    // font and underline style decide whether two spans match.
    return std::equal(spans.begin(), spans.end(), others.begin(), others.end(),
                      [](const StyledSpan& span, const StyledSpan& other) {
                          return span.text == other.text && span.color == other.color && span.font == other.font &&
                                 span.underlineStyle == other.underlineStyle;
                      });
}

}

const StyledTextLayout& KeptStyledTextLayout::layout(const BitmapContext& context,
                                                     const std::vector<StyledSpan>& spans, double width)
{
    const TextLayoutCache::Scale scale = context.textScale();
    if (!kept_ || width != kept_->width || !(scale == kept_->scale) || !sameSpans(spans, kept_->spans)) {
        auto pango = ScaledTextContext::make(scale);
        auto made = std::make_unique<const StyledTextLayout>(pango.get(), spans, width);
        // The pango context is kept beside the layout and declared before it, so the layout is
        // destroyed first; the returned reference lasts until the next remake or forget().
        kept_ = Kept{spans, width, scale, std::move(pango), std::move(made)};
    }
    return *kept_->layout;
}

void KeptStyledTextLayout::draw(BitmapContext& context, const std::vector<StyledSpan>& spans, const Rect& rect)
{
    // Standardizing turns a rect of negative width or height into a positive box, whose width
    // becomes the wrap width.
    const Rect box = rect.standardized();
    layout(context, spans, box.width()).draw(context.cairo(), box.origin, box.height());
}

void KeptStyledTextLayout::forget()
{
    kept_.reset();
}

}
