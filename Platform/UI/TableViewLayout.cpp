/*
 * Builds and edits the vertical placement of a table. The constructor clamps every height to zero
 * or more and builds each section's row prefix sums. Any edit to one section rebuilds only that
 * section's sums, then placeSectionsFrom shifts the tops of the sections after it and refreshes
 * the content height. Queries find a section by binary search on section tops, then a row by
 * binary search on row bottoms within that section.
 */
#include "UI/TableViewLayout.h"

#include <algorithm>

namespace kit {

TableViewLayout::TableViewLayout(double tableHeaderHeight, const std::vector<Section>& sections,
                                 double tableFooterHeight)
    : tableHeaderHeight_(std::max(0.0, tableHeaderHeight)), tableFooterHeight_(std::max(0.0, tableFooterHeight))
{
    sections_.resize(sections.size());
    for (std::size_t index = 0; index < sections.size(); ++index) {
        PlacedSection& placed = sections_[index];
        placed.headerHeight = std::max(0.0, sections[index].headerHeight);
        placed.footerHeight = std::max(0.0, sections[index].footerHeight);
        addRows(placed, sections[index].rowHeights);
    }
    // Sections are placed only after all rows exist, because each top depends on the bottom above
    // it. For example, a table header of 20 and a section with header 10, rows 44 and 44 and no
    // footer give that section top 20 and bottom 118.
    placeSectionsFrom(0);
}

int TableViewLayout::numberOfRows(int section) const
{
    if (section < 0 || section >= numberOfSections()) {
        return 0;
    }
    return static_cast<int>(sections_[section].rowHeights.size());
}

bool TableViewLayout::contains(const IndexPath& indexPath) const
{
    // An out-of-range section reports zero rows, so any row in it fails this test without indexing
    // sections_.
    return indexPath.row() >= 0 && indexPath.row() < numberOfRows(indexPath.section());
}

double TableViewLayout::rowTop(const IndexPath& indexPath) const
{
    const PlacedSection& section = sections_[indexPath.section()];
    return section.rowsTop() + section.rowOffsets[indexPath.row()];
}

double TableViewLayout::rowHeight(const IndexPath& indexPath) const
{
    return sections_[indexPath.section()].rowHeights[indexPath.row()];
}

double TableViewLayout::sectionBottom(int section) const
{
    return sections_[section].bottom();
}

std::vector<IndexPath> TableViewLayout::rowsBetween(double top, double bottom) const
{
    std::vector<IndexPath> rows;
    // Starts at the section holding `top`; when `top` lies above every section, the -1 clamps to
    // 0. Stops at the first section that starts at or below `bottom`.
    for (int index = std::max(0, sectionAtOrAbove(top)); index < numberOfSections(); ++index) {
        const PlacedSection& section = sections_[index];
        if (section.top >= bottom) {
            break;
        }
        const double rowsTop = section.rowsTop();
        const int count = static_cast<int>(section.rowHeights.size());
        // Begins at the first row ending below `top` and continues while a row starts above
        // `bottom`. Zero-height rows are skipped, so a row ending exactly at `top` or starting
        // exactly at `bottom` is never listed.
        for (int row = section.firstRowEndingBelow(top - rowsTop);
             row < count && rowsTop + section.rowOffsets[row] < bottom; ++row) {
            if (section.rowHeights[row] > 0) {
                rows.push_back(IndexPath::indexPathForRowInSection(row, index));
            }
        }
    }
    return rows;
}

std::vector<int> TableViewLayout::sectionsBetween(double top, double bottom) const
{
    std::vector<int> sections;
    for (int index = std::max(0, sectionAtOrAbove(top)); index < numberOfSections(); ++index) {
        const PlacedSection& section = sections_[index];
        if (section.top >= bottom) {
            break;
        }
        // Leaves out a section that ends at or above `top` (the search can return one ending
        // exactly there) and a section with no extent at all.
        if (section.bottom() > top && section.bottom() > section.top) {
            sections.push_back(index);
        }
    }
    return sections;
}

std::optional<IndexPath> TableViewLayout::rowAt(double y) const
{
    // Every section after the one found starts below `y`, so only its rows can hold it.
    const int index = sectionAtOrAbove(y);
    if (index < 0) {
        return std::nullopt;
    }
    const PlacedSection& section = sections_[index];
    const double rowsTop = section.rowsTop();
    const int row = section.firstRowEndingBelow(y - rowsTop);
    // A `y` in the section's header, or past its last row (in its footer), finds no row. For
    // example, with the first row starting at 30, y = 20 finds row 0, whose top 30 > 20, so
    // nothing is returned.
    if (row >= static_cast<int>(section.rowHeights.size()) || rowsTop + section.rowOffsets[row] > y) {
        return std::nullopt;
    }
    return IndexPath::indexPathForRowInSection(row, index);
}

void TableViewLayout::appendRows(int section, const std::vector<double>& heights)
{
    addRows(sections_[section], heights);
    // This section's own top stays where it is; only the sections below it move.
    placeSectionsFrom(section + 1);
}

void TableViewLayout::replaceRows(int section, const std::vector<double>& heights)
{
    PlacedSection& placed = sections_[section];
    // Heights, offsets and the running sum are cleared together so that addRows restarts the
    // prefix sums from zero.
    placed.rowHeights.clear();
    placed.rowOffsets.clear();
    placed.rowsHeight = 0;
    addRows(placed, heights);
    placeSectionsFrom(section + 1);
}

void TableViewLayout::setSectionHeaderAndFooter(int section, double headerHeight, double footerHeight)
{
    PlacedSection& placed = sections_[section];
    headerHeight = std::max(0.0, headerHeight);
    footerHeight = std::max(0.0, footerHeight);
    // Equal clamped heights leave every top where it was, so nothing is re-placed.
    if (placed.headerHeight == headerHeight && placed.footerHeight == footerHeight) {
        return;
    }
    placed.headerHeight = headerHeight;
    placed.footerHeight = footerHeight;
    placeSectionsFrom(section + 1);
}

void TableViewLayout::setTableHeaderAndFooter(double tableHeaderHeight, double tableFooterHeight)
{
    tableHeaderHeight_ = std::max(0.0, tableHeaderHeight);
    tableFooterHeight_ = std::max(0.0, tableFooterHeight);
    // The table header height shifts every section.
    placeSectionsFrom(0);
}

void TableViewLayout::addRows(PlacedSection& section, const std::vector<double>& heights)
{
    // Grown by push_back alone: a page taken in then moves the rows held
    // only when the capacity doubles, never at every page.
    for (const double height : heights) {
        // Each offset is the sum of the heights before it. For example, heights 44, -5 and 30 give
        // offsets 0, 44 and 44, with rowsHeight 74.
        section.rowOffsets.push_back(section.rowsHeight);
        section.rowHeights.push_back(std::max(0.0, height));
        section.rowsHeight += section.rowHeights.back();
    }
}

void TableViewLayout::placeSectionsFrom(int first)
{
    // Placing begins below the previous section, or below the table header when starting from the
    // first section. The table footer is added after the last section.
    double y = first > 0 ? sections_[first - 1].bottom() : tableHeaderHeight_;
    for (auto section = sections_.begin() + first; section != sections_.end(); ++section) {
        section->top = y;
        y = section->bottom();
    }
    contentHeight_ = y + tableFooterHeight_;
}

int TableViewLayout::sectionAtOrAbove(double y) const
{
    const auto after =
        std::upper_bound(sections_.begin(), sections_.end(), y,
                         [](double point, const PlacedSection& section) { return point < section.top; });
    // upper_bound finds the first section whose top is strictly below `y`. The section before it
    // is the last one starting at or above `y`; when zero-extent sections share a top, this is the
    // latest of them.
    return static_cast<int>(after - sections_.begin()) - 1;
}

int TableViewLayout::PlacedSection::firstRowEndingBelow(double y) const
{
    // Row bottoms never decrease, so bisection finds the first one below `y`.
    const auto rows = static_cast<int>(rowHeights.size());
    int first = 0;
    int count = rows;
    while (count > 0) {
        const int half = count / 2;
        const int middle = first + half;
        // A row ending exactly at `y` counts as above it. For example, with rows of 44 and 44, y =
        // 44 gives row 1, the row that starts there.
        if (rowOffsets[middle] + rowHeights[middle] <= y) {
            first = middle + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

}
