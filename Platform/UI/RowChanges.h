#pragma once

#include "UI/IndexPath.h"

#include <vector>

// The changes a list model asks of its table after a reply or a tap, in the
// terms of a table's batch of updates: deleted and reloaded rows as they
// were before the batch, inserted rows as they are after it; or the whole
// table reloaded. A model makes them; TableView::apply() makes them on the
// table, in one batch. No change at all is an empty value.
namespace kit {

struct RowChanges {
    bool reloadsTable = false;
    std::vector<IndexPath> deletions = {};
    std::vector<IndexPath> insertions = {};
    std::vector<IndexPath> reloads = {};

    static RowChanges reload() { return {.reloadsTable = true}; }

    bool isEmpty() const;
    // The same changes for rows that sit `rows` further down (a list under
    // fixed rows of its own, such as a spacer or a header row).
    RowChanges shiftedBy(int rows) const;
    // Adds the changes of `other`, made in the same batch.
    void add(const RowChanges& other);
};

}
