#pragma once

#include <optional>

// The badges of the account tab's rows, worked out from a profile reply and
// the baselines that the screens behind the rows store, without a window:
//
// - Income (row "收支明细"): the reply's log count against the stored
//   "UserLog". More entries show a red plus and the difference, fewer a green
//   negative difference, the same nothing. With no baseline stored yet (the
//   log was never opened here) the reply's count becomes the baseline, so a
//   first run shows nothing rather than the whole balance as new income.
// - Invitations (row "邀请奖励"): the reply's "Invite" against the stored
//   "userInviteCount". No invitation at all shows the "hot" mark and leaves
//   the text alone; new ones show a plus and their number; as many as before
//   show the "hot" mark again; fewer show nothing.
// - Messages (row "消息中心"): the reply's unread count, shown when above 0.
class AccountBadges {
public:
    // How a row's coin text is drawn: a green count as it is, or a red count
    // after a plus sign (the cell's types 1 and 2).
    enum class CoinType { Loss = 1, Gain = 2 };
    struct Coin {
        // Nothing empties the text.
        std::optional<long long> number;
        CoinType type = CoinType::Gain;
    };
    enum class HotMark { Shown, Hidden };

    struct Income {
        Coin coin;
        // The difference the tab keeps until the next reply.
        long long logBetween = 0;
        // The baseline to store when none was stored.
        std::optional<int> baselineToStore;
    };
    static Income income(std::optional<int> storedLog, int replyLog);

    struct Invitations {
        // Nothing leaves the coin text as it was.
        std::optional<Coin> coin;
        HotMark hot = HotMark::Shown;
        // The count handed to the invitation screen; nothing keeps the last one.
        std::optional<int> inviteCount;
    };
    static Invitations invitations(int replyInvite, int storedInviteCount);

    struct Messages {
        // What the badge shows; 0 or less hides it.
        int shown = 0;
        // The unread count to store; nothing stores nothing.
        std::optional<int> countToStore;
    };
    static Messages messages(int replyMessageCount);
};
