/*
 * Checks how PangoTextLayout breaks text into lines on a context built from the thread's font map.
 * The fixture makes one configured context per test, and lines() turns a layout's line start
 * offsets into substrings so each line can be inspected. One test sweeps many widths in both wrap
 * modes and requires that no wrapped line begins with closing punctuation or ends with opening
 * punctuation. The other requires that character wrapping still splits a long Latin word without
 * losing letters.
 */
#include "Graphics/PangoTextLayout.h"

#include "Graphics/FontPreparation.h"

#include <pango/pangocairo.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
namespace {

// Drops the reference that pango_font_map_create_context handed out, so the unique_ptr releases
// the context with the fixture.
struct ContextDeleter {
    void operator()(PangoContext* context) const { g_object_unref(context); }
};

class PangoTextLayoutTest : public ::testing::Test {
protected:
    PangoTextLayoutTest() : context_(pango_font_map_create_context(FontPreparation::threadFontMap()))
    {
        // Runs before any layout is made on the context, and every lines() call relies on it
        // having been applied.
        PangoTextLayout::configure(context_.get());
    }

    // The lines of `text` broken into `width`.
    std::vector<std::string> lines(const std::string& text, double width, LineBreakMode mode) const
    {
        const PangoTextLayout layout(context_.get(), text, font, width, mode);
        const std::vector<std::size_t> starts = layout.lineStarts();
        std::vector<std::string> result;
        for (std::size_t index = 0; index < starts.size(); ++index) {
            // Line i runs up to the next line's start, or to the end of the text for the last
            // line. For example, starts {0, 9} in a 15-byte text give the byte ranges [0,9) and
            // [9,15).
            const std::size_t end = index + 1 < starts.size() ? starts[index + 1] : text.size();
            result.push_back(text.substr(starts[index], end - starts[index]));
        }
        return result;
    }

    const Font font = Font::systemFont(11);

private:
    std::unique_ptr<PangoContext, ContextDeleter> context_;
};

// Compares bytes, so a multi-byte mark matches only as a whole sequence at the very start.
bool startsWithAny(std::string_view line, const std::vector<std::string_view>& marks)
{
    for (const std::string_view mark : marks) {
        if (line.starts_with(mark))
            return true;
    }
    return false;
}

bool endsWithAny(std::string_view line, const std::vector<std::string_view>& marks)
{
    for (const std::string_view mark : marks) {
        if (line.ends_with(mark))
            return true;
    }
    return false;
}

// Widths from a few characters to most of the text: somewhere among them
// breaking between characters would put each mark first.
TEST_F(PangoTextLayoutTest, NoWrappedLineStartsWithClosingPunctuationNorEndsWithOpening)
{
    const std::vector<std::string> texts = {
        "1.APP内包括抽奖、竞彩、刮奖、晒单、分享等活动，苹果公司既不是赞助商，也没有以任何形式参与;",
        "兑换“20元”话费（已发货）：请查收！谢谢。",
    };
    const std::vector<std::string_view> closing = {"，", "、", "。", "；", "：", "！", "）", "”", ";", "."};
    const std::vector<std::string_view> opening = {"（", "“"};
    for (const LineBreakMode mode : {LineBreakMode::CharacterWrap, LineBreakMode::WordWrap}) {
        for (const std::string& text : texts) {
            // Steps by 1 from 40 to 300, so each text is tried at 261 widths in each mode.
            for (double width = 40; width <= 300; width += 1) {
                const auto broken = lines(text, width, mode);
                for (std::size_t index = 0; index < broken.size(); ++index) {
                    SCOPED_TRACE(testing::Message() << "mode " << int(mode) << ", width " << width << ": \""
                                                    << broken[index] << "\"");
                    // The first line may begin with anything and the last may end with anything,
                    // so only the sides of a line that touch a break are checked.
                    if (index > 0) {
                        EXPECT_FALSE(startsWithAny(broken[index], closing));
                    }
                    if (index + 1 < broken.size()) {
                        EXPECT_FALSE(endsWithAny(broken[index], opening));
                    }
                }
            }
        }
    }
}

TEST_F(PangoTextLayoutTest, CharacterWrappingStillBreaksInsideAWord)
{
    // The test requires more than one line. Joining the lines must give back all 26 letters, so
    // nothing is dropped or repeated at a break.
    const auto broken = lines("abcdefghijklmnopqrstuvwxyz", 40, LineBreakMode::CharacterWrap);
    ASSERT_GT(broken.size(), 1u);
    std::string joined;
    for (const auto& line : broken)
        joined += line;
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
}

}
}
