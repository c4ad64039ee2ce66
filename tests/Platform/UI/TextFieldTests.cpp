/*
 * Tests how text fields take keyboard input and consult their delegate: per-keystroke change
 * ranges in UTF-16 units, refused changes, select-all replacement, begin and end rules, keyboard
 * show and hide notifications, and per-keyboard-type character filtering. FormDelegate both
 * enforces a length limit and records every range it is asked about, so the tests can check the
 * ranges as well as the resulting text. The fixture builds two fields sharing that delegate inside
 * one form view, and watchKeyboard subscribes to all six keyboard notifications so their order and
 * user info can be checked.
 */
#include "UI/TextField.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/Text.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Keyboard.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

using Log = std::vector<std::string>;

// A form's delegate: keeps the text within a number of UTF-16 units, may
// refuse to begin or end editing, and writes down what it is asked.
class FormDelegate : public TextFieldDelegate {
public:
    // The log is held by reference and belongs to the fixture, so the fixture must outlive the
    // delegate's last callback.
    explicit FormDelegate(Log& log) : log_(log) {}

    std::size_t maxUnits = 100;
    bool allowBegin = true;
    bool allowEnd = true;
    std::vector<TextRange> ranges;

    bool textFieldShouldBeginEditing(TextField&) override { return allowBegin; }
    // Log entries are prefixed with the field's placeholder, which the fixture sets to the field's
    // name, so "phone.didBegin" identifies the field.
    void textFieldDidBeginEditing(TextField& field) override { log_.push_back(field.placeholder() + ".didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override { return allowEnd; }
    void textFieldDidEndEditing(TextField& field) override { log_.push_back(field.placeholder() + ".didEnd"); }
    bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& field, TextRange range,
                                                               const std::string& replacement) override
    {
        ranges.push_back(range);
        // The length after the change is the current length minus the replaced units plus the new
        // ones: with "ab😀" (4 units) and "c" typed at {4, 0}, it is 4 - 0 + 1 = 5.
        const std::size_t length = Text::utf16Length(field.text()) - range.length + Text::utf16Length(replacement);
        return length <= maxUnits;
    }
    bool textFieldShouldReturn(TextField& field) override
    {
        // Resigning here is what makes the return key end editing and dismiss the keyboard in the
        // notification test.
        field.resignFirstResponder();
        return true;
    }

private:
    Log& log_;
};

class TextFieldTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    Log log;
    std::shared_ptr<FormDelegate> delegate = std::make_shared<FormDelegate>(log);
    std::shared_ptr<View> form = View::create({0, 0, 320, 568});
    // Members initialise in declaration order, so delegate and form must stay declared above these
    // two fields; otherwise addField would use them before they exist.
    std::shared_ptr<TextField> phone = addField("phone", 100);
    std::shared_ptr<TextField> qq = addField("qq", 160);

    // The form joins the window only after both fields are inside it, so the fields reach the
    // window through the form.
    void SetUp() override { window->addSubview(form); }

    std::shared_ptr<TextField> addField(const std::string& name, double y)
    {
        auto field = TextField::create({20, y, 280, 40});
        field->setPlaceholder(name);
        field->setDelegate(delegate);
        field->setReturnKeyType(ReturnKeyType::Done);
        form->addSubview(field);
        return field;
    }

    // Every notification is appended to seen, which is captured by reference and so must outlive
    // the registrations.
    void watchKeyboard(const std::shared_ptr<void>& owner, std::vector<Notification>& seen)
    {
        for (const char* name :
             {Keyboard::kWillShowNotification, Keyboard::kDidShowNotification, Keyboard::kWillHideNotification,
              Keyboard::kDidHideNotification, Keyboard::kWillChangeFrameNotification,
              Keyboard::kDidChangeFrameNotification}) {
            NotificationCenter::defaultCenter().addObserver(owner, name,
                                                            [&seen](const Notification& n) { seen.push_back(n); });
        }
    }
};

TEST_F(TextFieldTest, TypingThroughTheKeyboardGoesToTheTappedField)
{
    // Typing is refused while no field is first responder.
    EXPECT_FALSE(touch.typeText("x"));
    int changes = 0;
    phone->addAction("changed", ControlEvents::EditingChanged, [&](Control&) { ++changes; });
    // Untouched, the phone field displays its placeholder.
    EXPECT_EQ(phone->displayedText(), "phone");

    touch.tap(phone);
    ASSERT_TRUE(phone->isFirstResponder());
    EXPECT_TRUE(touch.typeText("ab你😀"));
    EXPECT_EQ(phone->text(), "ab你😀");
    // One EditingChanged per typed character, and each character is asked for as an insertion at
    // the current end; the emoji is a single step at unit 3.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(delegate->ranges, (std::vector<TextRange>{{0, 0}, {1, 0}, {2, 0}, {3, 0}}));

    // Backspace takes the whole emoji, two UTF-16 units.
    touch.pressBackspace();
    EXPECT_EQ(phone->text(), "ab你");
    // The emoji occupies units 3 and 4, so one backspace asks to replace the range {3, 2}.
    EXPECT_EQ(delegate->ranges.back(), (TextRange{3, 2}));

    phone->setSecureTextEntry(true);
    // Secure entry shows one bullet per character, not per UTF-16 unit: "ab你" gives three.
    EXPECT_EQ(phone->displayedText(), "\u2022\u2022\u2022");

    // Setting the text from code asks no one.
    phone->setText("138");
    // The count stays at 5 (four typed characters plus the backspace), so setText fires no
    // EditingChanged; the range count of 5 shows the delegate is not asked either.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(delegate->ranges.size(), 5u);
}

