/*
 * Combines and relocates one table batch's row changes. shiftedBy() moves every path down by a row
 * count within its own section. add() appends another batch's lists after these and keeps a
 * whole-table reload if either side asked for one.
 */
#include "UI/RowChanges.h"

namespace kit {

namespace {

std::vector<IndexPath> shifted(const std::vector<IndexPath>& paths, int rows)
{
    std::vector<IndexPath> moved;
    moved.reserve(paths.size());
    for (const IndexPath& path : paths)
        moved.push_back(IndexPath::indexPathForRowInSection(path.row() + rows, path.section()));
    return moved;
}

void append(std::vector<IndexPath>& to, const std::vector<IndexPath>& paths)
{
    to.insert(to.end(), paths.begin(), paths.end());
}

}

bool RowChanges::isEmpty() const
{
    return !reloadsTable && deletions.empty() && insertions.empty() && reloads.empty();
}

RowChanges RowChanges::shiftedBy(int rows) const
{
    return {.reloadsTable = reloadsTable,
            .deletions = shifted(deletions, rows),
            .insertions = shifted(insertions, rows),
            .reloads = shifted(reloads, rows)};
}

void RowChanges::add(const RowChanges& other)
{
    reloadsTable = reloadsTable || other.reloadsTable;
    append(deletions, other.deletions);
    append(insertions, other.insertions);
    append(reloads, other.reloads);
}

}
