#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// A text made of runs, each with its own colour and, if it wants, its own
// font and underline; a run without them takes the label's. This is what a
// label shows in two colours ("获得" in grey, "+50" in orange). Line feeds in
// a run start a new line.
//
// Attributes can also be set over a range counted in UTF-16 units, as the
// platform counts text: the runs are split at the range's ends. An end that
// falls inside a character (between the halves of a surrogate pair) moves to
// the end of that character, and a range is cut to the text's length.
namespace kit {

struct TextRun {
    std::string text;
    std::optional<Color> color;
    std::optional<Font> font;
    // The platform's underline style number: 0 none, 9 double, any other
    // value a single line.
    std::optional<int> underlineStyle = std::nullopt;

    bool operator==(const TextRun&) const = default;
};

class AttributedText {
public:
    AttributedText() = default;
    explicit AttributedText(std::string text) { append(std::move(text)); }

    AttributedText& append(std::string text, std::optional<Color> color = std::nullopt,
                           std::optional<Font> font = std::nullopt);

    const std::vector<TextRun>& runs() const { return runs_; }
    std::string plainText() const;
    bool isEmpty() const { return runs_.empty(); }
    std::size_t utf16Length() const;

    // Set the attribute over [location, location + length) in UTF-16 units.
    void setColor(Color color, std::size_t location, std::size_t length);
    void setFont(const Font& font, std::size_t location, std::size_t length);
    void setUnderlineStyle(int style, std::size_t location, std::size_t length);

    // The runs split at line feeds: one list of runs per line.
    std::vector<std::vector<TextRun>> lines() const;

    bool operator==(const AttributedText&) const = default;

private:
    // Splits the runs at the range's ends and changes those inside it.
    void applyOver(std::size_t location, std::size_t length, const std::function<void(TextRun&)>& change);
    // Splits the run holding UTF-16 offset `offset` there; returns the index
    // of the first run at or after it.
    std::size_t splitAt(std::size_t offset);

    std::vector<TextRun> runs_;
};

}
