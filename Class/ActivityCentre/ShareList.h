#pragma once

#include "Foundation/Value.h"
#include "Wire/ActivityUI.h"

#include <vector>

// What the share-to-earn list shows, without a view: the entries received
// (each the reply's dictionary, in the service's order), the rows shown so
// far, and the paging state. A page reply tells the list which rows to
// change: page 1 replaces everything, a later page adds rows at the end.
//
// The next page is asked for only while "MaxPage" of the last reply is not
// below the page after the last one that brought entries; "CurPage" is not
// read. A reply without entries changes neither the entries nor the page.
class ShareList {
public:
    static constexpr int kFirstPage = 1;

    enum class RowChange { None, Reload, InsertAtEnd };
    struct PageChange {
        RowChange change = RowChange::None;
        // For InsertAtEnd, the rows [firstNewRow, rowCount()) are new.
        int firstNewRow = 0;
    };

    // Paging starts again from page 1; the rows shown stay until its reply.
    void restart();
    PageChange applyPage(const ActivityUI::SharePage& page);

    int page() const { return page_; }
    int maxPage() const { return maxPage_; }
    int rowCount() const { return shownRows_; }
    bool isEmpty() const { return entries_.empty(); }
    const std::vector<kit::Value>& entries() const { return entries_; }
    // Whether the end of the shown rows may ask for page page().
    bool hasNextPage() const { return shownRows_ > 0 && maxPage_ >= temporaryLocalPageNumner_; }

    const kit::Value& entryAtRow(int row) const { return entries_.at(static_cast<std::size_t>(row)); }
    bool hasRow(int row) const { return row >= 0 && row < shownRows_; }

    // A praise shows at once: the entry's "PraiseNum" becomes `count` (text).
    void setPraiseCount(int row, int count);
    // The service accepted a praise: every shown entry with this "ShareId"
    // turns to "IsPra" "1".
    void markPraised(const kit::Value& entryId);

private:
    std::vector<kit::Value> entries_;
    int page_ = kFirstPage;
    int temporaryLocalPageNumner_ = 0;
    int maxPage_ = 0;
    int localRow_ = 0;
    int shownRows_ = 0;
};
