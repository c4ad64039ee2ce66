#pragma once

#include "LB_Utilities/TimeoutRetry.h"
#include "Wire/MoneyMoved.h"
#include "Wire/NewestBalance.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// The one owner of the user's bean balance: the only writer of the balance
// the settings store keeps ("userBeanNum"), which every screen that shows
// money shows.
//
// Every change MoneyMoved posts comes here first, before any screen hears of
// it, so a screen that hears MoneyMoved shows the stored balance and reads
// nothing itself:
// - A balance a reply told is stored unless a later request told another
//   (NewestBalance): a late reply never puts an older balance back, whichever
//   screen sent its request.
// - Beans that moved without a balance told (a paid order, whose reply
//   repeats the balance of its token's first send; a game, a sign-in, a
//   nickname) make the owner ask the service once (MyCenterUI GetUserInfo),
//   whose reply tells it in turn. A move told while that question is out
//   asks once more after its reply, which may tell the balance from before
//   the move; never more than that.
//
// A screen that wants the balance read again (the prize tab as its tab is
// chosen) asks through refresh(), which joins a question under way. A
// question's time-outs follow TimeoutRetry; after giving up, nothing shows
// and the next word asks again. The owner shows nothing itself: no alert,
// toast or loading animation. Main thread only.
class BeanBalance {
public:
    enum class Ending { Answered, GaveUp };
    using Ended = std::function<void(Ending)>;

    static BeanBalance& shared();
    // Forgets the newest balance and the question out, as a new run of the
    // program does: the late reply of a question forgotten asks nothing more.
    static void resetShared();

    // What a reply or a push told moved; called by MoneyMoved before it posts.
    void take(const MoneyMoved::Change& change);
    // The stored balance; nothing before the service first told one.
    static std::optional<long long> beans();
    // Asks the service for the balance unless a question is out already;
    // `ended` runs once that question has been answered or given up.
    void refresh(Ended ended = nullptr);
    bool isAsking() const { return asking_; }

private:
    void ask();
    void answered(std::uint64_t question);
    void timedOut(std::uint64_t question);
    void end(Ending ending);

    NewestBalance newest_;
    TimeoutRetry retry_;
    bool asking_ = false;
    bool askAgain_ = false;
    // The question out; a reply of another one changes nothing.
    std::uint64_t question_ = 0;
    std::vector<Ended> waiting_;
};
