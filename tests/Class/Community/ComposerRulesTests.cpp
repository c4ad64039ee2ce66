/*
 * Checks the composer's pure rules. These are each ComposerMode's fixed strings and widest photo
 * width, how ComposerTextRules judges an edit by the text it would produce, strips emoji and gates
 * sending on length, how JpegQualityRule steps down quality by encoded size, how PhotoSlots scales
 * and stores pictures by index, and how ComposerLayout places the block under the text relative to
 * the keyboard. Most cases are tables of rows run through one loop, so a new case is one more row,
 * and each row's name or trace identifies a failure. Only the PhotoSlots case creates a UI
 * environment, since it draws and encodes images.
 */
#include "Community/ComposerLayout.h"
#include "Community/ComposerMode.h"
#include "Community/ComposerTextRules.h"
#include "Community/JpegQualityRule.h"
#include "Community/PhotoSlots.h"

#include "Graphics/BitmapContext.h"
#include "Testing/UITestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Change = ComposerTextRules::Change;
using Send = ComposerTextRules::SendCheck;

// The three modes are looked up once at namespace scope and held by reference in the rows of every
// table below.
const ComposerMode& question = ComposerMode::of(ComposerKind::Question);
const ComposerMode& comment = ComposerMode::of(ComposerKind::Comment);
const ComposerMode& showOff = ComposerMode::of(ComposerKind::ShowOffPost);

TEST(ComposerModeTest, EachModeHasItsWordTitlesAndToasts)
{
    // One row per mode. widest is compared with EXPECT_EQ on a double, so it must match exactly,
    // for example 262 points for a comment.
    struct Row {
        const ComposerMode& mode;
        std::string title, placeholder, send, tooShort, success, refused;
        double widest;
    };
    const std::vector<Row> rows = {
        {question, "提问内容", "请输入提问内容", "发表提问", "再多说一点嘛", "提问成功", "提问失败", 300},
        {comment, "评论内容", "请输入评论内容", "发表评论", "评论内容不能少于5个字", "评论成功", "评论失败", 262},
        {showOff, "晒单内容", "请输入晒单内容", "发表晒单", "晒单内容不能少于10个字", "晒单提交成功，等待审核",
         "晒单失败", 306},
    };
    for (const auto& row : rows) {
        // The trace labels any failure in the loop with the mode's title, since the checks
        // themselves name no mode.
        SCOPED_TRACE(row.title);
        EXPECT_EQ(row.mode.title, row.title);
        EXPECT_EQ(row.mode.placeholder, row.placeholder);
        EXPECT_EQ(row.mode.sendTitle, row.send);
        EXPECT_EQ(row.mode.tooShortToast, row.tooShort);
        EXPECT_EQ(row.mode.successToast, row.success);
        EXPECT_EQ(row.mode.refusedToast, row.refused);
        EXPECT_EQ(row.mode.widestPhotoPoints, row.widest);
    }
}

