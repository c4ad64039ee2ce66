#pragma once

#include "Graphics/Geometry.h"
#include "Graphics/ScaledTextContext.h"
#include "Graphics/StyledTextLayout.h"
#include "Graphics/TextLayoutCache.h"

#include <memory>
#include <optional>
#include <vector>

// The layout of one text of styled spans kept by the view that draws it, from
// frame to frame, as KeptTextLayout keeps a plain one: it lays the spans out
// again only when they, the width or the device scale are not what they were,
// so drawing unchanged text lays nothing out. The layout is made in a
// ScaledTextContext of the scale it is drawn at, so it draws as
// BitmapContext::drawStyledText() draws a fresh one.
namespace kit {

class BitmapContext;

class KeptStyledTextLayout {
public:
    // The layout of `spans` wrapped in `width` for drawing in `context` at
    // its current transform.
    const StyledTextLayout& layout(const BitmapContext& context, const std::vector<StyledSpan>& spans, double width);

    // Draws what BitmapContext::drawStyledText(spans, rect) draws, from the
    // kept layout.
    void draw(BitmapContext& context, const std::vector<StyledSpan>& spans, const Rect& rect);

    // Lets go of the layout.
    void forget();

private:
    struct Kept {
        std::vector<StyledSpan> spans;
        double width;
        TextLayoutCache::Scale scale;
        ScaledTextContext::Pointer context;
        std::unique_ptr<const StyledTextLayout> layout;
    };

    std::optional<Kept> kept_;
};

}
