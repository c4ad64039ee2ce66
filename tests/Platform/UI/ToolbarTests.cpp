/*
 * Tests that a toolbar places a custom view and a titled item at the two margins around a flexible
 * space, vertically centred, and runs each item's action on a tap. A second setItems call checks
 * that a fixed space shifts the next item and that the old item views are removed.
 */
#include "UI/Toolbar.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(Toolbar, LaysItsItemsOutFromBothEndsAroundAFlexibleSpaceAndRunsTheirActions)
{
    UITestEnvironment env;
    TouchDriver touch;
    auto window = env.makeKeyWindow();
    auto toolbar = Toolbar::create({0, 300, 320, Toolbar::kHeightPoints});
    int cancels = 0;
    int confirms = 0;
    auto cancel = Button::create({0, 0, 60, 29});
    cancel->addAction("cancel", ControlEvents::TouchUpInside, [&](Control&) { ++cancels; });
    auto confirm = BarButtonItem::withTitle("OK", BarButtonItem::Style::Done, [&] { ++confirms; });
    toolbar->setItems({BarButtonItem::withCustomView(cancel), BarButtonItem::flexibleSpace(), confirm});
    window->addSubview(toolbar);
    toolbar->layoutIfNeeded();

    // Vertical centring in the 44-point bar puts the 29-point button's top at (44 - 29) / 2 = 7.5.
    EXPECT_EQ(cancel->frame(), (Rect{Toolbar::kEdgeMarginPoints, (44 - 29) / 2.0, 60, 29}));
    const Rect right = confirm->view()->frame();
    EXPECT_DOUBLE_EQ(right.maxX(), 320 - Toolbar::kEdgeMarginPoints);
    EXPECT_DOUBLE_EQ(right.midY(), 22);
    EXPECT_GT(right.width(), 0);

    touch.tap(cancel);
    touch.tap(confirm->view());
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(confirms, 1);

    // Fixed spaces push what follows; new items replace the old views.
    auto other = Button::create({0, 0, 40, 20});
    toolbar->setItems({BarButtonItem::fixedSpace(30), BarButtonItem::withCustomView(other)});
    toolbar->layoutIfNeeded();
    // The custom view starts after the margin, then the 30-point fixed space, then one item gap.
    EXPECT_DOUBLE_EQ(other->frame().minX(), Toolbar::kEdgeMarginPoints + 30 + Toolbar::kItemGapPoints);
    EXPECT_EQ(cancel->superview(), nullptr);
    EXPECT_EQ(confirm->view()->superview(), nullptr);
    EXPECT_EQ(toolbar->backgroundColor(), Color::rgb(247, 247, 247));
}

}
}
