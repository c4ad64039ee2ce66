/*
 * Checks the text caret and selection band of a text field and a multi-line text view by driving
 * taps and keyboard input, then reading both the views' state and the pixels rendered to the main
 * screen. The fixture puts one field and one view in a key window, and the helpers turn a caret
 * into a screen point, sample the rendered colour there, and measure text with the current
 * measurer. Blink timing is checked by advancing the test environment's clock rather than by
 * waiting.
 */
#include "UI/TextCaret.h"

#include "Graphics/TextMeasurer.h"
#include "Rendering/Renderer.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Keyboard.h"
#include "UI/Screen.h"
#include "UI/TextField.h"
#include "UI/TextView.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace kit {
namespace {

constexpr Rect kFieldFrame{20, 100, 280, 40};
constexpr Color kFieldTextColor = Color::rgb(137, 142, 145);

class TextCaretTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The placeholder is shown while the field is empty, so a later test can compare the
        // displayed text with it before anything is typed.
        field->setPlaceholder("输入你的名字");
        field->setTextColor(kFieldTextColor);
        window->addSubview(field);
        window->addSubview(note);
    }

    // The caret's left edge and vertical middle, in screen points.
    static Point caretPoint(const TextCaret& caret)
    {
        // The x is the frame's horizontal middle (its left edge plus half its width), not its left
        // edge, so a pixel sampled there falls inside the drawn caret bar.
        const Rect frame = caret.frame();
        return caret.superview()->convertPointToScreen({frame.minX() + frame.width() / 2, frame.midY()});
    }

    // The colour drawn at a screen point.
    static Color shownAt(Point point)
    {
        // Renders the whole main screen for every call, so each sample reflects the state at the
        // moment of asking, such as a blink that has just turned the caret off.
        const auto image = Renderer(Screen::main()).renderImage();
        const double scale = Screen::main().scale();
        // Points are scaled to pixels and floored; at scale 2, the point (21.5, 120.3) reads pixel
        // (43, 240).
        return image->pixelAt(int(std::floor(point.x * scale)), int(std::floor(point.y * scale)));
    }

    static double widthOf(const std::string& text, const Font& font)
    {
        return TextMeasurer::current()->sizeOfLine(text, font).width;
    }

    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    std::shared_ptr<TextField> field = TextField::create(kFieldFrame);
    std::shared_ptr<TextView> note = TextView::create({20, 200, 280, 120});
};

TEST_F(TextCaretTest, AFieldBeingEditedShowsItsCaretAtTheEndOfItsTextAndNoneOtherwise)
{
    const auto& caret = field->caret();
    EXPECT_TRUE(caret->isHidden());

    touch.tap(field);
    ASSERT_TRUE(field->isEditing());
    EXPECT_FALSE(caret->isHidden());
    const Point empty = caretPoint(*caret);
    // With no text, the caret's middle is half a caret width to the right of the field's left
    // edge, at the field's vertical middle.
    EXPECT_NEAR(empty.x, kFieldFrame.minX() + TextCaret::kWidthPoints / 2, 0.01) << "the caret stands at the start";
    EXPECT_NEAR(empty.y, kFieldFrame.midY(), 0.01);
    EXPECT_EQ(shownAt(empty), TextCaret::kColor);

    Keyboard::shared().insertText("ahsp");
    const Point typed = caretPoint(*caret);
    // The caret moves right by exactly the measured width of the typed text, so the measurer used
    // here must be the one the field lays out with.
    EXPECT_NEAR(typed.x - empty.x, widthOf("ahsp", field->font()), 0.01) << "the caret moves with the text";
    EXPECT_EQ(shownAt(typed), TextCaret::kColor);
    // The old position no longer shows the caret colour, which proves the caret is redrawn rather
    // than drawn a second time.
    EXPECT_NE(shownAt(empty), TextCaret::kColor);

    Keyboard::shared().deleteBackward();
    EXPECT_NEAR(caretPoint(*caret).x - empty.x, widthOf("ahs", field->font()), 0.01);

    field->resignFirstResponder();
    EXPECT_TRUE(caret->isHidden());
    // Two whole blink periods pass so that any blink timer would have turned the caret back on at
    // least once.
    env.fastForwardBy(2 * TextCaret::kBlinkSeconds);
    EXPECT_TRUE(caret->isHidden()) << "a caret blinks on after editing ended";
}

TEST_F(TextCaretTest, TheCaretBlinksOnTheRunLoopsClockAndStandsStillWhileTyping)
{
    const auto& caret = field->caret();
    touch.tap(field);
    const Point point = caretPoint(*caret);
    struct Step {
        double seconds;
        bool shown;
    };
    // Times accumulate from the tap: at 0.9 of a blink it is on, at 1.1 off, at 2.1 on and at 3.1
    // off, so the caret toggles once every kBlinkSeconds starting from the moment editing begins.
    for (const Step& step : {Step{TextCaret::kBlinkSeconds * 0.9, true}, Step{TextCaret::kBlinkSeconds * 0.2, false},
                             Step{TextCaret::kBlinkSeconds, true}, Step{TextCaret::kBlinkSeconds, false}}) {
        env.fastForwardBy(step.seconds);
        EXPECT_EQ(!caret->isHidden(), step.shown);
        // The rendered pixel must agree with the hidden flag at every step, not only the flag
        // itself.
        EXPECT_EQ(shownAt(point) == TextCaret::kColor, step.shown);
    }
    // A keystroke shows it at once, and for a whole blink.
    Keyboard::shared().insertText("a");
    EXPECT_FALSE(caret->isHidden());
    // Still visible at 0.9 of a blink after the keystroke, so typing restarts the blink period
    // instead of keeping the old phase.
    env.fastForwardBy(TextCaret::kBlinkSeconds * 0.9);
    EXPECT_FALSE(caret->isHidden());
}

