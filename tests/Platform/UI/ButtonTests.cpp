/*
 * Drives a button in a key window with simulated touches and checks which registered actions fire
 * and in what order, how the highlight follows the finger, how per-state titles, colours and
 * images fall back to the Normal values, and where the image and title are laid out. Each test
 * gets a new fixture whose SetUp adds one 80 × 40 button at (100, 200). logEvents attaches a
 * closure that appends a name to the shared log, so most checks compare the log with an expected
 * sequence.
 */
#include "UI/Button.h"

#include "Graphics/Image.h"
#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

// An object that receives actions, as a screen does.
struct Receiver {
    // Borrowed pointer: the vector it names has to outlive the receiver, here the fixture's log.
    std::vector<std::string>* log;
    std::string name;
    void onTap(Control&) { log->push_back(name + ".onTap"); }
    void onDown() { log->push_back(name + ".onDown"); }
};

class ButtonTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    // Members initialise in declaration order, so env has to stay above window, which env makes.
    std::shared_ptr<Window> window = env.makeKeyWindow();
    std::shared_ptr<Button> button = Button::create({100, 200, 80, 40});
    std::vector<std::string> log;

    void SetUp() override { window->addSubview(button); }

    void logEvents(ControlEvents events, const std::string& name)
    {
        // name is captured by value, so the closure keeps its own copy after the caller's string
        // is gone.
        button->addAction(name, events, [this, name](Control&) { log.push_back(name); });
    }
};

TEST_F(ButtonTest, TouchEventsAndHighlightStates)
{
    logEvents(ControlEvents::TouchDown, "down");
    logEvents(ControlEvents::TouchUpInside, "upInside");
    logEvents(ControlEvents::TouchUpOutside, "upOutside");
    logEvents(ControlEvents::TouchCancel, "cancel");
    logEvents(ControlEvents::TouchDragExit, "exit");
    logEvents(ControlEvents::TouchDragEnter, "enter");

    // The button's centre: 100 + 80 / 2 and 200 + 40 / 2.
    const Point center{140, 220};
    // Just inside the 70-point margin around the button, and beyond it.
    const Point nearOutside{140, 200 + 40 + 69};
    // The button's bottom edge is at 240, so this point is 71 below it while nearOutside is 69
    // below.
    const Point farOutside{140, 200 + 40 + 71};

    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> events;
        bool highlighted;
    };
    // Each step gives the touch to perform, the events expected from that step alone, and whether
    // the button should be highlighted afterwards; a move inside the margin sends nothing, and a
    // release there still counts as inside.
    const Step steps[] = {
        {"press", [&] { touch.press(center); }, {"down"}, true},
        {"release inside", [&] { touch.release(); }, {"upInside"}, false},
        {"press again", [&] { touch.press(center); }, {"down"}, true},
        {"move within margin", [&] { touch.move(nearOutside); }, {}, true},
        {"release within margin", [&] { touch.release(); }, {"upInside"}, false},
        {"press", [&] { touch.press(center); }, {"down"}, true},
        {"move beyond margin", [&] { touch.move(farOutside); }, {"exit"}, false},
        {"come back", [&] { touch.move(center); }, {"enter"}, true},
        {"leave", [&] { touch.move(farOutside); }, {"exit"}, false},
        {"release outside", [&] { touch.release(); }, {"upOutside"}, false},
        {"press", [&] { touch.press(center); }, {"down"}, true},
        {"cancel", [&] { touch.cancel(); }, {"cancel"}, false},
    };
    for (const auto& step : steps) {
        // Cleared per step so each step is judged only on what it sent.
        log.clear();
        step.act();
        EXPECT_EQ(log, step.events) << step.name;
        EXPECT_EQ(button->isHighlighted(), step.highlighted) << step.name;
        // state() must agree with isHighlighted, not just one of them.
        EXPECT_EQ(button->state() == ControlState::Highlighted, step.highlighted) << step.name;
    }
}

