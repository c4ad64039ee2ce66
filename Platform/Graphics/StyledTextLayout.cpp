/*
 * Builds a pango layout from styled spans. Each span's text is made valid UTF-8 and joined, with
 * font, line height, colour, alpha and underline attributes set over that span's byte range. The
 * layout wraps at the given width and is measured once, into per-line metrics (lines_) and an
 * overall size. draw walks the layout's lines in step with those metrics, stopping before a line
 * that would end below maxHeight. A layout made without a context uses a measuring context kept
 * per thread.
 */
#include "Graphics/StyledTextLayout.h"

#include "Graphics/FontPreparation.h"
#include "Graphics/PangoTextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// A line counts as within a height when it overshoots by no more than this
// (rounding in pango units).
constexpr double kFitTolerancePoints = 0.01;

// A point is PANGO_SCALE (1024) pango units; toPango rounds, so 1.5 points become 1536 units.
double fromPango(int units)
{
    return static_cast<double>(units) / PANGO_SCALE;
}

int toPango(double points)
{
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

guint16 colorChannel(double unit)
{
    // The unit value is clamped to 0..1 and scaled to pango's 16-bit channels: 0.5 gives
    // lround(32767.5) = 32768.
    return static_cast<guint16>(std::lround(std::clamp(unit, 0.0, 1.0) * 65535));
}

PangoUnderline pangoUnderline(int style)
{
    // Style 0 is none, kDoubleUnderlineStyle is double, and any other value is single.
    if (style == 0) {
        return PANGO_UNDERLINE_NONE;
    }
    return style == StyledTextLayout::kDoubleUnderlineStyle ? PANGO_UNDERLINE_DOUBLE : PANGO_UNDERLINE_SINGLE;
}

struct ContextDeleter {
    void operator()(PangoContext* context) const { g_object_unref(context); }
};

// pango's cairo font map is per thread; so is the context made from it.
PangoContext* measuringContext()
{
    // The context is made on a thread's first call and released when that thread ends.
    thread_local const std::unique_ptr<PangoContext, ContextDeleter> context = [] {
        std::unique_ptr<PangoContext, ContextDeleter> made(
            pango_font_map_create_context(FontPreparation::threadFontMap()));
        PangoTextLayout::configure(made.get());
        return made;
    }();
    return context.get();
}

std::string validUtf8(const std::string& text)
{
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    // Invalid bytes are replaced, so byte offsets taken from the returned text match the text the
    // layout holds.
    std::string result(valid);
    g_free(valid);
    return result;
}

void insertSpanAttributes(PangoAttrList* attributes, const StyledSpan& span, guint start, guint end)
{
    const auto description = span.font.pangoDescription();
    PangoAttribute* list[] = {
        pango_attr_font_desc_new(description.get()),
        pango_attr_line_height_new_absolute(toPango(span.font.lineHeight())),
        pango_attr_foreground_new(colorChannel(span.color.redUnit()), colorChannel(span.color.greenUnit()),
                                  colorChannel(span.color.blueUnit())),
        pango_attr_foreground_alpha_new(colorChannel(span.color.alpha())),
        pango_attr_underline_new(pangoUnderline(span.underlineStyle)),
    };
    // Every attribute covers the span's byte range, and the list takes ownership of it on insert.
    for (PangoAttribute* attribute : list) {
        attribute->start_index = start;
        attribute->end_index = end;
        pango_attr_list_insert(attributes, attribute);
    }
}

}

void StyledTextLayout::LayoutDeleter::operator()(PangoLayout* layout) const
{
    g_object_unref(layout);
}

StyledTextLayout::StyledTextLayout(const std::vector<StyledSpan>& spans, double width)
    : StyledTextLayout(measuringContext(), spans, width)
{
}

StyledTextLayout::StyledTextLayout(PangoContext* context, const std::vector<StyledSpan>& spans, double width)
    : layout_(pango_layout_new(context))
{
    std::string text;
    PangoAttrList* attributes = pango_attr_list_new();
    for (const auto& span : spans) {
        const std::string valid = validUtf8(span.text);
        // start and end are byte offsets into the joined text, which is what pango attributes
        // index.
        const auto start = static_cast<guint>(text.size());
        text += valid;
        insertSpanAttributes(attributes, span, start, static_cast<guint>(text.size()));
    }
    pango_layout_set_text(layout_.get(), text.data(), static_cast<int>(text.size()));
    pango_layout_set_attributes(layout_.get(), attributes);
    // The layout holds its own reference to the list, so this one can be dropped.
    pango_attr_list_unref(attributes);
    // A negative width becomes 0.
    pango_layout_set_width(layout_.get(), std::max(toPango(width), 0));
    pango_layout_set_wrap(layout_.get(), PANGO_WRAP_WORD_CHAR);
    // Empty text is not measured, leaving lines_ empty, so draw draws nothing.
    if (!text.empty()) {
        measure();
    }
}

void StyledTextLayout::measure()
{
    PangoLayoutIter* iter = pango_layout_get_iter(layout_.get());
    // Each line records its top, height, baseline and the part below the baseline (top + height −
    // baseline). The width is the widest line, and the height ends at the last line's bottom.
    do {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        const double top = fromPango(logical.y);
        const double height = fromPango(logical.height);
        const double baseline = fromPango(pango_layout_iter_get_baseline(iter));
        lines_.push_back({top, height, baseline, top + height - baseline});
        size_.width = std::max(size_.width, fromPango(logical.width));
        size_.height = top + height;
    } while (pango_layout_iter_next_line(iter));
    pango_layout_iter_free(iter);
}

void StyledTextLayout::draw(cairo_t* cairo, Point origin, double maxHeight) const
{
    PangoLayoutIter* iter = pango_layout_get_iter(layout_.get());
    for (const Line& line : lines_) {
        // The first line is always drawn. With maxHeight 30 and 16-point lines, the second line
        // ends at 32, which is past 30.01, so only one line is drawn.
        if (&line != &lines_.front() && line.top + line.height > maxHeight + kFitTolerancePoints) {
            break;
        }
        PangoRectangle placed;
        pango_layout_iter_get_line_extents(iter, nullptr, &placed);
        PangoLayoutLine* layoutLine = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle own;
        pango_layout_line_get_extents(layoutLine, nullptr, &own);
        // placed.x − own.x moves the start by the line's offset within the layout (its alignment).
        // The pen sits on the line's baseline, as show_layout_line expects.
        cairo_move_to(cairo, origin.x + fromPango(placed.x - own.x), origin.y + line.baseline);
        pango_cairo_show_layout_line(cairo, layoutLine);
        // The iterator advances with lines_, so each pango line is paired with its measured
        // metrics.
        if (!pango_layout_iter_next_line(iter)) {
            break;
        }
    }
    pango_layout_iter_free(iter);
}

}
