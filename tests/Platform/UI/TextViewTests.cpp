/*
 * Tests a multi-line text view's editing: delegate change requests in UTF-16 ranges, refused
 * changes, line-by-line content-height growth reported to the delegate, and the keyboard's
 * candidate bar changing the keyboard frame. NoteDelegate enforces a length limit and records
 * every range, replacement, height report and change, so each test can check what was asked as
 * well as the resulting text. Expected heights come from contentHeight, derived from the font size
 * set in SetUp.
 */
#include "UI/TextView.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/Text.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Keyboard.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kit {
namespace {

constexpr double kFontSize = 14;
// At 14 points this is 16.8 points a line.
constexpr double kLineHeight = kFontSize * 1.2;
// 296 points of line at 7 points an ASCII character.
constexpr int kAsciiPerLine = 42;

// The text's height is rounded up to whole points, as a label's size that fits.
double contentHeight(int lines)
{
    // One line gives ceil(16.8) = 17, two give ceil(33.6) = 34, three give ceil(50.4) = 51, each
    // plus the top and bottom insets.
    return std::ceil(lines * kLineHeight) + 2 * TextView::kTextInsetPoints;
}

class NoteDelegate : public TextViewDelegate {
public:
    std::size_t maxUnits = 1000;
    std::vector<TextRange> ranges;
    std::vector<std::string> replacements;
    std::vector<double> heights;
    int changes = 0;

    bool textViewShouldChangeTextInRangeReplacementText(TextView& view, TextRange range,
                                                        const std::string& replacement) override
    {
        ranges.push_back(range);
        replacements.push_back(replacement);
        // Refuses when the text's length after replacement would exceed maxUnits.
        return Text::utf16Length(view.text()) - range.length + Text::utf16Length(replacement) <= maxUnits;
    }
    void textViewDidChange(TextView&) override { ++changes; }
    // Heights are recorded only when the delegate is told the content height changed, so an empty
    // list means no line was added.
    void textViewDidChangeContentHeight(TextView&, double height) override { heights.push_back(height); }
};

class TextViewTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    std::shared_ptr<NoteDelegate> delegate = std::make_shared<NoteDelegate>();
    std::shared_ptr<TextView> note = TextView::create({7, 70, 306, 33});

    void SetUp() override
    {
        // The font has to be set before any text goes in, because every expected height assumes
        // 14-point lines.
        note->setFont(Font::systemFont(kFontSize));
        note->setDelegate(delegate);
        window->addSubview(note);
    }
};

TEST_F(TextViewTest, TappingBringsTheKeyboardAndTypingGrowsTheContentLineByLine)
{
    EXPECT_DOUBLE_EQ(note->contentSize().height, contentHeight(1));
    touch.tap(note);
    ASSERT_TRUE(note->isFirstResponder());
    EXPECT_TRUE(Keyboard::shared().isVisible());

    touch.typeText(std::string(kAsciiPerLine, 'a'));
    // Exactly 42 characters still fit in one line, so no height change is reported.
    EXPECT_TRUE(delegate->heights.empty());
    touch.typeText("b");
    ASSERT_EQ(delegate->heights.size(), 1u);
    EXPECT_DOUBLE_EQ(delegate->heights.back(), contentHeight(2));
    // The caret's bottom sits one inset above the new content height, on the second line.
    EXPECT_DOUBLE_EQ(note->caretRect().maxY(), contentHeight(2) - TextView::kTextInsetPoints);
    // One didChange for each of the 43 typed characters.
    EXPECT_EQ(delegate->changes, kAsciiPerLine + 1);
}

TEST_F(TextViewTest, ReturnKeyInsertsALineFeedThatStartsAnEmptyLine)
{
    note->becomeFirstResponder();
    touch.typeText("ab");
    touch.pressReturnKey();
    EXPECT_EQ(note->text(), "ab\n");
    // The return key asks to insert a single line feed, and that empty second line already counts
    // toward the height.
    EXPECT_EQ(delegate->replacements.back(), "\n");
    EXPECT_DOUBLE_EQ(note->contentSize().height, contentHeight(2));
}

