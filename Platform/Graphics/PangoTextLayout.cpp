/*
 * Builds a pango layout for one text and font with kit's line height, wrapping, truncation and
 * alignment, then measures and draws only the first keptLines_ lines. The constructor validates
 * the UTF-8, adds an absolute line height and the line-breaking settings as attributes, counts the
 * kept lines and measures them. draw places each kept line itself at multiples of the line height.
 * A single clipped line in a box is not given to pango as a width; its alignment is applied by
 * hand in draw through alignmentOffset.
 */
#include "Graphics/PangoTextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace kit {

namespace {

// Atomic because layouts are made on several threads and layoutsMade reads the total from any of
// them.
std::atomic<long> layoutCount = 0;

double fromPango(int units)
{
    return static_cast<double>(units) / PANGO_SCALE;
}

int toPango(double points)
{
    // A point is PANGO_SCALE (1024) pango units, rounded to the nearest unit: 12.5 points becomes
    // 12800.
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

std::string validUtf8(std::string_view text)
{
    // Bad byte sequences are replaced with U+FFFD, so byte offsets into text_ can differ from
    // offsets into the caller's text.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

PangoEllipsizeMode ellipsizeMode(LineBreakMode mode)
{
    switch (mode) {
    case LineBreakMode::TruncateHead:
        return PANGO_ELLIPSIZE_START;
    case LineBreakMode::TruncateMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case LineBreakMode::TruncateTail:
        return PANGO_ELLIPSIZE_END;
    default:
        // Clip and both wrapping modes get no ellipsis.
        return PANGO_ELLIPSIZE_NONE;
    }
}

// The line-breaking classes (UAX #14) and kinds of punctuation that never
// start a line: closing punctuation and brackets ("，" "。" "）" "”"), "！" "？",
// infix separators and the non-starters ("：" "；" "、" "々").
bool neverStartsLine(gunichar character)
{
    switch (g_unichar_break_type(character)) {
    case G_UNICODE_BREAK_CLOSE_PUNCTUATION:
    case G_UNICODE_BREAK_CLOSE_PARANTHESIS:
    case G_UNICODE_BREAK_EXCLAMATION:
    case G_UNICODE_BREAK_INFIX_SEPARATOR:
    case G_UNICODE_BREAK_NON_STARTER:
        return true;
    default:
        // Final quotation marks such as "”" are also kept off the start of a line.
        return g_unichar_type(character) == G_UNICODE_FINAL_PUNCTUATION;
    }
}

// Opening punctuation and brackets ("（" "“"), which never end a line.
bool neverEndsLine(gunichar character)
{
    return g_unichar_break_type(character) == G_UNICODE_BREAK_OPEN_PUNCTUATION ||
           g_unichar_type(character) == G_UNICODE_INITIAL_PUNCTUATION;
}

// Keeps each such mark on the line of the character beside it. Pango's word
// wrapping follows UAX #14 by itself, but breaking between characters (the
// character-wrap mode, and a word too wide for its line) may break anywhere,
// which would start a line with "，".
void keepPunctuationWithNeighbours(PangoAttrList* attributes, const std::string& text)
{
    const char* begin = text.c_str();
    const char* previous = nullptr;
    for (const char* at = begin; *at != '\0'; at = g_utf8_next_char(at)) {
        // For each adjacent pair, a mark that cannot start a line or a previous mark that cannot
        // end one forbids breaks over both characters: with "好" at byte 3 followed by "，", the
        // attribute spans bytes 3 to 9, so "，" stays with "好".
        if (previous && (neverStartsLine(g_utf8_get_char(at)) || neverEndsLine(g_utf8_get_char(previous)))) {
            PangoAttribute* together = pango_attr_allow_breaks_new(FALSE);
            together->start_index = static_cast<guint>(previous - begin);
            together->end_index = static_cast<guint>(g_utf8_next_char(at) - begin);
            pango_attr_list_insert(attributes, together);
        }
        previous = at;
    }
}

PangoAlignment pangoAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

}

void PangoTextLayout::LayoutDeleter::operator()(PangoLayout* layout) const
{
    g_object_unref(layout);
}

void PangoTextLayout::configure(PangoContext* context)
{
    cairo_font_options_t* options = cairo_font_options_create();
    // Unhinted metrics keep glyph advances proportional to the size instead of snapped to whole
    // pixels.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
}

long PangoTextLayout::layoutsMade()
{
    return layoutCount;
}

PangoTextLayout::PangoTextLayout(PangoContext* context, std::string_view text, const Font& font,
                                 std::optional<double> width, LineBreakMode mode, int maxLines, TextAlignment alignment)
    : layout_(pango_layout_new(context)), text_(validUtf8(text)), font_(font), alignment_(alignment)
{
    ++layoutCount;
    pango_layout_set_text(layout_.get(), text_.data(), static_cast<int>(text_.size()));
    const auto description = font.pangoDescription();
    pango_layout_set_font_description(layout_.get(), description.get());

    PangoAttrList* attributes = pango_attr_list_new();
    // An absolute line height makes every line Font::lineHeight() tall whatever glyphs it holds.
    pango_attr_list_insert(attributes, pango_attr_line_height_new_absolute(toPango(font.lineHeight())));
    applyLineBreaking(attributes, width, mode, maxLines, alignment);
    // pango_layout_set_attributes takes its own reference, so this one is released straight after.
    pango_layout_set_attributes(layout_.get(), attributes);
    pango_attr_list_unref(attributes);

    const int lines = pango_layout_get_line_count(layout_.get());
    // Empty text or a point size of 0 keeps no lines; otherwise maxLines caps the count, so 5
    // laid-out lines with maxLines 3 keep 3, and maxLines 0 keeps all 5.
    keptLines_ = text_.empty() || font.pointSize() == 0 ? 0 : (maxLines > 0 ? std::min(lines, maxLines) : lines);
    measure(width, mode);
}

void PangoTextLayout::applyLineBreaking(PangoAttrList* attributes, std::optional<double> width, LineBreakMode mode,
                                        int maxLines, TextAlignment alignment)
{
    if (!width) {
        return;
    }
    // A single clipped line gets no pango width, so pango neither wraps nor aligns it; the box
    // width is kept for alignmentOffset instead.
    if (maxLines == 1 && mode == LineBreakMode::Clip) {
        unwrappedBoxWidth_ = *width;
        return;
    }
    // A negative box width is taken as 0.
    pango_layout_set_width(layout_.get(), std::max(toPango(*width), 0));
    pango_layout_set_alignment(layout_.get(), pangoAlignment(alignment));
    // Word-char wrapping breaks between words and falls back to breaking between characters only
    // for a word wider than the line.
    pango_layout_set_wrap(layout_.get(), mode == LineBreakMode::CharacterWrap ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    keepPunctuationWithNeighbours(attributes, text_);
    if (isTruncating(mode) && maxLines > 0) {
        pango_layout_set_ellipsize(layout_.get(), ellipsizeMode(mode));
        // A negative height asks pango for at most that many lines, ellipsizing the last one:
        // maxLines 2 becomes -2.
        pango_layout_set_height(layout_.get(), -maxLines);
    }
}

void PangoTextLayout::measure(std::optional<double> width, LineBreakMode mode)
{
    double widest = 0;
    // Only kept lines count toward the width, so lines beyond maxLines never widen the size.
    for (int index = 0; index < keptLines_; ++index) {
        PangoRectangle logical;
        pango_layout_line_get_extents(pango_layout_get_line_readonly(layout_.get(), index), nullptr, &logical);
        widest = std::max(widest, fromPango(logical.width));
    }
    if (width && mode == LineBreakMode::Clip) {
        // A clipped text never measures wider than its box.
        widest = std::min(widest, *width);
    }
    // The height is the kept line count times the line height: 3 lines of 20 points measure 60.
    size_ = {widest, keptLines_ * font_.lineHeight()};
}

double PangoTextLayout::alignmentOffset(double lineWidth) const
{
    // Only set for an unwrapped clipped line; in every other case pango aligns the lines itself.
    if (!unwrappedBoxWidth_) {
        return 0;
    }
    // With a box of 100 and a line of 60, the offset is 20 when centred and 40 when right-aligned;
    // room goes negative when the line overflows, so a centred line then hangs out equally on both
    // sides.
    const double room = *unwrappedBoxWidth_ - lineWidth;
    switch (alignment_) {
    case TextAlignment::Center:
        return room / 2;
    case TextAlignment::Right:
        return room;
    default:
        return 0;
    }
}

void PangoTextLayout::draw(cairo_t* cairo, Point origin) const
{
    PangoLayoutIter* iter = pango_layout_get_iter(layout_.get());
    for (int index = 0; index < keptLines_; ++index) {
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
        PangoRectangle placed;
        pango_layout_iter_get_line_extents(iter, nullptr, &placed);
        PangoRectangle own;
        pango_layout_line_get_extents(line, nullptr, &own);
        const double baselineInLine = fromPango(pango_layout_iter_get_baseline(iter) - placed.y);
        // placed.x is where pango put the line in the layout, including its own alignment, and
        // own.x is the line's logical extent measured from its own origin; their difference is
        // where the line's origin sits in the layout.
        const double x = origin.x + fromPango(placed.x - own.x) + alignmentOffset(fromPango(own.width));
        // Lines are stacked at exact multiples of the line height instead of at pango's y, with
        // the baseline at the same offset within each line that pango gives it.
        const double y = origin.y + index * font_.lineHeight() + baselineInLine;
        cairo_move_to(cairo, x, y);
        // pango_cairo_show_layout_line draws with the current point at the start of the line's
        // baseline.
        pango_cairo_show_layout_line(cairo, line);
        if (!pango_layout_iter_next_line(iter)) {
            break;
        }
    }
    pango_layout_iter_free(iter);
}

std::vector<std::size_t> PangoTextLayout::lineStarts() const
{
    std::vector<std::size_t> starts;
    for (int index = 0; index < keptLines_; ++index) {
        // start_index is a byte offset into text_, the validated copy.
        starts.push_back(static_cast<std::size_t>(pango_layout_get_line_readonly(layout_.get(), index)->start_index));
    }
    return starts;
}

std::vector<std::size_t> PangoTextLayout::characterEnds() const
{
    int count = 0;
    const PangoLogAttr* attributes = pango_layout_get_log_attrs_readonly(layout_.get(), &count);
    std::vector<std::size_t> ends;
    const char* start = text_.c_str();
    const char* position = start;
    // Log attribute i describes the position before character i, so after stepping one character,
    // attribute i tells whether the position after it is a cursor stop: "ab" gives {1, 2}, and a
    // letter followed by a combining mark gives a single end, after the mark.
    for (int index = 1; index < count; ++index) {
        position = g_utf8_next_char(position);
        if (attributes[index].is_cursor_position) {
            ends.push_back(static_cast<std::size_t>(position - start));
        }
    }
    return ends;
}

}
