#pragma once

#include "UI/IndexPath.h"

#include <optional>
#include <vector>

// Where everything of a plain table lies along its height: the table's
// header, then per section its header, its rows and its footer, then the
// table's footer. Each section keeps the prefix sums of its rows' heights
// from its first row, so finding the rows in a stretch of the content or the
// row at a point is two binary searches (sections, then rows; O(log n)) and
// never visits rows that do not show.
//
// Building it visits every row once. After that it changes a section at a
// time: rows added at the end of a section cost their own number (the page
// of a list taken in), a section's rows replaced cost that section's rows,
// and either moves the sections after it, never their rows. A layout changed
// so holds exactly what one built afresh from the same heights holds.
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

    int numberOfSections() const { return static_cast<int>(sections_.size()); }
    int numberOfRows(int section) const;
    bool contains(const IndexPath& indexPath) const;

    double contentHeight() const { return contentHeight_; }
    double tableHeaderHeight() const { return tableHeaderHeight_; }
    double tableFooterTop() const { return contentHeight_ - tableFooterHeight_; }

    double rowTop(const IndexPath& indexPath) const;
    double rowHeight(const IndexPath& indexPath) const;
    // The heights of a section's rows, in order.
    const std::vector<double>& rowHeights(int section) const { return sections_[section].rowHeights; }

    double sectionTop(int section) const { return sections_[section].top; }
    // The end of the section, after its footer.
    double sectionBottom(int section) const;
    double headerHeight(int section) const { return sections_[section].headerHeight; }
    double footerHeight(int section) const { return sections_[section].footerHeight; }
    double footerTop(int section) const { return sectionBottom(section) - footerHeight(section); }

    // The rows of positive height that overlap [top, bottom), in order.
    std::vector<IndexPath> rowsBetween(double top, double bottom) const;
    // The sections that overlap [top, bottom), in order.
    std::vector<int> sectionsBetween(double top, double bottom) const;
    // The row whose extent holds `y`.
    std::optional<IndexPath> rowAt(double y) const;

    // Rows of these heights after the last row of `section`.
    void appendRows(int section, const std::vector<double>& heights);
    // The rows of `section` are now rows of these heights.
    void replaceRows(int section, const std::vector<double>& heights);
    void setSectionHeaderAndFooter(int section, double headerHeight, double footerHeight);
    void setTableHeaderAndFooter(double tableHeaderHeight, double tableFooterHeight);

private:
    struct PlacedSection {
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowHeights;
        // Each row's top, from the top of the section's first row.
        std::vector<double> rowOffsets;
        double rowsHeight = 0;

        double rowsTop() const { return top + headerHeight; }
        double bottom() const { return rowsTop() + rowsHeight + footerHeight; }
        // The first row that ends below `y`, or the number of rows.
        int firstRowEndingBelow(double y) const;
    };

    static void addRows(PlacedSection& section, const std::vector<double>& heights);
    // Sets the tops of the sections from `first` on, and the content height.
    void placeSectionsFrom(int first);
    // The section holding `y` in its extent, or the last one starting at or
    // above it; -1 when every section starts below it.
    int sectionAtOrAbove(double y) const;

    double tableHeaderHeight_ = 0;
    double tableFooterHeight_ = 0;
    double contentHeight_ = 0;
    std::vector<PlacedSection> sections_;
};

}
