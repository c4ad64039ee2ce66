/*
 * Keeps one shared owner that stores told balances through NewestBalance and, when beans moved
 * without a balance, asks GetUserInfo, whose reply comes back to take() through MoneyMoved. A
 * question runs refresh, ask, then answered or timedOut, then end. Each send gets a new number in
 * question_, so only the latest send's reply or time-out can end the question. end() then tells
 * every waiter collected meanwhile.
 */
#include "Wire/BeanBalance.h"

#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Wire/MyCenterUI.h"

#include <utility>

BeanBalance& BeanBalance::shared()
{
    static BeanBalance balance;
    return balance;
}

void BeanBalance::resetShared()
{
    BeanBalance& balance = shared();
    // The count survives the reset and moves past any send in flight, so a late reply or time-out
    // of an old send is ignored. The waiters of a forgotten question are dropped without being
    // called.
    const std::uint64_t question = balance.question_;
    balance = BeanBalance();
    balance.question_ = question + 1;
}

void BeanBalance::take(const MoneyMoved::Change& change)
{
    if (newest_.take(change)) {
        MyUserDefault::standardUserDefaults().setUserBeanNum(static_cast<long>(*change.balance));
        return;
    }
    if (!change.beansMoved)
        return;
    if (asking_)
        askAgain_ = true;
    else
        refresh();
}

std::optional<long long> BeanBalance::beans()
{
    const kit::Value stored = MyUserDefault::standardUserDefaults().getUserBeanNum();
    if (!stored.isNumber())
        return std::nullopt;
    return stored.longLongValue();
}

void BeanBalance::refresh(Ended ended)
{
    if (ended)
        waiting_.push_back(std::move(ended));
    if (asking_)
        return;
    asking_ = true;
    ask();
}

void BeanBalance::ask()
{
    // Retries also take a new number, so after a retry the late reply of the timed-out send ends
    // nothing.
    const std::uint64_t question = ++question_;
    // The reply's balance reaches take() through MoneyMoved before this
    // block runs; only its end is wanted here.
    const auto connection = MyCenterUI::getUserInfo().sendReadInBackground(
        [](const ServiceReply&) { return true; },
        [question](bool) { shared().answered(question); },
        [question](const kit::Error& error) {
            if (AsynURLConnection::isTimeout(error))
                shared().timedOut(question);
        });
    if (!connection)
        end(Ending::GaveUp);
}

void BeanBalance::answered(std::uint64_t question)
{
    if (question != question_ || !asking_)
        return;
    retry_.reset();
    end(Ending::Answered);
}

void BeanBalance::timedOut(std::uint64_t question)
{
    if (question != question_ || !asking_)
        return;
    if (retry_.shouldRetryAfterTimeout()) {
        ask();
        return;
    }
    end(Ending::GaveUp);
}

void BeanBalance::end(Ending ending)
{
    asking_ = false;
    const std::vector<Ended> ended = std::exchange(waiting_, {});
    if (std::exchange(askAgain_, false))
        refresh();
    for (const Ended& tell : ended)
        tell(ending);
}
