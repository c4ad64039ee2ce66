/*
 * Builds the screen's model of the scratch game from the service's prize entries, remaining
 * chances and live card level. The static level names are shared between the prize table and the
 * level label.
 */
#include "ActivityCentre/ScratchPrize.h"

#include <algorithm>

std::shared_ptr<ScratchPrize> ScratchPrize::initWithScratchAry(
    const std::vector<ActivityUI::ScratchPrizeEntry>& entries, int scratchNum, int winNum)
{
    auto prize = std::make_shared<ScratchPrize>();
    prize->prizes_.reserve(entries.size());
    for (const auto& entry : entries) {
        // Computed in long long, so a level of INT_MIN cannot overflow when 1 is subtracted.
        const long long wanted = static_cast<long long>(entry.level) - 1;
        const auto place = static_cast<std::size_t>(
            std::clamp<long long>(wanted, 0, static_cast<long long>(prize->prizes_.size())));
        prize->prizes_.insert(prize->prizes_.begin() + static_cast<std::ptrdiff_t>(place), std::to_string(entry.gold));
    }
    prize->scratchNum_ = scratchNum;
    prize->winNum_ = winNum;
    return prize;
}

const std::vector<std::string>& ScratchPrize::awardsAry()
{
    static const std::vector<std::string> names = {"特 等 奖", "一 等 奖", "二 等 奖", "三 等 奖",
                                                   "四 等 奖", "五 等 奖", "六 等 奖"};
    return names;
}

std::optional<std::string> ScratchPrize::levelName(int level)
{
    // Anything outside 1 to 7 gets no name, and the caller shows an empty label instead.
    if (level < 1 || level > kLevelCount)
        return std::nullopt;
    return awardsAry()[static_cast<std::size_t>(level - 1)];
}