TEST_F(TextViewTest, PasteIsOneChangeAndARefusedChangeKeepsTheText)
{
    delegate->maxUnits = 5;
    note->becomeFirstResponder();
    // A three-letter paste is one request at {0, 0}, not three.
    touch.paste("abc");
    EXPECT_EQ(delegate->ranges.back(), (TextRange{0, 0}));
    EXPECT_EQ(note->text(), "abc");
    // "def" would make 6 units against a limit of 5, so it is refused and the text stays "abc".
    touch.paste("def");
    EXPECT_EQ(note->text(), "abc");
    EXPECT_EQ(delegate->ranges.back(), (TextRange{3, 0}));
    touch.pressBackspace();
    EXPECT_EQ(delegate->ranges.back(), (TextRange{2, 1}));
    EXPECT_EQ(note->text(), "ab");
}

TEST_F(TextViewTest, BackspaceOverTheWholeSelectedTextDeletesIt)
{
    note->becomeFirstResponder();
    touch.typeText("ab");
    touch.pressReturnKey();
    touch.typeText("cd");
    Keyboard::shared().selectAll();
    touch.pressBackspace();
    // "ab\ncd" is 5 units, so deleting the whole selection asks for {0, 5}, and the height falls
    // back to a single line.
    EXPECT_EQ(delegate->ranges.back(), (TextRange{0, 5}));
    EXPECT_EQ(note->text(), "");
    EXPECT_DOUBLE_EQ(note->contentSize().height, contentHeight(1));
}

TEST_F(TextViewTest, SettingTextFromCodeReportsOnlyTheHeight)
{
    note->setText("one\ntwo\nthree");
    EXPECT_EQ(delegate->changes, 0);
    EXPECT_TRUE(delegate->ranges.empty());
    ASSERT_EQ(delegate->heights.size(), 1u);
    // Text set from code produces no change or range calls, yet still produces a single height
    // report for its three lines.
    EXPECT_DOUBLE_EQ(delegate->heights.back(), contentHeight(3));
}

TEST_F(TextViewTest, LeavingTheWindowEndsEditing)
{
    note->becomeFirstResponder();
    note->removeFromSuperview();
    EXPECT_FALSE(note->isFirstResponder());
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

TEST(KeyboardCandidateBarTest, TheBarGrowsTheKeyboardAndPostsTheNewFrame)
{
    UITestEnvironment env;
    auto window = env.makeKeyWindow();
    auto note = TextView::create({0, 0, 320, 40});
    window->addSubview(note);
    std::vector<Notification> seen;
    auto owner = std::make_shared<int>();
    for (const char* name : {Keyboard::kWillChangeFrameNotification, Keyboard::kWillShowNotification}) {
        NotificationCenter::defaultCenter().addObserver(owner, name,
                                                        [&seen](const Notification& n) { seen.push_back(n); });
    }
    Keyboard::shared().setCandidateBarShown(true);
    // Toggling the bar while no text is being edited changes nothing that is posted.
    EXPECT_TRUE(seen.empty()) << "nothing is posted while the keyboard is down";
    Keyboard::shared().setCandidateBarShown(false);

    note->becomeFirstResponder();
    ASSERT_EQ(seen.size(), 2u);
    // The first notification's end frame is the plain keyboard, 216 points tall with its top at
    // 568 - 216 = 352.
    EXPECT_EQ(Keyboard::frameFromUserInfo(seen[0].userInfo, Keyboard::kFrameEndKey), (Rect{0, 352, 320, 216}));
    seen.clear();

    Keyboard::shared().setCandidateBarShown(true);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].name, Keyboard::kWillChangeFrameNotification);
    EXPECT_EQ(seen[1].name, Keyboard::kWillShowNotification);
    EXPECT_EQ(Keyboard::frameFromUserInfo(seen[0].userInfo, Keyboard::kFrameBeginKey), (Rect{0, 352, 320, 216}));
    // Showing the bar grows the keyboard from 216 to 252 points and moves its top from 352 to 316,
    // posted as will-change-frame and then will-show.
    EXPECT_EQ(Keyboard::frameFromUserInfo(seen[0].userInfo, Keyboard::kFrameEndKey), (Rect{0, 316, 320, 252}));
    EXPECT_EQ(Keyboard::shared().frame(), (Rect{0, 316, 320, 252}));

    note->resignFirstResponder();
    // Ending editing turns the bar off and returns the keyboard to its standard height.
    EXPECT_FALSE(Keyboard::shared().isCandidateBarShown());
    EXPECT_EQ(Keyboard::shared().frame().height(), Keyboard::kHeightPoints);
}

}
}
