/*
 * Measures text with PangoTextLayout in a per-thread pango context and remembers each size
 * answered in answers_, so the same question never lays out twice. Character ends come from a
 * layout of the text alone, unwrapped.
 */
#include "Graphics/PangoTextMeasurer.h"

#include "Graphics/FontPreparation.h"
#include "Graphics/PangoTextLayout.h"

#include <pango/pangocairo.h>

namespace kit {

namespace {

struct ContextDeleter {
    void operator()(PangoContext* context) const { g_object_unref(context); }
};

// pango's cairo font map is per thread; so is the context made from it.
PangoContext* threadContext()
{
    // Made on first use in each thread from that thread's font map, with kit's settings applied
    // once, and kept until the thread ends.
    thread_local const std::unique_ptr<PangoContext, ContextDeleter> context = [] {
        std::unique_ptr<PangoContext, ContextDeleter> made(pango_font_map_create_context(FontPreparation::threadFontMap()));
        PangoTextLayout::configure(made.get());
        return made;
    }();
    return context.get();
}

}

Size PangoTextMeasurer::sizeOfLine(std::string_view text, const Font& font) const
{
    // No maximum width, so the line is measured unwrapped.
    return measure({.text = text, .font = font, .maxWidth = std::nullopt});
}

Size PangoTextMeasurer::sizeOfText(std::string_view text, const Font& font, double maxWidth, LineBreakMode mode,
                                   int maxLines) const
{
    return measure({.text = text, .font = font, .maxWidth = maxWidth, .mode = mode, .maxLines = maxLines});
}

Size PangoTextMeasurer::measure(const TextSizeCache::Question& question) const
{
    if (const auto known = answers_.find(question)) {
        return *known;
    }
    // layoutsMade_ counts only layouts actually made, not answers found in the cache.
    ++layoutsMade_;
    const Size size =
        PangoTextLayout(threadContext(), question.text, question.font, question.maxWidth, question.mode, question.maxLines)
            .size();
    answers_.remember(question, size);
    return size;
}

std::vector<std::size_t> PangoTextMeasurer::characterEnds(std::string_view text) const
{
    // A layout would replace bad bytes with U+FFFD and shift the byte offsets, so text that is not
    // valid UTF-8 goes to the base measurer.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        return TextMeasurer::characterEnds(text);
    }
    // Cursor positions come from the text's log attributes, so a size-1 system font is enough.
    return PangoTextLayout(threadContext(), text, Font::systemFont(1), std::nullopt).characterEnds();
}

}
