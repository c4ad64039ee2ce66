/*
 * Tests CButton, a button that shows a touch colour while pressed and puts its normal colour back
 * when the touch ends. The fixture adds the button to a key window together with an action, which
 * counts taps and records the background colour at the moment it runs. The tests drive presses,
 * drags, releases and cancels, and check both the colours and whether the action ran.
 */
#include "Presentation/CButton.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

const kit::Color kGreen = kit::Color::rgb(112, 166, 35);
const kit::Color kLightGreen = kit::Color::rgb(139, 183, 76);

class CButtonTest : public ::testing::Test {
protected:
    kit::UITestEnvironment env;
    kit::TouchDriver touch;
    std::shared_ptr<kit::Window> window = env.makeKeyWindow();
    int taps = 0;
    // The background the caller's action saw.
    std::optional<kit::Color> backgroundAtAction;
    // Members are built in order, so the window already exists when addButton adds the button to
    // it.
    std::shared_ptr<CButton> button = addButton();

    // A button with the caller's own action, as a form adds it.
    std::shared_ptr<CButton> addButton()
    {
        auto made = CButton::create({20, 300, 280, 40});
        window->addSubview(made);
        // This action runs on TouchUpInside, so a release outside the button's area never calls
        // it.
        made->addAction("exchange", kit::ControlEvents::TouchUpInside, [this](kit::Control& sender) {
            ++taps;
            backgroundAtAction = sender.backgroundColor();
        });
        return made;
    }

    // Both colours are set, and the background starts at the normal colour so that the first check
    // has a known value.
    void useGreenColours()
    {
        button->setNomalColor(kGreen);
        button->setChangeColor(kLightGreen);
        button->setBackgroundColor(kGreen);
    }
};

TEST_F(CButtonTest, DraggedOffShowsTouchColourThenNormalColourWithoutAction)
{
    const struct {
        const char* name;
        bool colours;
        kit::Color whileTouched;
        kit::Color afterRelease;
    } cases[] = {
        {"green button", true, kLightGreen, kGreen},
        {"no colours set", false, CButton::kPressedColor, kit::Color::clear()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the button so that no colours carry over; taps is shared between
        // cases and must stay 0 throughout.
        button->removeFromSuperview();
        button = addButton();
        if (c.colours) {
            useGreenColours();
        }
        touch.press(button);
        EXPECT_EQ(button->backgroundColor(), c.whileTouched);
        // This point is 100 points below the bottom of the button, outside its area, yet the touch
        // colour stays on.
        touch.move({160, 300 + 40 + 100});
        EXPECT_EQ(button->backgroundColor(), c.whileTouched);
        touch.release();
        EXPECT_EQ(button->backgroundColor(), c.afterRelease);
        EXPECT_EQ(taps, 0);
    }
}

TEST_F(CButtonTest, TapRunsTheActionAfterTheNormalColourIsBack)
{
    useGreenColours();
    touch.press(button);
    EXPECT_EQ(button->backgroundColor(), kLightGreen);
    touch.release();
    EXPECT_EQ(taps, 1);
    // The action already sees the normal colour, so the colour is restored before the action runs.
    EXPECT_EQ(backgroundAtAction, kGreen);
    EXPECT_EQ(button->backgroundColor(), kGreen);

    // A finger that slides off but comes back within the margin still taps.
    touch.press(button);
    // Here the finger ends 30 points below the bottom, which still counts as a tap.
    touch.move({160, 300 + 40 + 30});
    touch.release();
    EXPECT_EQ(taps, 2);
}

TEST_F(CButtonTest, CancelledTouchPutsTheNormalColourBack)
{
    useGreenColours();
    touch.press(button);
    // A cancel never counts as a tap, but it still has to undo the touch colour.
    touch.cancel();
    EXPECT_EQ(button->backgroundColor(), kGreen);
    EXPECT_EQ(taps, 0);
}

}
