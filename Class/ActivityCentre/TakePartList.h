#pragma once

#include "ActivityCentre/TakePart.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "Wire/ActivityUI.h"

#include <optional>
#include <vector>

// What the daily activities list shows, without the table: the activities
// loaded since the last reload from page 1, the rows shown, and the paging
// state (the page the next request asks for and "MaxPage" of the last page
// applied). It tells the list which rows to change and when to ask again.
//
// A reload from page 1 empties the loaded activities but keeps the rows on
// screen until its page is applied, which then replaces them all; a later
// page adds its rows at the end.
//
// Only the request sent last counts: each request gets a new generation, and
// the reply, refusal or time-out of an earlier one (a late reply after a
// time-out whose request was sent again, a reply to a page asked for before
// a reload) changes nothing, so no activity shows twice and an old outcome
// never ends the request under way.
//
// Time-outs: the first two in a row send the request again, the third gives
// up; any reply, applied or refused, starts the count again. Main thread only.
class TakePartList {
public:
    static constexpr int kFirstPage = 1;

    // The rows to change: the whole table, or rows inserted at the end.
    struct RowChanges {
        bool reloadsTable = false;
        std::vector<int> insertedRows;
    };
    enum class AfterTimeout { SendAgain, GiveUp };

    // The reload from page 1 (the list's initObjects).
    void startFromFirstPage();
    // The page the next request asks for.
    int pageToRequest() const { return localPageNumber_; }
    // A request for pageToRequest() is sent: its generation.
    int startRequest() { return ++generation_; }

    // The page of request `generation` came: the row changes, or nothing
    // when that is not the request sent last (then nothing changes).
    std::optional<RowChanges> applyPage(int generation, const ActivityUI::ActivityListPage& page);
    // The service refused request `generation`, or answered something that
    // is not a reply; false when that is not the request sent last.
    bool replyRefused(int generation);
    // Request `generation` timed out; nothing when it is not the request sent last.
    std::optional<AfterTimeout> timedOut(int generation);

    // Whether resting at the end of the list may ask for the next page: the
    // list holds activities and the pages are not all in.
    bool hasNextPage() const { return !takePartAry_.empty() && temporaryLocalPageNumber_ <= maxPage_; }

    // The activities loaded since the last reload from page 1.
    const std::vector<TakePart>& takePartAry() const { return takePartAry_; }
    // The activities the table shows, one per row.
    const std::vector<TakePart>& shownRows() const { return temporaryTakePartAry_; }
    int maxPage() const { return maxPage_; }

private:
    std::vector<TakePart> takePartAry_;
    std::vector<TakePart> temporaryTakePartAry_;
    int localPageNumber_ = kFirstPage;
    int temporaryLocalPageNumber_ = kFirstPage;
    int maxPage_ = 0;
    // The rows shown after the last page applied; 0 after a reload from
    // page 1, so that its page replaces what shows.
    int localRow_ = 0;
    int generation_ = 0;
    TimeoutRetry timeouts_;
};
