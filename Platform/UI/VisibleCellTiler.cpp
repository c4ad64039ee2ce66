/*
 * Splits two ascending index path lists with set differences: shown but no longer in view is
 * recycled, in view but not shown needs a cell, and paths in both keep their cells.
 */
#include "UI/VisibleCellTiler.h"

#include <algorithm>
#include <iterator>

namespace kit {

VisibleCellTiler::Changes VisibleCellTiler::tile(const std::vector<IndexPath>& inView,
                                                 const std::vector<IndexPath>& shown)
{
    Changes changes;
    std::ranges::set_difference(shown, inView, std::back_inserter(changes.toRecycle));
    std::ranges::set_difference(inView, shown, std::back_inserter(changes.toMake));
    return changes;
}

}