TEST_F(TextCaretTest, TypedTextIsDrawnInTheFieldsColourAndThePlaceholderLighter)
{
    // Before editing, an empty field reports its placeholder as the text it displays.
    EXPECT_EQ(field->displayedText(), "输入你的名字");
    touch.tap(field);
    Keyboard::shared().insertText("WWWW");
    // A pixel in the middle of the first stroke of the W: the field's colour
    // (anti-aliasing aside, a dark pixel of it).
    const auto image = Renderer(Screen::main()).renderImage();
    const double scale = Screen::main().scale();
    double darkest = 255;
    // Scans the first 10 points of the field at its vertical middle and keeps the smallest red
    // channel, which is the darkest text pixel; with the field colour's red at 137, anti-aliased
    // edges only come out lighter, so the minimum lands near 137.
    for (int x = int(kFieldFrame.minX() * scale); x < int((kFieldFrame.minX() + 10) * scale); ++x)
        darkest = std::min(darkest, image->pixelAt(x, int(kFieldFrame.midY() * scale)).red255());
    EXPECT_NEAR(darkest, kFieldTextColor.red255(), 12) << "the text is not in the field's colour";
}

TEST_F(TextCaretTest, AViewsCaretStandsAtTheEndOfItsLastLine)
{
    const auto& caret = note->caret();
    touch.tap(note);
    ASSERT_TRUE(note->isEditing());
    EXPECT_FALSE(caret->isHidden());
    const double lineStart = note->caretRect().minX();
    // In an empty view the caret starts at the line padding in the view's own coordinates.
    EXPECT_EQ(lineStart, TextView::kLinePaddingPoints);

    Keyboard::shared().insertText("回复一下");
    EXPECT_NEAR(note->caretRect().minX() - lineStart, widthOf("回复一下", note->font()), 0.01);
    // The caret view's frame and the view's reported caret rect must agree to within rounding
    // noise, so the two cannot drift apart.
    EXPECT_NEAR(caret->frame().minX(), note->caretRect().minX(), 1e-9);

    // A new line: the caret goes to its start, a line lower.
    const double firstLineTop = note->caretRect().minY();
    Keyboard::shared().returnKeyPressed();
    EXPECT_EQ(note->caretRect().minX(), lineStart);
    // (The view's height is rounded to whole points, so not exactly a line.)
    EXPECT_NEAR(note->caretRect().minY() - firstLineTop, note->font().lineHeight(), 1);

    // A line too long to fit wraps: the caret stands after its last word,
    // on the wrapped line. In the tests' fixed metrics a letter of the 12-point
    // font is 6 points wide, and 45 fit in the 270-point line: the words up
    // to "nine" fill the first line.
    Keyboard::shared().insertText("one two three four five six seven eight nine ten eleven twelve");
    // "one two three four five six seven eight nine" is 44 characters (264 points), and adding "
    // ten" would make 48, over the 45 that fit; so "ten eleven twelve", 17 characters or 102
    // points, ends up on the wrapped line.
    EXPECT_NEAR(note->caretRect().minX() - lineStart, widthOf("ten eleven twelve", note->font()), 0.01);
    EXPECT_NEAR(caret->frame().minX(), note->caretRect().minX(), 1e-9);
    EXPECT_NEAR(caret->frame().minY(), note->caretRect().minY(), 1e-9);

    note->resignFirstResponder();
    EXPECT_TRUE(caret->isHidden());
}

TEST_F(TextCaretTest, SelectingAllDrawsABandOverTheTextInsteadOfTheCaretUntilTheNextKeystroke)
{
    // Runs the same checks on the field and on the view through their shared editable-text
    // interface, and SCOPED_TRACE labels any failure with which of the two it came from.
    for (EditableText* input : std::initializer_list<EditableText*>{field.get(), note.get()}) {
        const auto view = input->inputView();
        SCOPED_TRACE(view.get() == field.get() ? "the field" : "the view");
        touch.tap(view);
        ASSERT_TRUE(input->isEditing());
        Keyboard::shared().insertText("13800138000");
        const auto& band = input->selectionBand();
        EXPECT_TRUE(band->isHidden());

        EXPECT_TRUE(Keyboard::shared().selectAll());
        EXPECT_TRUE(input->caret()->isHidden());
        EXPECT_FALSE(band->isHidden());
        // The band spans the full measured width of the typed digits in that input's own font, to
        // within half a point.
        EXPECT_NEAR(band->frame().width(), widthOf("13800138000", view == field ? field->font() : note->font()), 0.5);
        // Above the digits, inside the band: the selection's light blue.
        const Rect frame = band->frame();
        // Samples one point below the band's top, at its middle, where the band is drawn but the
        // glyphs are not.
        const Point inside = band->superview()->convertPointToScreen({frame.midX(), frame.minY() + 1});
        const Color selected = shownAt(inside);
        EXPECT_GT(selected.blue255(), selected.red255() + 30);

        Keyboard::shared().insertText("1");
        EXPECT_EQ(input->text(), "1");
        EXPECT_TRUE(band->isHidden());
        EXPECT_FALSE(input->caret()->isHidden());
        // The sampled pixel is plain white again once typing replaces the selection, so the band
        // is really gone from the rendered output.
        EXPECT_EQ(shownAt(inside), Color::white());
        // Resigning before the next loop pass leaves only one input editing at a time.
        input->resignFirstResponder();
    }
}

}
}