TEST_F(TextFieldTest, TypingOverTheWholeSelectedTextAsksForTheWholeRange)
{
    delegate->maxUnits = 11;
    phone->setText("13800138000");
    // Nothing is selected outside editing, nor in an empty field.
    EXPECT_TRUE(qq->becomeFirstResponder());
    // Select-all reports success here, yet qq is empty, so nothing ends up selected.
    EXPECT_TRUE(Keyboard::shared().selectAll());
    EXPECT_FALSE(qq->isAllSelected());
    EXPECT_FALSE(phone->isAllSelected());

    touch.tap(phone);
    Keyboard::shared().selectAll();
    EXPECT_TRUE(phone->isAllSelected());
    // A refused change keeps the text and its selection.
    touch.paste("139001390001");
    EXPECT_EQ(phone->text(), "13800138000");
    EXPECT_TRUE(phone->isAllSelected());
    touch.typeText("1");
    EXPECT_EQ(phone->text(), "1");
    // The refused paste is the first request recorded, and it already covered the whole text, {0,
    // 11}.
    EXPECT_EQ(delegate->ranges.front(), (TextRange{0, 11}));
    EXPECT_EQ(delegate->ranges.back(), (TextRange{0, 11}));
    touch.typeText("39");
    EXPECT_EQ(phone->text(), "139");

    // Setting the text from code clears the selection.
    Keyboard::shared().selectAll();
    phone->setText("138");
    EXPECT_FALSE(phone->isAllSelected());
}

// With a limit of 4, "ab😀" fills it exactly, so the "c" is refused and only its request at {4, 0}
// is recorded.
TEST_F(TextFieldTest, RefusedChangeKeepsTheText)
{
    delegate->maxUnits = 4;
    touch.tap(qq);
    touch.typeText("ab😀c");
    EXPECT_EQ(qq->text(), "ab😀");
    EXPECT_EQ(delegate->ranges.back(), (TextRange{4, 0}));
}

TEST_F(TextFieldTest, KeyboardComesAndGoesWithItsNotificationsInOrder)
{
    std::vector<Notification> seen;
    const auto owner = std::make_shared<int>(0);
    watchKeyboard(owner, seen);
    // The keyboard is 216 points tall on a 568-point screen; up puts its top at 352, down puts it
    // just below the screen.
    const Rect up{0, 568 - 216, 320, 216};
    const Rect down{0, 568, 320, 216};
    auto names = [&] {
        Log result;
        for (const auto& n : seen) {
            result.push_back(n.name);
        }
        return result;
    };

    touch.tap(phone);
    EXPECT_TRUE(Keyboard::shared().isVisible());
    EXPECT_EQ(log, (Log{"phone.didBegin"}));
    // On the tap, only the "will" notifications are posted, with will-change-frame coming before
    // will-show.
    EXPECT_EQ(names(), (Log{Keyboard::kWillChangeFrameNotification, Keyboard::kWillShowNotification}));
    // The "did" notifications come only after the animation time has passed on the test clock.
    env.fastForwardBy(Keyboard::kAnimationSeconds);
    EXPECT_EQ(names(), (Log{Keyboard::kWillChangeFrameNotification, Keyboard::kWillShowNotification,
                            Keyboard::kDidChangeFrameNotification, Keyboard::kDidShowNotification}));
    for (const auto& n : seen) {
        EXPECT_EQ(Keyboard::frameFromUserInfo(n.userInfo, Keyboard::kFrameBeginKey), down) << n.name;
        EXPECT_EQ(Keyboard::frameFromUserInfo(n.userInfo, Keyboard::kFrameEndKey), up) << n.name;
        // Every one of the four notifications carries the same begin frame, end frame and a
        // duration of 0.25 seconds.
        EXPECT_DOUBLE_EQ(n.userInfo[Keyboard::kAnimationDurationKey].doubleValue(), 0.25) << n.name;
    }

    // Moving to the other field of the window: the first ends editing, the
    // keyboard stays up and says nothing.
    seen.clear();
    log.clear();
    // Moving from one field to the other ends phone before qq begins, and the keyboard stays up
    // without posting any notification.
    touch.tap(qq);
    env.fastForwardBy(1);
    EXPECT_EQ(log, (Log{"phone.didEnd", "qq.didBegin"}));
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(phone->isFirstResponder());
    EXPECT_EQ(Keyboard::shared().firstResponderIn(*window), qq);

    // The return key: the delegate resigns the field, the keyboard goes.
    touch.pressReturnKey();
    EXPECT_FALSE(qq->isFirstResponder());
    EXPECT_FALSE(Keyboard::shared().isVisible());
    env.fastForwardBy(Keyboard::kAnimationSeconds);
    EXPECT_EQ(names(), (Log{Keyboard::kWillChangeFrameNotification, Keyboard::kWillHideNotification,
                            Keyboard::kDidChangeFrameNotification, Keyboard::kDidHideNotification}));
    // The first hide notification moves the keyboard from up to down.
    EXPECT_EQ(Keyboard::frameFromUserInfo(seen.front().userInfo, Keyboard::kFrameEndKey), down);
    EXPECT_FALSE(touch.typeText("x"));
}

