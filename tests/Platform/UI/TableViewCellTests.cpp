/*
 * Checks that a cell's selected background view shows only while the cell is highlighted, whether
 * it is set before or after the cell joins a window. Each pass makes its own key window and cell,
 * renders the main screen and samples one pixel inside the cell.
 */
#include "UI/TableViewCell.h"

#include "Rendering/Renderer.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

namespace kit {
namespace {

TEST(TableViewCellTest, AChosenSelectedBackgroundShowsWhileTheCellIsTouched)
{
    UITestEnvironment env;
    const Color chosen = Color::rgb(230, 230, 230);
    for (const bool onScreenFirst : {true, false}) {
        SCOPED_TRACE(onScreenFirst ? "set on a shown cell" : "set before the cell shows");
        auto window = env.makeKeyWindow();
        auto cell = TableViewCell::create("cell");
        cell->setFrame({0, 100, 320, 60});
        if (onScreenFirst) {
            window->addSubview(cell);
        }
        auto background = View::create();
        background->setBackgroundColor(chosen);
        cell->setSelectedBackgroundView(background);
        cell->setSelectedBackgroundView(nullptr);
        window->addSubview(cell);
        EXPECT_EQ(cell->selectedBackgroundView(), background);

        Renderer renderer(Screen::main());
        const double scale = Screen::main().scale();
        // Samples 10 points in and 30 points down into the cell, which spans 100 to 160, scaled to
        // pixels; at scale 2 that is pixel (20, 260).
        auto pixel = [&] { return renderer.renderImage()->pixelAt(int(10 * scale), int(130 * scale)); };
        EXPECT_EQ(pixel(), Color::white());
        cell->setHighlighted(true);
        EXPECT_EQ(pixel(), chosen);
        cell->setHighlighted(false);
        EXPECT_EQ(pixel(), Color::white());
        EXPECT_EQ(cell->subviews().front(), background) << "behind the content";
        // Hiding this pass's window keeps it out of the screen the next pass renders.
        window->setHidden(true);
    }
}

}
}
