#include "PrizeExchange/RewardGoodsList.h"

#include "PrizeExchange/GoodsModel.h"

#include <cstddef>

namespace {

int rowsFor(int prizes)
{
    return (prizes + RewardGoodsList::kPrizesPerRow - 1) / RewardGoodsList::kPrizesPerRow;
}

}

void RewardGoodsList::resetPaging()
{
    curPage_ = kFirstPage;
    localRow_ = 0;
}

RewardGoodsList::RowChanges RewardGoodsList::takePage(const AwardUI::AwardPage& page)
{
    std::vector<std::shared_ptr<GoodsModel>> prizes;
    for (std::size_t index = 0; index < page.awards.size(); ++index)
        prizes.push_back(GoodsModel::initGoodsModelByDictionary(page.awards[index]));
    page_ = page.currentPage;
    maxPage_ = page.maxPage;

    RowChanges changes;
    const bool firstPage = curPage_ == kFirstPage;
    if (firstPage) {
        allGoodsAry_ = std::move(prizes);
    } else {
        allGoodsAry_.insert(allGoodsAry_.end(), prizes.begin(), prizes.end());
    }

    if (firstPage || localRow_ == 0) {
        temporaryAllGoodsAry_ = allGoodsAry_;
        changes.reloadsTable = true;
    } else {
        const std::size_t shownBefore = temporaryAllGoodsAry_.size();
        const int rowsBefore = rowsFor(int(shownBefore));
        for (std::size_t index = shownBefore; index < allGoodsAry_.size(); ++index)
            temporaryAllGoodsAry_.push_back(allGoodsAry_[index]);
        const int rowsAfter = rowsFor(int(temporaryAllGoodsAry_.size()));
        // The last row showed only its left half: it exists already and
        // takes its right half now.
        const bool halfFilled = shownBefore % kPrizesPerRow != 0;
        if (halfFilled && temporaryAllGoodsAry_.size() > shownBefore)
            changes.reloads.push_back(kit::IndexPath::indexPathForRowInSection(rowsBefore - 1, 0));
        for (int row = rowsBefore; row < rowsAfter; ++row)
            changes.insertions.push_back(kit::IndexPath::indexPathForRowInSection(row, 0));
    }
    localRow_ = int(temporaryAllGoodsAry_.size());
    ++curPage_;
    return changes;
}

bool RewardGoodsList::hasMorePages() const
{
    return !allGoodsAry_.empty() && maxPage_ != page_;
}

int RewardGoodsList::numberOfRows() const
{
    return rowsFor(int(temporaryAllGoodsAry_.size()));
}

std::shared_ptr<GoodsModel> RewardGoodsList::shownPrize(int index) const
{
    if (index < 0 || std::size_t(index) >= temporaryAllGoodsAry_.size())
        return nullptr;
    return temporaryAllGoodsAry_[std::size_t(index)];
}

bool RewardGoodsList::rowHasRightHalf(int row) const
{
    return shownPrize(row * kPrizesPerRow + 1) != nullptr;
}
