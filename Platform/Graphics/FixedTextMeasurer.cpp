/*
 * Measures text as if each character had a fixed advance, a multiple of the point size with one
 * factor for ASCII and another for any other character. Text is split into paragraphs at '\n', and
 * each paragraph is wrapped greedily. sizeOfLine reports the widest paragraph, unwrapped.
 * sizeOfText collects each paragraph's line widths through paragraphLineWidths, which wraps and
 * truncates, then caps the total at maxLines. The height is the number of lines times the font's
 * line height.
 */
#include "Graphics/FixedTextMeasurer.h"

#include "Graphics/Utf8.h"

#include <algorithm>

namespace kit {

namespace {

// Sums of advances are compared with a width; allow for rounding in the sums.
constexpr double kWidthTolerance = 1e-9;

bool isAscii(char32_t character)
{
    return character < 0x80;
}

std::vector<std::string_view> splitParagraphs(std::string_view text)
{
    std::vector<std::string_view> paragraphs;
    std::size_t begin = 0;
    // Worked example: "a\nb\n" yields "a", "b" and an empty last paragraph, so a trailing newline
    // counts as one more line.
    for (std::size_t newline = text.find('\n'); newline != std::string_view::npos; newline = text.find('\n', begin)) {
        paragraphs.push_back(text.substr(begin, newline - begin));
        begin = newline + 1;
    }
    paragraphs.push_back(text.substr(begin));
    return paragraphs;
}

// A piece that wrapping keeps whole: a run of ASCII non-space characters, one
// other character, or one space (which hangs at the end of a line).
struct Piece {
    std::size_t begin;
    std::size_t end;
    double width;
    bool isSpace;
};

std::vector<Piece> pieces(std::string_view text, const Font& font, bool byCharacter)
{
    std::vector<Piece> result;
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t length = utf8::sequenceLength(text, offset);
        const char32_t character = utf8::decode(text, offset);
        const double width = FixedTextMeasurer::advance(character, font);
        const bool isSpace = character == ' ';
        // An ASCII non-space character extends the previous piece only if that piece is not a
        // space and began with an ASCII character. So "ab c" gives "ab", " " and "c". A non-ASCII
        // character always stands alone, and byCharacter makes every character its own piece.
        const bool joinsWord = !byCharacter && !isSpace && isAscii(character) && !result.empty() &&
                               !result.back().isSpace && result.back().end == offset &&
                               isAscii(utf8::decode(text, result.back().begin));
        if (joinsWord) {
            result.back().end += length;
            result.back().width += width;
        } else {
            result.push_back({offset, offset + length, width, isSpace});
        }
        offset += length;
    }
    return result;
}

}

double FixedTextMeasurer::advance(char32_t character, const Font& font)
{
    return font.pointSize() * (isAscii(character) ? kAsciiAdvanceFactor : kOtherAdvanceFactor);
}

double FixedTextMeasurer::widthOf(std::string_view text, const Font& font)
{
    double width = 0;
    for (std::size_t offset = 0; offset < text.size(); offset += utf8::sequenceLength(text, offset)) {
        width += advance(utf8::decode(text, offset), font);
    }
    return width;
}

Size FixedTextMeasurer::sizeOfLine(std::string_view text, const Font& font) const
{
    // Empty text measures zero, not one line high.
    if (text.empty()) {
        return {};
    }
    const auto paragraphs = splitParagraphs(text);
    double width = 0;
    for (const auto paragraph : paragraphs) {
        width = std::max(width, widthOf(paragraph, font));
    }
    // Empty paragraphs count too, so each newline adds a line height.
    return {width, static_cast<double>(paragraphs.size()) * font.lineHeight()};
}

