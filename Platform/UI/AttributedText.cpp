#include "UI/AttributedText.h"

namespace kit {

AttributedText& AttributedText::append(std::string text, std::optional<Color> color, std::optional<Font> font)
{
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

std::vector<std::vector<TextRun>> AttributedText::lines() const
{
    std::vector<std::vector<TextRun>> lines(1);
    for (const auto& run : runs_) {
        std::size_t start = 0;
        while (true) {
            const std::size_t feed = run.text.find('\n', start);
            const std::size_t end = feed == std::string::npos ? run.text.size() : feed;
            if (end > start) {
                lines.back().push_back({run.text.substr(start, end - start), run.color, run.font});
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
