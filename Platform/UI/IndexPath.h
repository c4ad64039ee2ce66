#pragma once

#include <compare>
#include <string>

// The place of a row in a table, or of an item in a collection view: its
// section and its row (item) within the section, both from 0. Index paths
// order by section, then row, which is the order rows and items show in.
namespace kit {

class IndexPath {
public:
    constexpr IndexPath() = default;
    static constexpr IndexPath indexPathForRowInSection(int row, int section) { return IndexPath(section, row); }
    static constexpr IndexPath indexPathForItemInSection(int item, int section) { return IndexPath(section, item); }

    constexpr int section() const { return section_; }
    constexpr int row() const { return row_; }
    constexpr int item() const { return row_; }

    constexpr auto operator<=>(const IndexPath&) const = default;

    // "section.row", for messages and test output.
    std::string description() const;

private:
    constexpr IndexPath(int section, int row) : section_(section), row_(row) {}

    int section_ = 0;
    int row_ = 0;
};

}
