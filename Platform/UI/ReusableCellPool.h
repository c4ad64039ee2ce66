#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The cells a list or a grid took off screen, kept by reuse identifier until
// its data source asks for one again. TableView and CollectionView each keep
// one, so that a cell comes back the same way in both.
//
// recycle() takes a cell off its superview and keeps it under its reuse
// identifier; a cell with an empty identifier cannot be asked for again and
// is dropped. dequeue() hands out the cell kept last for an identifier
// (nothing when none is kept), reset to what a fresh cell of its kind shows
// apart from its content: not highlighted, not selected (for cells that have
// a selection), fully opaque (a row that left while it was fading in would
// otherwise come back at any alpha); then its own prepareForReuse() runs, so
// that a subclass clears its content from a cell already in that state. Where
// the cell stands is the view's business: the view places it.
//
// `Cell` is a view with reuseIdentifier(), setHighlighted(bool),
// setAlpha(double) and prepareForReuse(), and optionally setSelected(bool).
// Main thread only, like the views that own it.
namespace kit {

template <class Cell>
class ReusableCellPool {
public:
    void recycle(const std::shared_ptr<Cell>& cell)
    {
        cell->removeFromSuperview();
        if (!cell->reuseIdentifier().empty()) {
            cells_[cell->reuseIdentifier()].push_back(cell);
        }
    }

    std::shared_ptr<Cell> dequeue(const std::string& identifier)
    {
        const auto kept = cells_.find(identifier);
        if (kept == cells_.end() || kept->second.empty()) {
            return nullptr;
        }
        auto cell = std::move(kept->second.back());
        kept->second.pop_back();
        resetForReuse(*cell);
        return cell;
    }

    std::size_t count(const std::string& identifier) const
    {
        const auto kept = cells_.find(identifier);
        return kept == cells_.end() ? 0 : kept->second.size();
    }

private:
    static void resetForReuse(Cell& cell)
    {
        cell.setHighlighted(false);
        if constexpr (requires { cell.setSelected(false); }) {
            cell.setSelected(false);
        }
        cell.setAlpha(1);
        cell.prepareForReuse();
    }

    std::unordered_map<std::string, std::vector<std::shared_ptr<Cell>>> cells_;
};

}
