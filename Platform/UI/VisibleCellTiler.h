#pragma once

#include "UI/IndexPath.h"

#include <map>
#include <vector>

// Works out how the cells on screen change when what shows of a list or a
// grid moves: given the index paths in view and those that have a cell, it
// says which cells to recycle (they went out of view) and which index paths
// need a cell (they came into view). Both inputs and both answers are in
// ascending order, so the views ask their data sources in that order.
// TableView and CollectionView both tile through it.
namespace kit {

class VisibleCellTiler {
public:
    struct Changes {
        std::vector<IndexPath> toRecycle;
        std::vector<IndexPath> toMake;
    };

    static Changes tile(const std::vector<IndexPath>& inView, const std::vector<IndexPath>& shown);

    template <class Cell>
    static Changes tile(const std::vector<IndexPath>& inView, const std::map<IndexPath, Cell>& shownCells)
    {
        std::vector<IndexPath> shown;
        shown.reserve(shownCells.size());
        for (const auto& [indexPath, cell] : shownCells) {
            shown.push_back(indexPath);
        }
        return tile(inView, shown);
    }
};

}