TEST(ComposerTextRulesTest, ChangesAreJudgedByTheTextTheyWouldMake)
{
    // full500 and full400 sit exactly at the comment and show-off limits. past500 is already over,
    // which shows that a question has no limit and that an over-long comment may still shrink.
    const std::string full500(500, 'a');
    const std::string full400(400, 'a');
    const std::string past500(520, 'a');
    struct Row {
        std::string name;
        const ComposerMode& mode;
        std::string text;
        kit::TextRange range;
        std::string replacement;
        Change expected;
    };
    // A range is {location, length}, so {499, 1} with "" is a backspace over the last of 500
    // characters. The verdict follows from the text after the edit: 498 characters plus "xyz"
    // would make 501 and is refused, while 497 plus "xyz" makes exactly 500 and is accepted.
    // Deleting from 520 characters is accepted although 519 is still over. Only a lone "\n" in a
    // question ends editing; "c\nd" is plain text. A question accepts an emoji that a comment or
    // show-off post refuses.
    const std::vector<Row> rows = {
        {"question: the return key closes the keyboard", question, "ab", {2, 0}, "\n", Change::EndEditing},
        {"question: a pasted line feed among text is text", question, "ab", {2, 0}, "c\nd", Change::Accept},
        {"question: no limit", question, past500, {520, 0}, "x", Change::Accept},
        {"question: emoji are typed, then cleaned", question, "ab", {2, 0}, "😀", Change::Accept},
        {"comment: the 500th character", comment, std::string(499, 'a'), {499, 0}, "b", Change::Accept},
        {"comment: the 501st character", comment, full500, {500, 0}, "b", Change::Refuse},
        {"comment: a paste that would pass the limit", comment, std::string(498, 'a'), {498, 0}, "xyz",
         Change::Refuse},
        {"comment: a paste that fits", comment, std::string(497, 'a'), {497, 0}, "xyz", Change::Accept},
        {"comment: a paste before the limit that would pass it", comment, std::string(10, 'a'), {0, 0},
         std::string(491, 'b'), Change::Refuse},
        {"comment: replacing within the limit", comment, full500, {0, 3}, "xyz", Change::Accept},
        {"comment: backspace at the limit", comment, full500, {499, 1}, "", Change::Accept},
        {"comment: backspace past the limit", comment, past500, {519, 1}, "", Change::Accept},
        {"comment: the return key is a new line", comment, "ab", {2, 0}, "\n", Change::Accept},
        {"comment: an emoji", comment, "ab", {2, 0}, "😀", Change::Refuse},
        {"comment: a keycap", comment, "ab", {2, 0}, "1\u20E3", Change::Refuse},
        {"comment: a symbol with the emoji selector", comment, "ab", {2, 0}, "\u2764\uFE0F", Change::Refuse},
        {"comment: accents, an ellipsis and a tab", comment, "ab", {2, 0}, "é……\t", Change::Accept},
        {"show-off: the 401st character", showOff, full400, {400, 0}, "b", Change::Refuse},
        {"show-off: the 400th character", showOff, std::string(399, 'a'), {399, 0}, "中", Change::Accept},
        {"show-off: backspace at the limit", showOff, full400, {399, 1}, "", Change::Accept},
        {"show-off: a flag", showOff, "ab", {2, 0}, "🇨🇳", Change::Refuse},
    };
    // The row name is streamed into the failure message because the expectation alone does not say
    // which row failed.
    for (const auto& row : rows) {
        EXPECT_EQ(ComposerTextRules::proposedChange(row.mode, row.text, row.range, row.replacement), row.expected)
            << row.name;
    }
}

TEST(ComposerTextRulesTest, TheCleanUpRemovesOnlyTheEmoji)
{
    // cleaned is nullopt when there is nothing to remove, and otherwise it holds the text without
    // emoji. The family row expects an empty string, which is a different result from nullopt.
    struct Row {
        std::string text;
        std::optional<std::string> cleaned;
    };
    // Multi-code-point sequences go as a whole: a keycap with its combining mark, a heart with its
    // variation selector, a skin-toned thumb, a flag pair and a joined family. Accents, ellipses,
    // tabs and CJK characters stay.
    const std::vector<Row> rows = {
        {"café……\t好", std::nullopt},
        {"好😀的", "好的"},
        {"a1\u20E3b", "ab"},
        {"é\u2764\uFE0F……", "é……"},
        {"👍🏽x🇨🇳\ty", "x\ty"},
        {"👨‍👩‍👧", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ComposerTextRules::withoutEmoji(row.text), row.cleaned) << row.text;
    }
}

TEST(ComposerTextRulesTest, SendingNeedsMoreThanEachModesShortestText)
{
    struct Row {
        const ComposerMode& mode;
        std::string text;
        Send expected;
    };
    // The length is counted in characters, not bytes. "好" is three bytes in UTF-8 yet too short
    // for a question, while "好的" is two characters and ready. Whitespace counts, so two spaces are
    // ready. An empty text is reported as Empty rather than TooShort in every mode.
    const std::vector<Row> rows = {
        {question, "", Send::Empty},     {question, "好", Send::TooShort},
        {question, "好的", Send::Ready}, {question, "  ", Send::Ready},
        {comment, "1234", Send::TooShort}, {comment, "12345", Send::Ready},
        {showOff, "123456789", Send::TooShort}, {showOff, "1234567890", Send::Ready},
        {showOff, "", Send::Empty},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ComposerTextRules::sendCheck(row.mode, row.text), row.expected) << row.mode.modeWord << " " << row.text;
    }
}

TEST(JpegQualityRuleTest, TheQualityDropsAtTheByteThresholds)
{
    struct Row {
        std::size_t bestLength;
        std::vector<double> asked;
        double sentQuality;
    };
    // Each row gives the length of the full-quality encoding, the qualities the rule should ask
    // for, and the quality whose bytes it should send. Up to 51200 bytes it keeps 1.0 after one
    // encode. From 51201 to 102400 it re-encodes once at 0.6, and above 102400 once at 0.5, never
    // at both.
    const std::vector<Row> rows = {
        {1000, {1.0}, 1.0},
        {51200, {1.0}, 1.0},
        {51201, {1.0, 0.6}, 0.6},
        {102400, {1.0, 0.6}, 0.6},
        {102401, {1.0, 0.5}, 0.5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bestLength);
        std::vector<double> asked;
        const kit::Bytes sent = JpegQualityRule::encode([&](double quality) {
            asked.push_back(quality);
            // Lower qualities return quality * 10 bytes, so 6 bytes for 0.6 and 5 for 0.5. The
            // size of what was sent therefore shows which encoding was kept.
            const std::size_t length = quality == 1.0 ? row.bestLength : static_cast<std::size_t>(quality * 10);
            return kit::Bytes(length, 0);
        });
        EXPECT_EQ(asked, row.asked);
        EXPECT_EQ(sent.size(), row.sentQuality == 1.0 ? row.bestLength : static_cast<std::size_t>(row.sentQuality * 10));
    }
}

