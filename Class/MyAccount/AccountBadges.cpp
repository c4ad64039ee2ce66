/*
 * Turns a profile reply's counts and the stored baselines into badge decisions as plain values.
 * The three static functions are independent and touch no storage, so the caller stores
 * baselineToStore or countToStore itself.
 */
#include "MyAccount/AccountBadges.h"

AccountBadges::Income AccountBadges::income(std::optional<int> storedLog, int replyLog)
{
    if (!storedLog)
        return {.coin = {}, .logBetween = 0, .baselineToStore = replyLog};
    // Widened to long long so the subtraction cannot overflow int. Stored 5 and reply 8 give 3, a
    // gain coin showing 3; reply 5 gives 0, a gain coin with an empty number that clears the text.
    const long long difference = static_cast<long long>(replyLog) - *storedLog;
    if (difference < 0)
        return {.coin = {difference, CoinType::Loss}, .logBetween = difference, .baselineToStore = std::nullopt};
    const std::optional<long long> shown = difference > 0 ? std::optional<long long>(difference) : std::nullopt;
    return {.coin = {shown, CoinType::Gain}, .logBetween = difference, .baselineToStore = std::nullopt};
}

AccountBadges::Invitations AccountBadges::invitations(int replyInvite, int storedInviteCount)
{
    if (replyInvite == 0)
        return {.coin = std::nullopt, .hot = HotMark::Shown, .inviteCount = std::nullopt};
    // Reply 4 against stored 2 gives +2 with the hot mark hidden. Reply 2 against 2 gives an empty
    // coin and the mark shown. Reply 1 against 2 gives an empty coin and the mark hidden.
    const long long difference = static_cast<long long>(replyInvite) - storedInviteCount;
    if (difference > 0)
        return {.coin = Coin{difference, CoinType::Gain}, .hot = HotMark::Hidden, .inviteCount = replyInvite};
    const HotMark hot = difference == 0 ? HotMark::Shown : HotMark::Hidden;
    return {.coin = Coin{}, .hot = hot, .inviteCount = replyInvite};
}

AccountBadges::Messages AccountBadges::messages(int replyMessageCount)
{
    if (replyMessageCount == 0)
        return {.shown = 0, .countToStore = std::nullopt};
    return {.shown = replyMessageCount, .countToStore = replyMessageCount};
}