TEST_F(ButtonTest, HighlightIsClearedWhenTheUpInsideActionRuns)
{
    // Starts true so the check also fails if the action never runs.
    bool highlightedDuringAction = true;
    button->addAction("check", ControlEvents::TouchUpInside,
                      [&](Control& sender) { highlightedDuringAction = sender.isHighlighted(); });
    touch.tap(button);
    EXPECT_FALSE(highlightedDuringAction);
}

TEST_F(ButtonTest, TargetsRunInRegistrationOrderAndDuplicatesOnce)
{
    auto first = std::make_shared<Receiver>(Receiver{&log, "first"});
    auto second = std::make_shared<Receiver>(Receiver{&log, "second"});
    button->addTarget(first, "onTap", &Receiver::onTap, ControlEvents::TouchUpInside);
    button->addTarget(second, "onTap", &Receiver::onTap, ControlEvents::TouchUpInside);
    // Same target, action and event as the first registration, so it is kept only once.
    button->addTarget(first, "onTap", &Receiver::onTap, ControlEvents::TouchUpInside);
    // The same action for another event is a separate registration.
    button->addTarget(first, "onTap", &Receiver::onTap, ControlEvents::TouchDown);
    button->addTarget(second, "onDown", &Receiver::onDown, ControlEvents::TouchDown);

    touch.tap(button);
    // A tap sends TouchDown then TouchUpInside; within each event targets run in the order they
    // were added, which gives first then second for the down and again for the up.
    EXPECT_EQ(log, (std::vector<std::string>{"first.onTap", "second.onDown", "first.onTap", "second.onTap"}));
    // Counts distinct targets, not registrations.
    EXPECT_EQ(button->allTargets().size(), 2u);
    EXPECT_EQ(button->actionsForTarget(first.get(), ControlEvents::TouchUpInside),
              (std::vector<std::string>{"onTap"}));

    log.clear();
    // AllEvents removes first's action from both its down and its up registrations.
    button->removeTarget(first.get(), "onTap", ControlEvents::AllEvents);
    touch.tap(button);
    EXPECT_EQ(log, (std::vector<std::string>{"second.onDown", "second.onTap"}));

    // A target that is gone is skipped: the button does not keep it alive.
    log.clear();
    // The weak pointer shows that after reset nothing, the button included, still owns the
    // receiver.
    std::weak_ptr<Receiver> watch = second;
    second.reset();
    EXPECT_TRUE(watch.expired());
    touch.tap(button);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonTest, DisabledButtonSendsNothing)
{
    // AllTouchEvents covers every touch event, so an empty log means the disabled button sent
    // none.
    logEvents(ControlEvents::AllTouchEvents, "any");
    button->setEnabled(false);
    EXPECT_EQ(button->state(), ControlState::Disabled);
    touch.tap(button);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonTest, StateValuesFallBackToNormal)
{
    const auto normalImage = Image::withColor(Color::red());
    const auto highlightedImage = Image::withColor(Color::blue());
    button->setTitle("确定", ControlState::Normal);
    button->setTitle("选中", ControlState::Selected);
    button->setTitleColor(Color::rgb(255, 215, 140), ControlState::Highlighted);
    button->setImage(normalImage, ControlState::Normal);
    button->setImage(highlightedImage, ControlState::Highlighted);

    struct Case {
        ControlState state;
        std::string title;
        Color color;
        std::shared_ptr<const Image> image;
    };
    // Highlighted has its own colour and image but no title, so its title falls back to Normal;
    // Disabled has nothing of its own; Selected has only a title. Selected | Highlighted has no
    // entry as a combination, and every value comes from Normal rather than from either flag.
    // White is the title colour when none was set.
    const Case cases[] = {
        {ControlState::Normal, "确定", Color::white(), normalImage},
        {ControlState::Highlighted, "确定", Color::rgb(255, 215, 140), highlightedImage},
        {ControlState::Disabled, "确定", Color::white(), normalImage},
        {ControlState::Selected, "选中", Color::white(), normalImage},
        {ControlState::Selected | ControlState::Highlighted, "确定", Color::white(), normalImage},
    };
    for (const auto& c : cases) {
        // Printed as a number so a failing case names its state.
        const auto state = static_cast<unsigned>(c.state);
        EXPECT_EQ(button->title(c.state), c.title) << state;
        EXPECT_EQ(button->titleColor(c.state), c.color) << state;
        EXPECT_EQ(button->image(c.state), c.image) << state;
    }

    // What shows follows the state.
    EXPECT_EQ(button->titleLabel()->text(), "确定");
    // Changing the state updates the shown image and title colour straight away.
    button->setHighlighted(true);
    EXPECT_EQ(button->imageView()->image(), highlightedImage);
    EXPECT_EQ(button->titleLabel()->textColor(), Color::rgb(255, 215, 140));
    button->setHighlighted(false);
    button->setSelected(true);
    EXPECT_EQ(button->titleLabel()->text(), "选中");
    EXPECT_EQ(button->imageView()->image(), normalImage);
}

