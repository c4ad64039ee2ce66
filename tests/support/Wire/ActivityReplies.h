#pragma once

#include "Foundation/Value.h"

#include <string>
#include <utility>
#include <vector>

// Replies of the web service's ActivityUI module for the mini-games, as
// their tests script them, built from a few named fields: the scratch card's
// info and claim, the shake draw's info and draw, the number guess's info and
// bet. The keys and JSON kinds are the service's; the plain envelopes come
// from ServiceReplies.
//
//   service.reply("ActivityUI", "GetScratchInfo", ActivityReplies::scratchInfo({.chances = 2, .level = 3}));
class ActivityReplies {
public:
    // The seven levels' beans of the demo data, level 1 first.
    static std::vector<int> standardPrizes();

    struct ScratchInfo {
        int chances = 1;
        int level = 1;
        // (Num, Gold) in reply order; the seven standard levels unless given.
        std::vector<std::pair<int, int>> prizes = {};
    };
    static std::string scratchInfo(const ScratchInfo& info);
    static std::string scratchClaim(int level, int chances);

    static std::string yaoInfo(int freeDraws, int taskDraws, const kit::Value& goldRange = kit::Value("10-500"));
    static std::string yaoDraw(int freeDraws, int taskDraws, int gold);

    struct LastPeriod {
        int result = 3;
        int bet = -1;
        int gold = 0;
        int winners = 0;
        int winGold = 0;
    };
    struct GuessInfo {
        int goldLimit = 100;
        int betsGold = 10;
        int pool = 5000;
        int players = 12;
        int secondsLeft = 3725;
        int bet = -1;
        LastPeriod last = {};
    };
    static std::string guessInfo(const GuessInfo& info);
    static std::string betTaken();
    static std::string betRefused();
};
