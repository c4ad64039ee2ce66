/*
 * Chooses the process-wide measurer and gives every measurer two shared helpers: splitting a text
 * into characters by UTF-8 sequence, and cutting off its tail with an ellipsis. current() reads an
 * installed measurer under a mutex and otherwise falls back to a single pango measurer made on
 * first use.
 */
#include "Graphics/TextMeasurer.h"

#include "Graphics/PangoTextMeasurer.h"
#include "Graphics/Utf8.h"

#include <algorithm>
#include <mutex>

namespace kit {

namespace {

std::mutex& installedMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const TextMeasurer>& installedMeasurer()
{
    static std::shared_ptr<const TextMeasurer> measurer;
    return measurer;
}

}

std::shared_ptr<const TextMeasurer> TextMeasurer::pangoMeasurer()
{
    // A function-local static, made once even when several threads call at the same time.
    static const auto measurer = std::make_shared<const PangoTextMeasurer>();
    return measurer;
}

std::shared_ptr<const TextMeasurer> TextMeasurer::current()
{
    {
        // The lock is released at the end of this block, before falling back; the returned
        // shared_ptr keeps the measurer alive even if install() replaces it later.
        std::lock_guard lock(installedMutex());
        if (installedMeasurer()) {
            return installedMeasurer();
        }
    }
    return pangoMeasurer();
}

void TextMeasurer::install(std::shared_ptr<const TextMeasurer> measurer)
{
    std::lock_guard lock(installedMutex());
    installedMeasurer() = std::move(measurer);
}

std::vector<std::size_t> TextMeasurer::characterEnds(std::string_view text) const
{
    std::vector<std::size_t> ends;
    // sequenceLength() is at least 1, so the loop always ends; for "aé" the ends are {1, 3}.
    for (std::size_t offset = 0; offset < text.size();) {
        offset += utf8::sequenceLength(text, offset);
        ends.push_back(offset);
    }
    return ends;
}

std::string TextMeasurer::truncatingTail(std::string_view text, const Font& font, double width) const
{
    if (sizeOfLine(text, font).width <= width) {
        return std::string(text);
    }
    const auto ends = characterEnds(text);
    auto withEllipsis = [&](std::size_t characters) {
        // With zero characters kept the candidate is only the ellipsis.
        std::string candidate(text.substr(0, characters == 0 ? 0 : ends[characters - 1]));
        candidate += kEllipsis;
        return candidate;
    };
    // The width grows with every character kept: search for the most that fit.
    std::size_t fitting = 0;
    // Binary search over 1 to n kept characters; with 5 characters where 3 fit: middle 3 fits, so
    // low becomes 4; middle 4 does not, so high becomes 3 and the loop ends with 3. fitting stays
    // 0 when none fit.
    std::size_t low = 1;
    std::size_t high = ends.size();
    while (low <= high) {
        const std::size_t middle = low + (high - low) / 2;
        if (sizeOfLine(withEllipsis(middle), font).width <= width) {
            fitting = middle;
            low = middle + 1;
        } else {
            // When middle is 1, high becomes 0 and the loop ends because low is at least 1, so the
            // unsigned value never wraps.
            high = middle - 1;
        }
    }
    return withEllipsis(fitting);
}

}
