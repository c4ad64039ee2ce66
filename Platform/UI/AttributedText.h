#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"

#include <optional>
#include <string>
#include <vector>

// A text made of runs, each with its own colour and, if it wants, its own
// font; a run without them takes the label's. This is what a label shows in
// two colours ("获得" in grey, "+50" in orange). Line feeds in a run start a
// new line.
namespace kit {

struct TextRun {
    std::string text;
    std::optional<Color> color;
    std::optional<Font> font;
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

    // The runs split at line feeds: one list of runs per line.
    std::vector<std::vector<TextRun>> lines() const;

    bool operator==(const AttributedText&) const = default;

private:
    std::vector<TextRun> runs_;
};

}
