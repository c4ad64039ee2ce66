/*
 * Turns the pages of GetAwardList into the rows of a two-per-row table. applyPage converts each
 * award dictionary to a GoodsModel and lets pages_ accept or reject the page. Unless the whole
 * table reloads, it then works out the row diff from the prize counts before and after. The index
 * helpers map a prize index to its row and half.
 */
#include "PrizeExchange/RewardGoodsList.h"

#include "PrizeExchange/GoodsModel.h"

#include <cstddef>

namespace {

int rowsFor(int prizes)
{
    // Ceiling division: 5 prizes give (5 + 1) / 2 = 3 rows, 4 give 2, 0 give 0.
    return (prizes + RewardGoodsList::kPrizesPerRow - 1) / RewardGoodsList::kPrizesPerRow;
}

std::optional<long long> prizeId(const std::shared_ptr<GoodsModel>& prize)
{
    // A missing prize or a non-positive award id yields no key.
    if (!prize || prize->awardId() <= 0)
        return std::nullopt;
    return prize->awardId();
}

kit::IndexPath rowPath(int row)
{
    return kit::IndexPath::indexPathForRowInSection(row, 0);
}

// The rows of a table of two prizes a row that grew from `shownBefore`
// prizes to `shownAfter`: a half-filled last row takes its right half, and
// only rows that did not exist are inserted.
kit::RowChanges rowsGrown(int shownBefore, int shownAfter)
{
    kit::RowChanges changes;
    const int rowsBefore = rowsFor(shownBefore);
    const bool halfFilled = shownBefore % RewardGoodsList::kPrizesPerRow != 0;
    // Example: growing from 3 prizes to 6 gives rowsBefore = 2, and row 1 is half-filled, so row 1
    // is reloaded; rowsFor(6) = 3, so only row 2 is inserted. The shownAfter check avoids
    // reloading a row when no prize was added.
    if (halfFilled && shownAfter > shownBefore)
        changes.reloads.push_back(rowPath(rowsBefore - 1));
    for (int row = rowsBefore; row < rowsFor(shownAfter); ++row)
        changes.insertions.push_back(rowPath(row));
    return changes;
}

}

RewardGoodsList::RewardGoodsList()
    : pages_(prizeId)
{
}

std::optional<kit::RowChanges> RewardGoodsList::applyPage(const Ticket& ticket, const AwardUI::AwardPage& page)
{
    std::vector<std::shared_ptr<GoodsModel>> prizes;
    for (std::size_t index = 0; index < page.awards.size(); ++index)
        prizes.push_back(GoodsModel::initGoodsModelByDictionary(page.awards[index]));
    // The count is taken before apply, because apply changes pages_.size().
    const int shownBefore = pages_.size();
    const auto changes = pages_.apply(
        ticket, {.items = std::move(prizes), .maxPage = page.maxPage, .currentPage = page.currentPage});
    // nullopt means the page was not taken. reloadsTable means the table reloads as a whole, so no
    // row diff is needed.
    if (!changes || changes->reloadsTable)
        return changes;
    return rowsGrown(shownBefore, pages_.size());
}

void RewardGoodsList::setAllGoodsAry(std::vector<std::shared_ptr<GoodsModel>> goods)
{
    pages_.clear();
    // Pushing to the front from last to first leaves the prizes in the order given.
    for (auto prize = goods.rbegin(); prize != goods.rend(); ++prize)
        pages_.insertFront(*prize);
}

int RewardGoodsList::numberOfRows() const
{
    return rowsFor(pages_.size());
}

std::shared_ptr<GoodsModel> RewardGoodsList::shownPrize(int index) const
{
    const auto* prize = pages_.at(index);
    return prize ? *prize : nullptr;
}

bool RewardGoodsList::rowHasRightHalf(int row) const
{
    // The right half of row r is prize 2r + 1. With 5 prizes, row 2 asks for index 5, gets
    // nullptr, and has no right half.
    return shownPrize(row * kPrizesPerRow + 1) != nullptr;
}
