#pragma once

#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/TextStyle.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

// The sizes a measurer answered, by text, font, width, break mode and line
// count, so a label measured in every layout pass is laid out once. It holds
// at most kMaxEntries answers and forgets them all when it is full (lists
// show a screenful of texts at a time, far fewer). Safe from any thread.
namespace kit {

class TextSizeCache {
public:
    static constexpr std::size_t kMaxEntries = 4096;

    struct Question {
        std::string_view text;
        Font font;
        std::optional<double> maxWidth;
        LineBreakMode mode = LineBreakMode::WordWrap;
        int maxLines = 0;
    };

    std::optional<Size> find(const Question& question) const;
    void remember(const Question& question, Size size);
    std::size_t size() const;

private:
    using Key = std::tuple<std::string, Font::Weight, double, double, LineBreakMode, int>;
    static Key keyOf(const Question& question);

    mutable std::mutex mutex_;
    std::map<Key, Size> answers_;
};

}
