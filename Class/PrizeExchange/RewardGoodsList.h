#pragma once

#include "LB_Utilities/PagedList.h"
#include "UI/RowChanges.h"
#include "Wire/AwardUI.h"

#include <memory>
#include <optional>
#include <vector>

class GoodsModel;

// What the prize tab's table shows, without the table: the prizes loaded
// from the pages of GetAwardList, two to a row.
//
// The pages come through a PagedList keyed by the prize's id: a reply that
// is stale, a duplicate or out of order changes nothing, and a prize shows
// once however the list moved between two pages. resetPaging() (the
// screen's initWithObjects, and the reset after an order) makes the next
// request ask for page 1; its reply replaces the prizes, so the list never
// keeps a stale stock or price after a reload. A later page is appended:
// when the count shown is odd, the half-filled last row is refreshed and
// only rows that did not exist are inserted, so the table's row count
// always matches.
//
// Every change returns the row changes the table must make; nothing here
// touches a table. The prize tab's PagedFeed holds the list and drives its
// requests. Main thread only.
class RewardGoodsList {
public:
    using Pages = PagedList<std::shared_ptr<GoodsModel>>;
    using Ticket = Pages::Ticket;
    using AfterTimeout = Pages::AfterTimeout;
    static constexpr int kPrizesPerRow = 2;

    RewardGoodsList();

    // The next page request asks for page 1.
    void resetPaging() { pages_.restart(); }
    Ticket requestPage() { return pages_.requestPage(); }
    Ticket again(const Ticket& ticket) { return pages_.again(ticket); }
    AfterTimeout timedOut(const Ticket& ticket) { return pages_.timedOut(ticket); }
    bool failed(const Ticket& ticket) { return pages_.failed(ticket); }
    // The table's changes for the page of `ticket`, or nothing.
    std::optional<kit::RowChanges> applyPage(const Ticket& ticket, const AwardUI::AwardPage& page);

    // Whether the page after the last one taken is left to ask for.
    bool hasMorePages() const { return pages_.hasNextPage(); }
    // Whether a page request is under way.
    bool isRequesting() const { return pages_.isRequesting(); }
    bool isEmpty() const { return pages_.isEmpty(); }

    // The prizes loaded and shown, every page so far.
    const std::vector<std::shared_ptr<GoodsModel>>& allGoodsAry() const { return pages_.items(); }
    const std::vector<std::shared_ptr<GoodsModel>>& temporaryAllGoodsAry() const { return pages_.items(); }
    // Puts `goods` in place of the prizes loaded, as if they were page 1.
    void setAllGoodsAry(std::vector<std::shared_ptr<GoodsModel>> goods);
    // The page the next request asks for, and "MaxPage" of the last page taken.
    int curPage() const { return pages_.nextPage(); }
    int maxPage() const { return pages_.maxPage(); }

    // ⌈shown / 2⌉ rows.
    int numberOfRows() const;
    // The shown prize at `index`; nullptr outside the list.
    std::shared_ptr<GoodsModel> shownPrize(int index) const;
    // Whether row `row` shows a right half.
    bool rowHasRightHalf(int row) const;

private:
    Pages pages_;
};
