#pragma once

#include "UI/IndexPath.h"
#include "Wire/AwardUI.h"

#include <memory>
#include <vector>

class GoodsModel;

// What the prize tab's table shows, without the table: the prizes loaded
// from the pages of GetAwardList (allGoodsAry), the prizes shown
// (temporaryAllGoodsAry), two to a row, and the paging state.
//
// Paging. curPage is the page to ask for next; resetPaging() (the screen's
// initWithObjects) sets it to 1 and forgets how many prizes show, and so
// does the reset after an order. A page 1 reply replaces the loaded prizes
// and the shown ones with them, so the list never keeps a stale stock or
// price after a reload. A later page is appended: when the shown count is
// odd, the half-filled last row is refreshed and only rows that did not
// exist are inserted, so the table's row count always matches.
//
// Every change returns the row updates the table must make; nothing here
// touches a table. Main thread only.
class RewardGoodsList {
public:
    static constexpr int kFirstPage = 1;
    static constexpr int kPrizesPerRow = 2;

    struct RowChanges {
        std::vector<kit::IndexPath> insertions;
        std::vector<kit::IndexPath> reloads;
        bool reloadsTable = false;
    };

    // Resets the paging: the next page asked for is page 1.
    void resetPaging();
    // The page reply, in order: the prizes, "CurPage", "MaxPage". Counts
    // the page as taken (curPage moves on).
    RowChanges takePage(const AwardUI::AwardPage& page);

    // Whether the page after the last one replied is left to ask for.
    bool hasMorePages() const;

    const std::vector<std::shared_ptr<GoodsModel>>& allGoodsAry() const { return allGoodsAry_; }
    void setAllGoodsAry(std::vector<std::shared_ptr<GoodsModel>> goods) { allGoodsAry_ = std::move(goods); }
    const std::vector<std::shared_ptr<GoodsModel>>& temporaryAllGoodsAry() const { return temporaryAllGoodsAry_; }
    int curPage() const { return curPage_; }
    int page() const { return page_; }
    int maxPage() const { return maxPage_; }
    int localRow() const { return localRow_; }

    // ⌈shown / 2⌉ rows.
    int numberOfRows() const;
    // The shown prize at `index`; nullptr outside the list.
    std::shared_ptr<GoodsModel> shownPrize(int index) const;
    // Whether row `row` shows a right half.
    bool rowHasRightHalf(int row) const;

private:
    std::vector<std::shared_ptr<GoodsModel>> allGoodsAry_;
    std::vector<std::shared_ptr<GoodsModel>> temporaryAllGoodsAry_;
    int curPage_ = kFirstPage;
    int page_ = 0;
    int maxPage_ = 0;
    int localRow_ = 0;
};
