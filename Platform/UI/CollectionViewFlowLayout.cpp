/*
 * Computes every item frame from scratch in prepare(), laying sections one under another, each
 * section's items in lines, and storing them in lines_ and items_. items_ is appended section by
 * section and item by item, and frameForItem() binary-searches it, so that order must match the
 * ordering of IndexPath. lines_ is appended top to bottom, which itemsInRect() relies on for its
 * binary search over line bottoms.
 */
#include "UI/CollectionViewFlowLayout.h"

#include <algorithm>

namespace kit {

std::shared_ptr<CollectionViewFlowLayout> CollectionViewFlowLayout::create()
{
    return std::make_shared<CollectionViewFlowLayout>();
}

void CollectionViewFlowLayout::prepare(double width, const std::vector<std::vector<Size>>& itemSizes)
{
    lines_.clear();
    items_.clear();
    double bottom = 0;
    for (std::size_t section = 0; section < itemSizes.size(); ++section) {
        bottom = layOutSection(static_cast<int>(section), itemSizes[section], bottom, width);
    }
    // With no sections or only empty ones, bottom stays 0 and the content height is zero.
    contentSize_ = {width, bottom};
}

double CollectionViewFlowLayout::layOutSection(int section, const std::vector<Size>& sizes, double top, double width)
{
    if (sizes.empty()) {
        // An empty section adds neither insets nor lines.
        return top;
    }
    const double available = width - sectionInset_.left - sectionInset_.right;

    // Break the items into lines, each as many as fit with the least spacing.
    std::vector<std::pair<std::size_t, std::size_t>> breaks;
    std::size_t first = 0;
    double used = 0;
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        const double itemWidth = sizes[index].width;
        // The first item of a line is always taken, so an item wider than the available width sits
        // alone on its line. For example, with 300 points available, spacing 10 and items 100
        // wide, the running widths are 100 and 210, and 320 would exceed the limit, so the line
        // breaks after two items.
        if (index > first && used + interitemSpacing_ + itemWidth > available) {
            breaks.emplace_back(first, index - first);
            first = index;
            used = itemWidth;
        } else {
            used += (index > first ? interitemSpacing_ : 0) + itemWidth;
        }
    }
    breaks.emplace_back(first, sizes.size() - first);

    double y = top + sectionInset_.top;
    // The spacing starts at the minimum, so a last line with no full line before it in the section
    // keeps the minimum spacing.
    double fullLineSpacing = interitemSpacing_;
    for (std::size_t line = 0; line < breaks.size(); ++line) {
        const auto [start, count] = breaks[line];
        double itemsWidth = 0;
        for (std::size_t index = start; index < start + count; ++index) {
            itemsWidth += sizes[index].width;
        }
        const bool full = line + 1 < breaks.size();
        double spacing = interitemSpacing_;
        if (full && count > 1) {
            // For example, three items 90 wide in 300 points give (300 − 270) / 2 = 15 between
            // them, putting the last item at the right inset.
            spacing = (available - itemsWidth) / static_cast<double>(count - 1);
            fullLineSpacing = spacing;
        } else if (!full && itemsWidth + fullLineSpacing * static_cast<double>(count - 1) <= available) {
            spacing = fullLineSpacing;
        }
        if (line > 0) {
            // The first line starts at the section's top inset; each later line starts
            // minimumLineSpacing below the previous one, which belongs to this section.
            y = lines_.back().bottom + lineSpacing_;
        }
        addLine(section, sizes, start, count, y, sectionInset_.left, spacing);
    }
    // A non-empty section always produces at least one line, so lines_.back() is this section's
    // last line.
    return lines_.back().bottom + sectionInset_.bottom;
}

void CollectionViewFlowLayout::addLine(int section, const std::vector<Size>& sizes, std::size_t first,
                                       std::size_t count, double top, double left, double spacing)
{
    double height = 0;
    for (std::size_t index = first; index < first + count; ++index) {
        height = std::max(height, sizes[index].height);
    }
    // first records where this line's items will begin in items_, taken before they are appended.
    Line line{top, top + height, items_.size(), count};
    double x = left;
    for (std::size_t index = first; index < first + count; ++index) {
        const Size size = sizes[index];
        items_.push_back({IndexPath::indexPathForItemInSection(static_cast<int>(index), section),
                          Rect{x, top + (height - size.height) / 2, size.width, size.height}});
        x += size.width + spacing;
    }
    lines_.push_back(line);
}

std::optional<Rect> CollectionViewFlowLayout::frameForItem(const IndexPath& indexPath) const
{
    // Binary search on the indexPath member; the equality check turns a miss into nothing.
    const auto found = std::ranges::lower_bound(items_, indexPath, {}, &Placed::indexPath);
    if (found == items_.end() || found->indexPath != indexPath) {
        return std::nullopt;
    }
    return found->frame;
}

std::vector<IndexPath> CollectionViewFlowLayout::itemsInRect(const Rect& rect) const
{
    std::vector<IndexPath> found;
    // Skips to the first line whose bottom lies below the rect's top, then stops at the first line
    // starting at or below the rect's bottom. Items are still tested one by one, since a short
    // centred item may miss the rect.
    auto line = std::ranges::upper_bound(lines_, rect.minY(), {}, &Line::bottom);
    for (; line != lines_.end() && line->top < rect.maxY(); ++line) {
        for (std::size_t index = line->first; index < line->first + line->count; ++index) {
            if (items_[index].frame.intersects(rect)) {
                found.push_back(items_[index].indexPath);
            }
        }
    }
    return found;
}

}
