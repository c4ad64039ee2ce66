#pragma once

#include "Foundation/Value.h"
#include "Wire/MyCenterUI.h"

#include <vector>

// What one list of the income and expense log shows: the entries in the
// order their pages came, and the paging state (the page to ask for next,
// "CurPage" and "MaxPage" of the last reply). It has no view: it tells the
// list what to change for each reply.
//
// A page is taken only when its "CurPage" is the page asked for, so a late
// duplicate of a page (a flick to the bottom twice, or a reply after its
// time-out and resend) adds nothing. A log of no entries at all ("MaxNum"
// 0) wants the placeholder, once: asking again while it shows changes
// nothing, and entries that arrive later take it away.
class UserLogList {
public:
    static constexpr int kFirstPage = 1;

    enum class Change {
        Nothing,         // the reply changes no row
        ShowPlaceholder, // the log is empty: lay the placeholder over the list
        Reload,          // the first entries: reload the table
        InsertRows,      // a further page: insert its rows at the end
    };
    struct PageChange {
        Change change = Change::Nothing;
        // For InsertRows: the first new row and how many follow.
        int firstRow = 0;
        int rowCount = 0;
    };

    // Starts a load from the first page; entries stay (a list is only
    // restarted while it holds none).
    void restart();

    PageChange applyPage(const MyCenterUI::LogPage& reply);

    int page() const { return page_; }
    int currentPage() const { return currentPage_; }
    int maxPage() const { return maxPage_; }
    const std::vector<kit::Value>& entries() const { return entries_; }
    bool isEmpty() const { return entries_.empty(); }
    int rowCount() const { return static_cast<int>(entries_.size()); }
    // The entry of a row; an empty dictionary for a row out of range.
    kit::Value entryAtRow(int row) const;

    // Whether resting at the end of the list asks for another page.
    bool hasNextPage() const { return !entries_.empty() && maxPage_ != currentPage_; }
    // Whether the empty-log placeholder shows.
    bool showsPlaceholder() const { return placeholder_ && entries_.empty(); }

private:
    int page_ = kFirstPage;
    int currentPage_ = 0;
    int maxPage_ = 0;
    bool placeholder_ = false;
    std::vector<kit::Value> entries_;
};