std::vector<FixedTextMeasurer::Line> FixedTextMeasurer::wrap(std::string_view paragraph, const Font& font,
                                                             double maxWidth, bool byCharacter)
{
    std::vector<Line> lines;
    Line current{0, 0, 0};
    // Widths of spaces seen since the last placed piece. They join the line's width only when a
    // later piece lands on the same line, so spaces at a break hang past the line's end and are
    // not counted.
    double pendingSpaces = 0;
    bool hasContent = false;

    auto place = [&](const Piece& piece) {
        // A line is closed only if it already has content, so no empty line is ever emitted.
        // Worked example: maxWidth 10, line at 6, a pending space of 2 and a word of 3 give 11 >
        // 10, so the line closes at 6 and the word starts the next line.
        if (hasContent && current.width + pendingSpaces + piece.width > maxWidth + kWidthTolerance) {
            lines.push_back(current);
            current = {piece.begin, piece.begin, 0};
            pendingSpaces = 0;
            hasContent = false;
        }
        current.width += pendingSpaces + piece.width;
        current.end = piece.end;
        pendingSpaces = 0;
        hasContent = true;
    };

    for (const Piece& piece : pieces(paragraph, font, byCharacter)) {
        if (piece.isSpace) {
            pendingSpaces += piece.width;
            continue;
        }
        if (piece.width <= maxWidth + kWidthTolerance) {
            place(piece);
            continue;
        }
        // A word wider than a whole line starts on a fresh line and is broken
        // between its characters.
        if (hasContent) {
            lines.push_back(current);
            current = {piece.begin, piece.begin, 0};
            pendingSpaces = 0;
            hasContent = false;
        }
        // Offsets from pieces() on the substring start at 0, so each one is shifted by piece.begin
        // back into the paragraph.
        for (Piece character : pieces(paragraph.substr(piece.begin, piece.end - piece.begin), font, true)) {
            character.begin += piece.begin;
            character.end += piece.begin;
            place(character);
        }
    }
    // The last line is pushed even when empty, so an empty paragraph gives one line of width 0.
    lines.push_back(current);
    return lines;
}

std::vector<double> FixedTextMeasurer::paragraphLineWidths(std::string_view paragraph, const Font& font,
                                                           double maxWidth, LineBreakMode mode, int maxLines) const
{
    // A single-line Clip or truncating mode skips wrapping. Clip reports the full width, which
    // sizeOfText later caps. Truncation re-measures only when the text is too wide.
    if (maxLines == 1 && (mode == LineBreakMode::Clip || isTruncating(mode))) {
        const double width = widthOf(paragraph, font);
        if (mode == LineBreakMode::Clip || width <= maxWidth) {
            return {width};
        }
        return {widthOf(truncatingTail(paragraph, font, maxWidth), font)};
    }
    const bool byCharacter = mode == LineBreakMode::CharacterWrap;
    const auto lines = wrap(paragraph, font, maxWidth, byCharacter);
    std::vector<double> widths;
    for (const Line& line : lines) {
        widths.push_back(line.width);
    }
    // The last kept line is measured as the truncated text running from its start to the
    // paragraph's end, because the truncated tail takes in the lines that were dropped.
    if (isTruncating(mode) && maxLines > 0 && lines.size() > static_cast<std::size_t>(maxLines)) {
        widths.resize(static_cast<std::size_t>(maxLines));
        const Line& last = lines[static_cast<std::size_t>(maxLines) - 1];
        widths.back() = widthOf(truncatingTail(paragraph.substr(last.begin), font, maxWidth), font);
    }
    return widths;
}

Size FixedTextMeasurer::sizeOfText(std::string_view text, const Font& font, double maxWidth, LineBreakMode mode,
                                   int maxLines) const
{
    if (text.empty()) {
        return {};
    }
    std::vector<double> widths;
    for (const auto paragraph : splitParagraphs(text)) {
        const auto paragraphWidths = paragraphLineWidths(paragraph, font, maxWidth, mode, maxLines);
        widths.insert(widths.end(), paragraphWidths.begin(), paragraphWidths.end());
    }
    // Each paragraph was limited on its own; this applies maxLines across the whole text.
    if (maxLines > 0 && widths.size() > static_cast<std::size_t>(maxLines)) {
        widths.resize(static_cast<std::size_t>(maxLines));
    }
    // widths is never empty here: non-empty text gives at least one paragraph, each paragraph
    // gives at least one line, and the resize keeps at least one.
    double width = *std::max_element(widths.begin(), widths.end());
    // A Clip line is reported no wider than the box, even though it is drawn past it.
    if (mode == LineBreakMode::Clip) {
        width = std::min(width, maxWidth);
    }
    return {width, static_cast<double>(widths.size()) * font.lineHeight()};
}

}
