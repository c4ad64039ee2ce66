/*
 * Keeps the runs of an AttributedText and changes attributes over UTF-16 ranges. applyOver cuts
 * the range to the text's length, splitAt cuts runs at both ends so the range covers whole runs,
 * and the change goes to each run in between. Lengths are counted per run with Text::utf16Length,
 * so each call walks the runs again from the start. lines() copies the runs into one list per
 * line, cutting at line feeds.
 */
#include "UI/AttributedText.h"

#include "Foundation/Text.h"
#include "Graphics/Utf8.h"

#include <algorithm>

namespace kit {

AttributedText& AttributedText::append(std::string text, std::optional<Color> color, std::optional<Font> font)
{
    // An empty text adds no run, and splitting never leaves an empty half, so isEmpty() is true
    // exactly when the text has no characters.
    if (!text.empty()) {
        runs_.push_back({std::move(text), color, font});
    }
    return *this;
}

std::string AttributedText::plainText() const
{
    std::string text;
    for (const auto& run : runs_) {
        text += run.text;
    }
    return text;
}

std::size_t AttributedText::utf16Length() const
{
    std::size_t length = 0;
    for (const auto& run : runs_) {
        length += Text::utf16Length(run.text);
    }
    return length;
}

void AttributedText::setColor(Color color, std::size_t location, std::size_t length)
{
    applyOver(location, length, [&](TextRun& run) { run.color = color; });
}

void AttributedText::setFont(const Font& font, std::size_t location, std::size_t length)
{
    applyOver(location, length, [&](TextRun& run) { run.font = font; });
}

void AttributedText::setUnderlineStyle(int style, std::size_t location, std::size_t length)
{
    applyOver(location, length, [&](TextRun& run) { run.underlineStyle = style; });
}

void AttributedText::applyOver(std::size_t location, std::size_t length,
                               const std::function<void(TextRun&)>& change)
{
    // Example: total 5, location 3, length 10 gives begin 3 and end 5; location 7 gives begin 5
    // and end 5, so nothing changes.
    const std::size_t total = utf16Length();
    const std::size_t begin = std::min(location, total);
    const std::size_t end = begin + std::min(length, total - begin);
    if (begin == end) {
        return;
    }
    // The split at begin comes first: the split at end only inserts at or after that index, so
    // `first` stays valid.
    const std::size_t first = splitAt(begin);
    const std::size_t last = splitAt(end);
    for (std::size_t index = first; index < last; ++index) {
        change(runs_[index]);
    }
}

std::size_t AttributedText::splitAt(std::size_t offset)
{
    std::size_t runStart = 0;
    for (std::size_t index = 0; index < runs_.size(); ++index) {
        const std::string& text = runs_[index].text;
        const std::size_t runLength = Text::utf16Length(text);
        // The offset is at or before this run's start, so a boundary already exists there.
        if (offset <= runStart) {
            return index;
        }
        if (offset < runStart + runLength) {
            // Walk characters until the offset is reached or passed.
            std::size_t units = runStart;
            std::size_t byte = 0;
            // A character above 0xFFFF counts two units, so an offset inside a surrogate pair is
            // passed and the cut lands after the whole character: in "a😀b" from 0, offset 2 gives
            // a cut between the emoji and "b".
            while (units < offset && byte < text.size()) {
                units += utf8::decode(text, byte) > 0xFFFF ? 2 : 1;
                byte += utf8::sequenceLength(text, byte);
            }
            // The walk reached the run's end, so the next run already starts at the cut.
            if (byte >= text.size()) {
                return index + 1;
            }
            // The tail copies the run's colour, font and underline so both halves keep them.
            TextRun tail = runs_[index];
            tail.text = text.substr(byte);
            runs_[index].text.resize(byte);
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(tail));
            return index + 1;
        }
        runStart += runLength;
    }
    // An offset at or past the text's end returns the run count, which stops the loop in
    // applyOver.
    return runs_.size();
}

std::vector<std::vector<TextRun>> AttributedText::lines() const
{
    // Starts with one empty line, so an empty text gives one empty line and a text ending in a
    // line feed gives an empty last line.
    std::vector<std::vector<TextRun>> lines(1);
    for (const auto& run : runs_) {
        std::size_t start = 0;
        while (true) {
            const std::size_t feed = run.text.find('\n', start);
            const std::size_t end = feed == std::string::npos ? run.text.size() : feed;
            // Pieces of zero length (a leading feed, or two feeds in a row) add no run, leaving
            // that line's list empty.
            if (end > start) {
                lines.back().push_back({run.text.substr(start, end - start), run.color, run.font, run.underlineStyle});
            }
            if (feed == std::string::npos) {
                break;
            }
            lines.emplace_back();
            start = feed + 1;
        }
    }
    return lines;
}

}
