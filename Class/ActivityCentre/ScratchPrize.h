#pragma once

#include "Wire/ActivityUI.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the scratch card screen knows of the service's scratch game: the
// beans of each prize level as text (level n at element n − 1), the chances
// left and the level of the live card (1 to 7 while a card is live). Each
// prize entry is inserted at its level's place; an entry whose level lies
// beyond the list or below 1 goes where it fits (the end or the front), so a
// list out of order or with gaps never fails. The level names are the
// service's seven; a level outside them has no name.
class ScratchPrize {
public:
    static constexpr int kLevelCount = 7;

    static std::shared_ptr<ScratchPrize> initWithScratchAry(const std::vector<ActivityUI::ScratchPrizeEntry>& entries,
                                                            int scratchNum, int winNum);

    const std::vector<std::string>& scratch_prizes() const { return prizes_; }
    int scratch_scratchNum() const { return scratchNum_; }
    void setScratch_scratchNum(int chances) { scratchNum_ = chances; }
    int scratch_winNum() const { return winNum_; }
    void setScratch_winNum(int level) { winNum_ = level; }

    // The seven names, "特 等 奖" to "六 等 奖", level 1 first.
    static const std::vector<std::string>& awardsAry();
    static std::optional<std::string> levelName(int level);

private:
    std::vector<std::string> prizes_;
    int scratchNum_ = 0;
    int winNum_ = 0;
};