// Draws a single-colour image of the given size for the photo slots to scale and encode.
std::shared_ptr<const kit::Image> picture(double width, double height)
{
    kit::BitmapContext context({width, height}, 1);
    context.fillRect({0, 0, width, height}, kit::Color::rgb(255, 170, 25));
    return context.makeImage();
}

TEST(PhotoSlotsTest, WidePicturesAreScaledWhenTheyGoInAndSlotsKeepTheirIndex)
{
    kit::UITestEnvironment env;
    PhotoSlots slots;
    // The last argument, 2, multiplies the width limit. The 640 by 480 picture over comment's 262
    // points is stored 524 pixels wide, and its height is 480 * 524 / 640 = 393. What put returns
    // is 140 by 140.
    const auto shownWide = slots.put(0, picture(640, 480), comment.widestPhotoPoints, 2);
    ASSERT_TRUE(slots.isFilled(0));
    EXPECT_EQ(slots.image(0)->pixelWidth(), 524);
    EXPECT_EQ(slots.image(0)->pixelHeight(), 393);
    EXPECT_EQ(shownWide->size(), (kit::Size{140, 140}));

    const auto narrow = picture(250, 100);
    // At 250 pixels the picture is under the 524 limit, so the slot stores it as is and put
    // returns the very same pointer.
    EXPECT_EQ(slots.put(2, narrow, comment.widestPhotoPoints, 2), narrow);
    EXPECT_EQ(slots.image(2), narrow);
    EXPECT_EQ(slots.filledCount(), 2);

    // Entries keep their slot positions: photos[i] belongs to slot i, so the unfilled slot 1 gives
    // an empty entry between two encoded ones.
    const auto photos = slots.jpegPhotos();
    ASSERT_EQ(photos.size(), 3u);
    EXPECT_TRUE(photos[0] && photos[2]);
    EXPECT_FALSE(photos[1]);
    // Decoding slot 2's JPEG gives back the unscaled 250-pixel width.
    EXPECT_EQ(kit::Image::decode(*photos[2])->pixelWidth(), 250);

    slots.clear(0);
    EXPECT_FALSE(slots.isFilled(0));
    // Index 3 is refused with nullptr even with a wider limit of 300.
    EXPECT_EQ(slots.put(3, narrow, 300, 2), nullptr);
}

TEST(ComposerLayoutTest, TheBlockFollowsTheTextButStaysAboveTheKeyboard)
{
    // The scroll area starts under the 64-point bar; a 216-point keyboard on
    // a 568-point screen has its top at 288 in it, a 252-point one at 252.
    struct Row {
        std::string name;
        double contentHeight;
        std::optional<double> keyboardTop;
        ComposerLayout::Frames expected;
    };
    const std::vector<Row> rows = {
        {"one line", 33, 288, {33, 39}},
        {"grows with the text", 100, 288, {100, 106}},
        {"touches the keyboard", 160, 288, {132.5, 138.5}},
        {"taller than the room", 400, 288, {132.5, 138.5}},
        {"with the candidate bar", 160, 252, {96.5, 102.5}},
        {"no keyboard", 400, std::nullopt, {400, 406}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(ComposerLayout::afterTextChange(6, row.contentHeight, row.keyboardTop), row.expected) << row.name;
    }
    // A block below the allowed top moves up to it: both 138.5 and 110 go to 102.5. A block
    // already above it, at 39, yields nullopt, meaning it is left where it is.
    EXPECT_EQ(ComposerLayout::blockTopAfterKeyboardMove(138.5, 252), 102.5);
    EXPECT_EQ(ComposerLayout::blockTopAfterKeyboardMove(39, 252), std::nullopt);
    EXPECT_EQ(ComposerLayout::blockTopAfterKeyboardMove(110, 252), 102.5);
    // With the same first two arguments, a third argument of 120 scrolls by 30.5 and one of 90
    // scrolls nothing.
    EXPECT_DOUBLE_EQ(ComposerLayout::caretScroll(0, 96.5, 120), 30.5);
    EXPECT_DOUBLE_EQ(ComposerLayout::caretScroll(0, 96.5, 90), 0);
}

}
