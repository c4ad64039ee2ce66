/*
 * Tests how KeyboardTextInput turns SDL key and text events into edits of a kit::TextField, and
 * how ClipboardMirror keeps SDL's clipboard and the general pasteboard in step. Each test starts
 * with a fresh pasteboard and a key window holding one field. Events are fed straight to handle,
 * whose result says whether it took the key. The cases cover text input following the first
 * responder, composed input, Control-V, Control-A under an eleven-digit delegate, and no typing
 * while no field is edited.
 */
#include "KeyboardTextInput.h"

#include "ClipboardMirror.h"
#include "Device/Pasteboard.h"
#include "ShellTestFixture.h"
#include "UI/Keyboard.h"
#include "UI/Screen.h"
#include "UI/TextField.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// SDL_TEXTINPUT text goes in event.text and any other type in event.edit; the copy keeps the last
// byte as the zeroed terminator, so longer text is cut.
SDL_Event textEvent(Uint32 type, const char* text)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_TEXTINPUT)
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    else
        std::strncpy(event.edit.text, text, sizeof event.edit.text - 1);
    return event;
}

// A key press with modifiers, none by default; no text event goes with it.
SDL_Event keyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

class KeyboardTextInputTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // The general pasteboard is reset before and after each test, since every test uses the
        // same one.
        kit::Pasteboard::generalPasteboard().reset();
        window = env.makeKeyWindow();
        field = kit::TextField::create({{20, 100}, {280, 31}});
        window->addSubview(field);
        // The input is made with the transform the fixture builds from the main screen.
        typing = std::make_unique<KeyboardTextInput>(transform);
    }

    void TearDown() override
    {
        // The input goes before the fixture's own teardown.
        typing.reset();
        kit::Pasteboard::generalPasteboard().reset();
        WindowTest::TearDown();
    }

    WindowTransform transform{kit::Screen::main().bounds().size, kit::Screen::main().scale()};
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::TextField> field;
    std::unique_ptr<KeyboardTextInput> typing;
};

TEST_F(KeyboardTextInputTest, TextInputIsOnOnlyWhileAFieldIsEdited)
{
    // Off at the start, since no field is first responder yet.
    EXPECT_FALSE(SDL_IsTextInputActive());
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(SDL_IsTextInputActive());
    field->resignFirstResponder();
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(KeyboardTextInputTest, TypedAndComposedTextReachesTheFieldBeingEdited)
{
    field->becomeFirstResponder();
    typing->handle(textEvent(SDL_TEXTINPUT, "ab"));
    // An input method composing "nihao": its Backspace is its own.
    typing->handle(textEvent(SDL_TEXTEDITING, "nihao"));
    EXPECT_TRUE(typing->isComposing());
    // False: while composing, Backspace is left to the input method.
    EXPECT_FALSE(typing->handle(keyDown(SDLK_BACKSPACE)));
    typing->handle(textEvent(SDL_TEXTINPUT, "你好"));
    EXPECT_FALSE(typing->isComposing());
    EXPECT_EQ(field->text(), "ab你好");

    // Once composing has ended, Backspace is taken and removes one whole character, the last
    // Chinese one.
    EXPECT_TRUE(typing->handle(keyDown(SDLK_BACKSPACE)));
    EXPECT_EQ(field->text(), "ab你");
}

TEST_F(KeyboardTextInputTest, ControlVTypesThePasteboardsText)
{
    kit::Pasteboard::generalPasteboard().setString("1234 5678");
    field->becomeFirstResponder();
    // A plain v is not taken; only with Control does it paste.
    EXPECT_FALSE(typing->handle(keyDown(SDLK_v)));
    EXPECT_TRUE(typing->handle(keyDown(SDLK_v, KMOD_LCTRL)));
    EXPECT_EQ(field->text(), "1234 5678");
}

// A phone-number field as the forms make it: eleven digits at most, filled
// in advance with the last number used.
class ElevenDigits : public kit::TextFieldDelegate {
public:
    bool textFieldShouldChangeCharactersInRangeReplacementString(kit::TextField& field, kit::TextRange range,
                                                               const std::string& replacement) override
    {
        // Length in bytes after the change. Eleven selected digits replaced by eleven gives 11 -
        // 11 + 11 = 11, which is allowed; one more digit typed with no selection gives 12, which
        // is refused.
        return field.text().size() - range.length + replacement.size() <= 11;
    }
};

TEST_F(KeyboardTextInputTest, ControlASelectsTheWholeTextSoThatTypingReplacesIt)
{
    constexpr const char* kLastNumber = "13800138000";
    struct Case {
        const char* name;
        std::vector<SDL_Event> then;
        const char* expected;
    };
    kit::Pasteboard::generalPasteboard().setString("15000150000");
    // Each case starts from the full last number, all selected, so only a replacement keeps the
    // field within eleven digits.
    const Case cases[] = {
        {"a number typed", {textEvent(SDL_TEXTINPUT, "13900139000")}, "13900139000"},
        {"backspace", {keyDown(SDLK_BACKSPACE)}, ""},
        {"a number pasted", {keyDown(SDLK_v, KMOD_RCTRL)}, "15000150000"},
        {"backspace, then a digit", {keyDown(SDLK_BACKSPACE), textEvent(SDL_TEXTINPUT, "1")}, "1"},
    };
    const auto digits = std::make_shared<ElevenDigits>();
    field->setDelegate(digits);
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        // The text is reset and the field edited anew for each case.
        field->setText(kLastNumber);
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_TRUE(typing->handle(keyDown(SDLK_a, KMOD_LCTRL)));
        EXPECT_TRUE(field->isAllSelected());
        for (const SDL_Event& event : step.then)
            typing->handle(event);
        EXPECT_EQ(field->text(), step.expected);
        // After any edit, the whole-text selection is gone.
        EXPECT_FALSE(field->isAllSelected());
        field->resignFirstResponder();
    }
}

