#pragma once

#include <compare>
#include <string>

// The place of a row in a table: its section and its row within the
// section, both from 0. Index paths order by section, then row, which is the
// order rows show in.
namespace kit {

class IndexPath {
public:
    constexpr IndexPath() = default;
    static constexpr IndexPath indexPathForRowInSection(int row, int section) { return IndexPath(section, row); }

    constexpr int section() const { return section_; }
    constexpr int row() const { return row_; }

    constexpr auto operator<=>(const IndexPath&) const = default;

    // "section.row", for messages and test output.
    std::string description() const;

private:
    constexpr IndexPath(int section, int row) : section_(section), row_(row) {}

    int section_ = 0;
    int row_ = 0;
};

}
