#pragma once

#include "Application/RVViewController.h"
#include "Journeys/WindowRun.h"
#include "UI/ViewController.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class HeadToolBar;

namespace kit {
class TableView;
}

// Steps that the journeys take again and again, played as a person plays
// them: choosing a tab, waiting for a screen to come up and settle, closing
// the disclaimer a tab shows on its first showing, leaving a screen by its
// back button, turning the wheel down a paged list to its end.
class JourneySteps {
public:
    // Whether the shared loading animation runs.
    static bool loadingShows();

    // A click on the tab's button in the root tab bar, as a person chooses a
    // tab; the tab's screen then loads as that tab's rule says.
    static void chooseTab(WindowRun& run, RVViewController::Tab tab);

    // Closes the disclaimer panel once it stands still; nothing when none
    // shows.
    static void closeDisclaimer(WindowRun& run);

    // The top bar's back button; returns once the screen has slid out, so
    // that the screen under it takes the next click.
    static void leave(WindowRun& run, const std::shared_ptr<HeadToolBar>& headBar);

    // Turns the wheel down over `table`, letting each turn come to rest and
    // the page it asked for (`loading` tells while one is under way) come
    // in, until a turn at the end of the rows brings no more rows.
    [[nodiscard]] static ::testing::AssertionResult wheelToTheEnd(WindowRun& run, kit::TableView& table,
                                                                  const std::function<bool()>& loading);
    // Whether the last row of `table` shows.
    static bool showsLastRow(kit::TableView& table);

    // The screen of this class on top of the navigation once `ready` holds;
    // nullptr when it did not come within the wait.
    template <class Screen>
    static std::shared_ptr<Screen> waitForScreen(WindowRun& run, const std::function<bool(const Screen&)>& ready)
    {
        std::shared_ptr<Screen> screen;
        const bool shown = run.pumpUntil([&] {
            screen = std::dynamic_pointer_cast<Screen>(run.topScreen());
            return screen && ready(*screen);
        });
        return shown ? screen : nullptr;
    }
};
