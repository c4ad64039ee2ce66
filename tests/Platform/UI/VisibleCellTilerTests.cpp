/*
 * Checks VisibleCellTiler::tile, which compares the index paths now in view with those whose cells
 * are shown. Shown paths that left the view go to toRecycle, paths in view without a cell go to
 * toMake, and paths in both need no work.
 */
#include "UI/VisibleCellTiler.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit {
namespace {

// Section defaults to 0, which the single-section cases use.
IndexPath at(int row, int section = 0)
{
    return IndexPath::indexPathForRowInSection(row, section);
}

TEST(VisibleCellTilerTest, RecyclesWhatLeftTheViewAndMakesWhatCameIn)
{
    struct Case {
        const char* what;
        std::vector<IndexPath> inView;
        std::vector<IndexPath> shown;
        std::vector<IndexPath> toRecycle;
        std::vector<IndexPath> toMake;
    };
    // In the section case, row 0 of section 1 stays, so section and row are compared together: row
    // 4 of section 0 is new and row 1 of section 1 is recycled.
    const Case cases[] = {
        {"the first screen", {at(0), at(1), at(2)}, {}, {}, {at(0), at(1), at(2)}},
        {"nothing moved", {at(0), at(1)}, {at(0), at(1)}, {}, {}},
        {"scrolled down a row", {at(1), at(2), at(3)}, {at(0), at(1), at(2)}, {at(0)}, {at(3)}},
        {"scrolled up across a section", {at(4, 0), at(0, 1)}, {at(0, 1), at(1, 1)}, {at(1, 1)}, {at(4, 0)}},
        {"jumped far away", {at(500), at(501)}, {at(0), at(1)}, {at(0), at(1)}, {at(500), at(501)}},
        {"emptied", {}, {at(0)}, {at(0)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto changes = VisibleCellTiler::tile(c.inView, c.shown);
        EXPECT_EQ(changes.toRecycle, c.toRecycle);
        EXPECT_EQ(changes.toMake, c.toMake);
    }
}

}
}
