/*
 * Builds the ActivityUI mini-game replies. Each function puts its arguments under the service's
 * keys in one body dictionary and returns ServiceReplies::success of it. Only scratchInfo does
 * more: it fills in the standard prize table when the test gives none.
 */
#include "support/Wire/ActivityReplies.h"

#include "support/Wire/ServiceReplies.h"

std::vector<int> ActivityReplies::standardPrizes()
{
    // Order matters: scratchInfo numbers these levels by their position, starting from 1.
    return {1000, 500, 200, 100, 50, 20, 10};
}

std::string ActivityReplies::scratchInfo(const ScratchInfo& info)
{
    std::vector<std::pair<int, int>> prizes = info.prizes;
    // An empty prize list means the standard table, so level 1 gets 1000 and level 7 gets 10. This
    // function therefore cannot send an empty SPrizes.
    if (prizes.empty()) {
        const std::vector<int> standard = standardPrizes();
        for (std::size_t index = 0; index < standard.size(); ++index)
            prizes.emplace_back(static_cast<int>(index) + 1, standard[index]);
    }
    kit::Value list = kit::Value::list();
    for (const auto& [level, gold] : prizes) {
        kit::Value entry = kit::Value::dictionary();
        entry.set("Num", level);
        entry.set("Gold", gold);
        list.append(entry);
    }
    kit::Value body = kit::Value::dictionary();
    body.set("SPrizes", list);
    // SNum is the number of chances left and SWin the level won.
    body.set("SNum", info.chances);
    body.set("SWin", info.level);
    return ServiceReplies::success(body);
}

std::string ActivityReplies::scratchClaim(int level, int chances)
{
    kit::Value body = kit::Value::dictionary();
    body.set("SWin", level);
    body.set("SNum", chances);
    return ServiceReplies::success(body);
}

std::string ActivityReplies::yaoInfo(int freeDraws, int taskDraws, const kit::Value& goldRange)
{
    kit::Value body = kit::Value::dictionary();
    body.set("FNum", freeDraws);
    body.set("MNum", taskDraws);
    // The gold range is passed as a Value, so a test can send the default text or another JSON
    // kind.
    body.set("GoldRange", goldRange);
    return ServiceReplies::success(body);
}

std::string ActivityReplies::yaoDraw(int freeDraws, int taskDraws, int gold)
{
    kit::Value body = kit::Value::dictionary();
    body.set("FNum", freeDraws);
    body.set("MNum", taskDraws);
    body.set("Gold", gold);
    return ServiceReplies::success(body);
}

std::string ActivityReplies::guessInfo(const GuessInfo& info)
{
    // The last period's results go in a nested "LastLty" dictionary.
    kit::Value last = kit::Value::dictionary();
    last.set("LResult", info.last.result);
    last.set("LBets", info.last.bet);
    last.set("LGold", info.last.gold);
    last.set("LNum", info.last.winners);
    last.set("LWinGold", info.last.winGold);
    kit::Value body = kit::Value::dictionary();
    body.set("LastLty", last);
    body.set("GoldLimit", info.goldLimit);
    body.set("BetsGold", info.betsGold);
    body.set("Gold", info.pool);
    body.set("Num", info.players);
    body.set("Time", info.secondsLeft);
    body.set("Bets", info.bet);
    return ServiceReplies::success(body);
}

std::string ActivityReplies::betTaken()
{
    kit::Value body = kit::Value::dictionary();
    // Taking and refusing a bet differ only in status, 1 or 0. Both come inside a success
    // envelope.
    body.set("status", 1);
    return ServiceReplies::success(body);
}

std::string ActivityReplies::betRefused()
{
    kit::Value body = kit::Value::dictionary();
    body.set("status", 0);
    return ServiceReplies::success(body);
}
