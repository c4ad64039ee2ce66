/*
 * Tests ButtonRowView, a row of equal-width buttons. Each button sits in a white holder view that
 * also carries non-touchable separator lines. Buttons are tagged 1 to n in order, and each one
 * holds a picture above its title. The row's height is always 56, and the button widths come from
 * the screen width divided by the number of titles. The tap action receives the button, so the
 * tests tell buttons apart by their tags.
 */
#include "Presentation/ButtonRowView.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/ImageView.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kit::Rect;

constexpr kit::Color kGrey = kit::Color::rgb(137, 142, 145);
constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);

// The separator lines of one button's holder view: its subviews that take no touch.
int linesOf(const kit::View& holder)
{
    // Lines are told apart from the button only because user interaction is turned off for them.
    int lines = 0;
    for (const auto& view : holder.subviews()) {
        lines += view->isUserInteractionEnabled() ? 0 : 1;
    }
    return lines;
}

TEST(ButtonRowView, EqualTaggedButtonsInARowOf56Points)
{
    kit::UITestEnvironment env;
    kit::TouchDriver touch;
    const auto window = env.makeKeyWindow();
    std::vector<int> tapped;
    const auto row = ButtonRowView::create({0, 100, 320, 0}, {"1_1.png", "2_1.png", "3_1.png", "4_1.png"},
                                           {"话费", "Q币", "实物", "游戏"}, {kGrey, kGrey, kOrange, kGrey},
                                           [&](const std::shared_ptr<kit::Button>& button) {
                                               tapped.push_back(button->tag());
                                           });
    window->addSubview(row);

    // The frame passed in had height 0.
    EXPECT_EQ(row->frame(), (Rect{0, 100, 320, 56})) << "56 high whatever the frame";
    ASSERT_EQ(row->subviews().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& holder = row->subviews()[static_cast<std::size_t>(i)];
        // With four titles across 320 points, each holder is 80 wide and starts at x = 80 × i.
        EXPECT_EQ(holder->frame(), (Rect{80.0 * i, 0, 80, 56}));
        EXPECT_EQ(holder->backgroundColor(), kit::Color::white());
        EXPECT_EQ(linesOf(*holder), i == 3 ? 1 : 2) << "the last button has no line on its right";
        const auto button = std::dynamic_pointer_cast<kit::Button>(row->viewWithTag(i + 1));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->superview(), holder);
        EXPECT_EQ(button->frame(), (Rect{0, 0, 80, 56}));
    }

    const auto third = std::dynamic_pointer_cast<kit::Button>(row->viewWithTag(3));
    // In each button, the picture is the second-to-last subview and the title label is the last
    // one.
    const auto picture = std::dynamic_pointer_cast<kit::ImageView>(third->subviews().at(third->subviews().size() - 2));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frame(), (Rect{0, 0, 80, 35}));
    EXPECT_NE(picture->image(), nullptr);
    const auto title = std::dynamic_pointer_cast<kit::Label>(third->subviews().back());
    ASSERT_NE(title, nullptr);
    // The title starts where the picture ends: 35 + 21 = 56, the full height of the row.
    EXPECT_EQ(title->frame(), (Rect{0, 35, 80, 21}));
    EXPECT_EQ(title->text(), "实物");
    EXPECT_EQ(title->textColor(), kOrange);

    touch.press(third);
    EXPECT_TRUE(third->isHighlighted());
    EXPECT_NE(third->backgroundImage(kit::ControlState::Highlighted), nullptr);
    // Pressing and then releasing over the button counts as a tap, so tag 3 is recorded before the
    // explicit tap on tag 1.
    touch.release();
    touch.tap(row->viewWithTag(1));
    EXPECT_EQ(tapped, (std::vector<int>{3, 1}));
}

TEST(ButtonRowView, ShortPictureAndColourListsLeaveThoseButtonsPlain)
{
    kit::UITestEnvironment env;
    // There is one picture for two titles and no colours, so the second button gets no image and a
    // black title.
    const auto row = ButtonRowView::create({0, 0, 200, 10}, {"1_1.png"}, {"一", "二"}, {}, nullptr);
    ASSERT_EQ(row->subviews().size(), 2u);
    // The frame is 200 wide, but the two buttons are 320 / 2 = 160 each.
    EXPECT_EQ(row->subviews()[1]->frame(), (Rect{160, 0, 160, 56})) << "widths come from the screen, not the frame";
    const auto second = std::dynamic_pointer_cast<kit::Button>(row->viewWithTag(2));
    ASSERT_NE(second, nullptr);
    const auto picture = std::dynamic_pointer_cast<kit::ImageView>(second->subviews().at(second->subviews().size() - 2));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->image(), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<kit::Label>(second->subviews().back())->textColor(), kit::Color::black());

    // With no titles no buttons are made, and the frame keeps its height of 10.
    const auto plain = ButtonRowView::create({0, 0, 320, 10});
    EXPECT_TRUE(plain->subviews().empty());
    EXPECT_EQ(plain->frame().size.height, 10);
}

}