TEST_F(TextFieldTest, EndEditingResignsTheFirstResponderInsideTheView)
{
    auto elsewhere = View::create({0, 0, 10, 10});
    window->addSubview(elsewhere);
    touch.tap(phone);

    // Ending editing in a view that does not contain the first responder still returns true, but
    // leaves the phone field editing.
    EXPECT_TRUE(Keyboard::shared().endEditing(*elsewhere, true));
    EXPECT_TRUE(phone->isFirstResponder());

    delegate->allowEnd = false;
    // With the delegate refusing to end, a non-forced request fails and keeps the field editing;
    // the forced one that follows resigns it anyway and hides the keyboard.
    EXPECT_FALSE(Keyboard::shared().endEditing(*form, false));
    EXPECT_TRUE(phone->isFirstResponder());
    EXPECT_TRUE(Keyboard::shared().endEditing(*form, true));
    EXPECT_FALSE(phone->isFirstResponder());
    EXPECT_FALSE(Keyboard::shared().isVisible());

    // A field refusing to begin stays as it is; a field that leaves its
    // window stops editing.
    delegate->allowBegin = false;
    touch.tap(qq);
    // A refused begin leaves the field as it was, and the keyboard stays hidden.
    EXPECT_FALSE(qq->isFirstResponder());
    delegate->allowBegin = true;
    EXPECT_TRUE(qq->becomeFirstResponder());
    qq->removeFromSuperview();
    EXPECT_FALSE(qq->isFirstResponder());
    EXPECT_FALSE(Keyboard::shared().isVisible());
    // Once a field has left its window, it cannot become first responder again.
    EXPECT_FALSE(qq->becomeFirstResponder());
}


// A delegate that asks for the number pad once the field begins editing, as a
// form does for its mobile-number field.
class NumberPadOnBegin : public TextFieldDelegate {
public:
    // The keyboard type is changed after editing has begun, so the keyboard must read the type
    // after the did-begin callback for this to take effect.
    void textFieldDidBeginEditing(TextField& field) override { field.setKeyboardType(KeyboardType::NumberPad); }
};

TEST_F(TextFieldTest, KeyboardTypeSetAtBeginEditingIsTheOneShownAndItsKeysAreAllThatType)
{
    const auto numberPad = std::make_shared<NumberPadOnBegin>();
    // Replacing the delegate drops FormDelegate's length limit for phone; only the number pad's
    // filter applies.
    phone->setDelegate(numberPad);
    qq->setKeyboardType(KeyboardType::EmailAddress);

    touch.tap(phone);
    EXPECT_EQ(Keyboard::shared().keyboardType(), KeyboardType::NumberPad);
    touch.typeText(" +13a8.0");
    // Only the digits of " +13a8.0" survive the number pad.
    EXPECT_EQ(phone->text(), "1380");

    // Handing over to another field keeps the keyboard up with that field's keys.
    touch.tap(qq);
    ASSERT_TRUE(Keyboard::shared().isVisible());
    // The keyboard switches to the newly tapped field's type without going down in between.
    EXPECT_EQ(Keyboard::shared().keyboardType(), KeyboardType::EmailAddress);
    touch.typeText("a.b@c-d.cn");
    EXPECT_EQ(qq->text(), "a.b@c-d.cn");
}

TEST(KeyboardKeys, EachPadTypesItsOwnCharacters)
{
    struct Case {
        KeyboardType type;
        std::string typed;
        std::string kept;
    };
    // The number pad keeps only ASCII digits, dropping "+", spaces, "-", "." and the full-width
    // five; the phone pad also keeps "+", "*" and "#"; the decimal pad keeps digits and "." but
    // not "-" or "e"; email and default keep everything given here.
    for (const Case& c : std::vector<Case>{{KeyboardType::NumberPad, "+1 2-3.4a５", "1234"},
                                           {KeyboardType::PhonePad, "+86 1*2#", "+861*2#"},
                                           {KeyboardType::DecimalPad, "-1.5e", "1.5"},
                                           {KeyboardType::EmailAddress, "王 a@b.c", "王 a@b.c"},
                                           {KeyboardType::Default, " -x ", " -x "}}) {
        EXPECT_EQ(Keyboard::typeable(c.type, c.typed), c.kept) << c.typed;
    }
}

}
}
