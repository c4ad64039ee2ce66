#pragma once

#include "Graphics/TextMeasurer.h"
#include "Graphics/TextSizeCache.h"

// The default measurer: lays the text out with pango (PangoTextLayout), the
// way BitmapContext draws it, and remembers its answers (TextSizeCache), so
// a text measured again is not laid out again. Each thread measures with a
// pango context of its own, so measuring is safe from any thread.
#include <atomic>

namespace kit {

class PangoTextMeasurer final : public TextMeasurer {
public:
    Size sizeOfLine(std::string_view text, const Font& font) const override;
    Size sizeOfText(std::string_view text, const Font& font, double maxWidth,
                    LineBreakMode mode = LineBreakMode::WordWrap, int maxLines = 0) const override;
    bool measuresAsDrawn() const override { return true; }

    // How many layouts measuring has made; an answer from the cache makes none.
    long layoutsMade() const { return layoutsMade_; }

protected:
    std::vector<std::size_t> characterEnds(std::string_view text) const override;

private:
    Size measure(const TextSizeCache::Question& question) const;

    mutable TextSizeCache answers_;
    mutable std::atomic<long> layoutsMade_ = 0;
};

}