TEST_F(KeyboardTextInputTest, PlainAIsTextAndTheSelectionEndsWithTheEditing)
{
    field->setText("138");
    ASSERT_TRUE(field->becomeFirstResponder());
    // A plain a is not a shortcut, so handle leaves it to the text event.
    EXPECT_FALSE(typing->handle(keyDown(SDLK_a)));
    EXPECT_FALSE(field->isAllSelected());
    typing->handle(keyDown(SDLK_a, KMOD_LCTRL));
    field->resignFirstResponder();
    // Ending the editing drops the selection, so the next typing appends: "138" becomes "1380".
    EXPECT_FALSE(field->isAllSelected());
    ASSERT_TRUE(field->becomeFirstResponder());
    typing->handle(textEvent(SDL_TEXTINPUT, "0"));
    EXPECT_EQ(field->text(), "1380");
}

TEST_F(KeyboardTextInputTest, NothingIsTypedWhileNoFieldIsEdited)
{
    // No key is taken while no field is first responder.
    EXPECT_FALSE(typing->handle(keyDown(SDLK_BACKSPACE)));
    typing->handle(textEvent(SDL_TEXTINPUT, "x"));
    EXPECT_EQ(field->text(), "");
}

TEST_F(KeyboardTextInputTest, ClipboardMirrorsThePasteboardBothWays)
{
    auto& pasteboard = kit::Pasteboard::generalPasteboard();
    SDL_SetClipboardText("from the desktop at start");
    ClipboardMirror mirror;
    // When it is made, the mirror takes the desktop's text into the pasteboard.
    EXPECT_EQ(pasteboard.string(), "from the desktop at start");

    pasteboard.setString("单号 42");
    // The pasteboard's change reaches SDL's clipboard once the environment runs what is queued.
    env.runUntilIdle();
    char* desktop = SDL_GetClipboardText();
    EXPECT_STREQ(desktop, "单号 42");
    // SDL_GetClipboardText returns a copy, which the caller frees with SDL_free.
    SDL_free(desktop);

    SDL_SetClipboardText("copied on the desktop");
    const long changes = pasteboard.changeCount();
    SDL_Event update{};
    update.type = SDL_CLIPBOARDUPDATE;
    // handle returns true for the clipboard update it takes.
    EXPECT_TRUE(mirror.handle(update));
    EXPECT_EQ(pasteboard.string(), "copied on the desktop");
    EXPECT_EQ(pasteboard.changeCount(), changes + 1);
    // Taking it in did not write it back, and the same text twice is one change.
    env.runUntilIdle();
    // A second update with the same desktop text makes no new change.
    mirror.handle(update);
    EXPECT_EQ(pasteboard.changeCount(), changes + 1);
}

}
