#include "UI/TableViewLayout.h"

#include <algorithm>

namespace kit {

TableViewLayout::TableViewLayout(double tableHeaderHeight, const std::vector<Section>& sections,
                                 double tableFooterHeight)
    : tableHeaderHeight_(std::max(0.0, tableHeaderHeight)), tableFooterHeight_(std::max(0.0, tableFooterHeight))
{
    double y = tableHeaderHeight_;
    for (const Section& section : sections) {
        sectionTops_.push_back(y);
        const double header = std::max(0.0, section.headerHeight);
        const double footer = std::max(0.0, section.footerHeight);
        headerHeights_.push_back(header);
        footerHeights_.push_back(footer);
        y += header;
        for (const double height : section.rowHeights) {
            rowTops_.push_back(y);
            rowHeights_.push_back(std::max(0.0, height));
            y += rowHeights_.back();
        }
        firstRows_.push_back(static_cast<int>(rowTops_.size()));
        y += footer;
    }
    contentHeight_ = y + tableFooterHeight_;
}

int TableViewLayout::numberOfRows(int section) const
{
    if (section < 0 || section >= numberOfSections()) {
        return 0;
    }
    return firstRows_[section + 1] - firstRows_[section];
}

bool TableViewLayout::contains(const IndexPath& indexPath) const
{
    return indexPath.row() >= 0 && indexPath.row() < numberOfRows(indexPath.section());
}

double TableViewLayout::rowTop(const IndexPath& indexPath) const
{
    return rowTops_[globalRow(indexPath)];
}

double TableViewLayout::rowHeight(const IndexPath& indexPath) const
{
    return rowHeights_[globalRow(indexPath)];
}

double TableViewLayout::sectionBottom(int section) const
{
    return section + 1 < numberOfSections() ? sectionTops_[section + 1] : tableFooterTop();
}

std::vector<IndexPath> TableViewLayout::rowsBetween(double top, double bottom) const
{
    std::vector<IndexPath> rows;
    int section = 0;
    for (int row = firstRowEndingBelow(top); row < totalRows() && rowTops_[row] < bottom; ++row) {
        if (rowHeights_[row] > 0) {
            rows.push_back(indexPathOf(row, section));
        }
    }
    return rows;
}

std::vector<int> TableViewLayout::sectionsBetween(double top, double bottom) const
{
    std::vector<int> sections;
    auto first = std::upper_bound(sectionTops_.begin(), sectionTops_.end(), top);
    int section = static_cast<int>(first - sectionTops_.begin()) - 1;
    for (section = std::max(0, section); section < numberOfSections() && sectionTops_[section] < bottom; ++section) {
        if (sectionBottom(section) > top && sectionBottom(section) > sectionTops_[section]) {
            sections.push_back(section);
        }
    }
    return sections;
}

std::optional<IndexPath> TableViewLayout::rowAt(double y) const
{
    const int row = firstRowEndingBelow(y);
    if (row >= totalRows() || rowTops_[row] > y) {
        return std::nullopt;
    }
    int section = 0;
    return indexPathOf(row, section);
}

int TableViewLayout::firstRowEndingBelow(double y) const
{
    // Row bottoms never decrease, so bisection finds the first one below `y`.
    int first = 0;
    int count = totalRows();
    while (count > 0) {
        const int half = count / 2;
        const int middle = first + half;
        if (rowTops_[middle] + rowHeights_[middle] <= y) {
            first = middle + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    return first;
}

int TableViewLayout::globalRow(const IndexPath& indexPath) const
{
    return firstRows_[indexPath.section()] + indexPath.row();
}

IndexPath TableViewLayout::indexPathOf(int globalRow, int& sectionHint) const
{
    if (sectionHint == 0 || firstRows_[sectionHint] > globalRow) {
        const auto after = std::upper_bound(firstRows_.begin(), firstRows_.end(), globalRow);
        sectionHint = static_cast<int>(after - firstRows_.begin()) - 1;
    }
    while (firstRows_[sectionHint + 1] <= globalRow) {
        ++sectionHint;
    }
    return IndexPath::indexPathForRowInSection(globalRow - firstRows_[sectionHint], sectionHint);
}

}
