#pragma once

#include "UI/IndexPath.h"

#include <optional>
#include <vector>

// Where everything of a plain table lies along its height: the table's
// header, then per section its header, its rows and its footer, then the
// table's footer. Positions are prefix sums of the heights, kept in one flat
// array over all rows, so finding the rows in a stretch of the content or the
// row at a point is a binary search (O(log n)) and never visits rows that do
// not show. Building it visits every row once.
namespace kit {

class TableViewLayout {
public:
    struct Section {
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowHeights;
    };

    TableViewLayout() = default;
    TableViewLayout(double tableHeaderHeight, const std::vector<Section>& sections, double tableFooterHeight);

    int numberOfSections() const { return static_cast<int>(sectionTops_.size()); }
    int numberOfRows(int section) const;
    int totalRows() const { return static_cast<int>(rowTops_.size()); }
    bool contains(const IndexPath& indexPath) const;

    double contentHeight() const { return contentHeight_; }
    double tableHeaderHeight() const { return tableHeaderHeight_; }
    double tableFooterTop() const { return contentHeight_ - tableFooterHeight_; }

    double rowTop(const IndexPath& indexPath) const;
    double rowHeight(const IndexPath& indexPath) const;

    double sectionTop(int section) const { return sectionTops_[section]; }
    // The end of the section, after its footer.
    double sectionBottom(int section) const;
    double headerHeight(int section) const { return headerHeights_[section]; }
    double footerHeight(int section) const { return footerHeights_[section]; }
    double footerTop(int section) const { return sectionBottom(section) - footerHeights_[section]; }

    // The rows of positive height that overlap [top, bottom), in order.
    std::vector<IndexPath> rowsBetween(double top, double bottom) const;
    // The sections that overlap [top, bottom), in order.
    std::vector<int> sectionsBetween(double top, double bottom) const;
    // The row whose extent holds `y`.
    std::optional<IndexPath> rowAt(double y) const;

private:
    int globalRow(const IndexPath& indexPath) const;
    int firstRowEndingBelow(double y) const;
    IndexPath indexPathOf(int globalRow, int& sectionHint) const;

    double tableHeaderHeight_ = 0;
    double tableFooterHeight_ = 0;
    double contentHeight_ = 0;
    std::vector<double> sectionTops_;
    std::vector<double> headerHeights_;
    std::vector<double> footerHeights_;
    // The global index of each section's first row; one more entry for the end.
    std::vector<int> firstRows_{0};
    std::vector<double> rowTops_;
    std::vector<double> rowHeights_;
};

}