TEST_F(ButtonTest, ImageLeftOfTitleCentredAsAGroupWithInsets)
{
    // A 20 × 20 image and the 14-point title "返回" (28 × 16.8, 17 rounded up)
    // in a 73 × 44 button, as a back button is made.
    auto back = Button::create({0, 20, 73, 44});
    window->addSubview(back);
    back->setImage(Image::withColor(Color::white())->scaledTo({20, 20}), ControlState::Normal);
    back->setTitle("返回", ControlState::Normal);
    back->titleLabel()->setFont(Font::boldSystemFont(14));
    window->layoutIfNeeded();
    // The group is 48 wide: image at 12.5, title at 32.5.
    EXPECT_EQ(back->imageView()->frame(), Rect(12.5, 12, 20, 20));
    // Vertically each is centred in the 44-point height: (44 − 20) / 2 = 12 for the image and (44
    // − 17) / 2 = 13.5 for the title.
    EXPECT_EQ(back->titleLabel()->frame(), Rect(32.5, 13.5, 28, 17));

    // Insets shrink each one's area: the image moves left by 6 and down by
    // 0.5, the title left by 2.5 and down by 0.5.
    back->setImageEdgeInsets({1, 0, 0, 12});
    back->setTitleEdgeInsets({1, 0, 0, 5});
    window->layoutIfNeeded();
    // 12.5 − 6 = 6.5 across and 12 + 0.5 = 12.5 down; the title gives 32.5 − 2.5 = 30 and 13.5 +
    // 0.5 = 14.
    EXPECT_EQ(back->imageView()->frame(), Rect(6.5, 12.5, 20, 20));
    EXPECT_EQ(back->titleLabel()->frame(), Rect(30, 14, 28, 17));

    // With left alignment the group starts at 0 and the title follows the 20-wide image; vertical
    // centring is unchanged.
    back->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    back->setImageEdgeInsets({});
    back->setTitleEdgeInsets({});
    window->layoutIfNeeded();
    EXPECT_EQ(back->imageView()->frame(), Rect(0, 12, 20, 20));
    EXPECT_EQ(back->titleLabel()->frame(), Rect(20, 13.5, 28, 17));

    // The fitting size is the group's width, 20 + 28, and the taller of its two parts, the
    // 20-point image.
    EXPECT_EQ(back->sizeThatFits({}), (Size{48, 20}));
}

TEST_F(ButtonTest, AnEmptyTransparentButtonStillTakesTaps)
{
    logEvents(ControlEvents::TouchUpInside, "tap");
    auto empty = Button::create({245, 20, 75, 44});
    empty->addAction("tap", ControlEvents::TouchUpInside, [this](Control&) { log.push_back("empty"); });
    window->addSubview(empty);
    // (300, 40) lies inside the empty button's 245…320 by 20…64 and well away from the fixture's
    // button, so only the empty button's action may log.
    touch.tap({300, 40});
    EXPECT_EQ(log, (std::vector<std::string>{"empty"}));
}

}
}
