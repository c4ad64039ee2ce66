/*
 * Carries each prize order from the confirmation tap to the moment its outcome has been shown.
 * start() stores the order with a new request token and flushes the settings store before the
 * first send. under() keeps one OrderPayment per token in a static table, so every round asking
 * about an order joins the same object and shares its single request loop. failed() counts
 * failures across the open rounds and either schedules a resend or waits for the service to answer
 * something. settle() stores the outcome, tells it once, and ends the rounds; told() then removes
 * the stored order and the table entry.
 */
#include "PrizeExchange/OrderPayment.h"

#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Foundation/Clock.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "Presentation/ToastQueue.h"
#include "PrizeExchange/EarlierOrderAlert.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "Wire/MoneyMoved.h"
#include "Wire/RequestToken.h"
#include "Wire/ServiceAnswered.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The settings key of the pending orders: a list of dictionaries, each
// {"Order": the request dictionary with its token, "Cost", "Name", "Time",
// and once known "Outcome": {"State", "Spent" or "Code"}}.
constexpr const char* kPendingOrdersKey = "PendingOrders";
// These are the keys of a stored pending entry and of its outcome dictionary. kPaidState and
// kRefusedState are the only values written under kStateKey.
constexpr const char* kOrderKey = "Order";
constexpr const char* kCostKey = "Cost";
constexpr const char* kNameKey = "Name";
constexpr const char* kTimeKey = "Time";
constexpr const char* kOutcomeKey = "Outcome";
constexpr const char* kStateKey = "State";
constexpr const char* kSpentKey = "Spent";
constexpr const char* kCodeKey = "Code";
constexpr const char* kPaidState = "Paid";
constexpr const char* kRefusedState = "Refused";
constexpr const char* kPaidText = "恭喜您兑换成功";
constexpr const char* kStillPendingText = "兑换结果确认中，请勿重复兑换";
constexpr const char* kPaidImage = "icon_yes.png";
constexpr const char* kBeanImage = "tipBean.png";
constexpr const char* kRefusalImage = "laba.png";

// Loads a named image at the main screen's scale.
std::shared_ptr<const kit::Image> image(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

// The clock in whole seconds, the unit of the stored "Time" and of kPendingSeconds.
long long now()
{
    return static_cast<long long>(kit::Clock::now());
}

// Reads the token that start() put into the stored request dictionary. It is the key both of
// underWay() and of every change to the stored list.
std::string tokenOf(const kit::Value& pending)
{
    return pending[kOrderKey][RequestToken::kKey].stringValue();
}

// An "Outcome" dictionary is written only by keepOutcome(), so its presence means the order is
// settled but the user has not yet seen it.
bool outcomeKnown(const kit::Value& pending)
{
    return pending[kOutcomeKey].isDictionary();
}

// settle() passes only Paid or Refused here. A paid outcome keeps the beans spent, and a refusal
// keeps the service's code.
kit::Value storedOutcome(const OrderPayment::Progress& progress)
{
    kit::Value outcome = kit::Value::dictionary();
    if (progress.state == OrderPayment::State::Paid) {
        outcome.set(kStateKey, kPaidState);
        outcome.set(kSpentKey, progress.spent);
    } else {
        outcome.set(kStateKey, kRefusedState);
        outcome.set(kCodeKey, progress.code);
    }
    return outcome;
}

// Any stored state other than kPaidState is read back as a refusal with its code.
OrderPayment::Progress keptProgress(const kit::Value& outcome)
{
    if (outcome[kStateKey].stringValue() == kPaidState)
        return {.state = OrderPayment::State::Paid, .spent = outcome[kSpentKey].longLongValue()};
    return {.state = OrderPayment::State::Refused, .code = outcome[kCodeKey].intValue()};
}

// Whether the screen of `view` is the one the user sees: a screen covered by
// another, or gone, has left the window.
bool isInFront(const std::weak_ptr<kit::View>& view)
{
    const auto screen = view.lock();
    return screen && screen->window();
}

// The pending orders, with those `keep` refuses left out.
template <class Keep>
kit::Value keptOrders(Keep keep)
{
    // Reads the stored list afresh on every call and returns a new list. Nothing is written back.
    kit::Value kept = kit::Value::list();
    const kit::Value stored = OrderPayment::pendingOrders();
    for (std::size_t index = 0; index < stored.size(); ++index) {
        if (keep(stored[index]))
            kept.append(stored[index]);
    }
    return kept;
}

// An empty list removes the key rather than storing an empty list, so pendingOrders() then returns
// nothing.
void storePendingOrders(const kit::Value& orders)
{
    auto& settings = kit::UserDefaults::standardUserDefaults();
    if (orders.size())
        settings.setObject(orders, kPendingOrdersKey);
    else
        settings.removeObjectForKey(kPendingOrdersKey);
}

// The pending orders with `change` made to the one of `token`.
template <class Change>
void changeStoredOrder(const std::string& token, Change change)
{
    // Rewrites the whole list, copying entries with other tokens unchanged. An unknown token
    // rewrites the list as it was.
    kit::Value orders = kit::Value::list();
    const kit::Value stored = OrderPayment::pendingOrders();
    for (std::size_t index = 0; index < stored.size(); ++index) {
        kit::Value order = stored[index];
        if (tokenOf(order) == token)
            change(order);
        orders.append(order);
    }
    storePendingOrders(orders);
}

// The pending orders young enough to be sent again; older ones are dropped.
kit::Value freshOrders()
{
    // With kPendingSeconds = 604800, an order stored at Time 1000 is kept while now() is at most
    // 605800 and dropped after that. Settled but unseen orders are dropped the same way. The list
    // is written back only when something was dropped.
    const long long oldest = now() - OrderPayment::kPendingSeconds;
    const kit::Value stored = OrderPayment::pendingOrders();
    const kit::Value fresh = keptOrders([oldest](const kit::Value& order) { return order[kTimeKey].longLongValue() >= oldest; });
    if (fresh.size() != stored.size())
        storePendingOrders(fresh);
    return fresh;
}

// The fresh pending orders whose outcome is not known.
kit::Value ordersInDoubt()
{
    const kit::Value fresh = freshOrders();
    kit::Value inDoubt = kit::Value::list();
    for (std::size_t index = 0; index < fresh.size(); ++index) {
        if (!outcomeKnown(fresh[index]))
            inDoubt.append(fresh[index]);
    }
    return inDoubt;
}

// The payments under way, by token: one for each order asked about, so that
// a resumed order joins the payment still asking about it.
std::map<std::string, std::shared_ptr<OrderPayment>>& underWay()
{
    // Entries leave this table only in told(), and all of them in resetShared().
    static std::map<std::string, std::shared_ptr<OrderPayment>> payments;
    return payments;
}

}

std::shared_ptr<OrderPayment> OrderPayment::start(Placing placing, Report report)
{
    kit::Value dictionary = placing.order.dictionary();
    // The stored request keeps no session; send() adds the current one to each request.
    dictionary.remove("sid");
    dictionary.set(RequestToken::kKey, RequestToken::make());
    kit::Value pending = kit::Value::dictionary();
    pending.set(kOrderKey, dictionary);
    pending.set(kCostKey, placing.cost);
    pending.set(kNameKey, placing.name);
    pending.set(kTimeKey, now());
    // Keeps every stored order and appends the new one.
    kit::Value orders = keptOrders([](const kit::Value&) { return true; });
    orders.append(pending);
    storePendingOrders(orders);
    // On disk before it goes: the program may end at any moment after the
    // send, and the next launch must find the order to ask about it.
    kit::UserDefaults::standardUserDefaults().synchronize();

    // The token is new, so this always makes and registers a new payment.
    auto payment = under(pending);
    // confirmedOn_ is set before the round begins, so beginRound() does not count the confirming
    // screen as asking from elsewhere.
    payment->confirmedOn_ = placing.screen;
    // This is the only round that follows the order until its outcome, so the confirmation keeps
    // hearing about it after a StillPending end.
    payment->beginRound({.telling = Telling::All,
                         .following = Following::UntilOutcome,
                         .report = std::move(report),
                         .ended = nullptr,
                         .screen = std::move(placing.screen)});
    return payment;
}

kit::Value OrderPayment::pendingOrders()
{
    return kit::UserDefaults::standardUserDefaults().objectForKey(kPendingOrdersKey);
}

bool OrderPayment::isInDoubt()
{
    return ordersInDoubt().size() > 0;
}

std::shared_ptr<OrderPayment> OrderPayment::under(const kit::Value& pending)
{
    auto& payments = underWay();
    const std::string token = tokenOf(pending);
    if (const auto found = payments.find(token); found != payments.end())
        return found->second;
    auto payment = std::make_shared<OrderPayment>(Token(), pending);
    payments.emplace(token, payment);
    return payment;
}

void OrderPayment::resumePending()
{
    // Orders still in doubt get a round with no report and no screen. A settled order is told
    // again only when no payment is under way for its token; one under way is already telling the
    // outcome or waiting for it to be seen.
    const kit::Value fresh = freshOrders();
    for (std::size_t index = 0; index < fresh.size(); ++index) {
        const kit::Value& pending = fresh[index];
        if (!outcomeKnown(pending)) {
            under(pending)->beginRound({.telling = Telling::AllButStillPending,
                                        .following = Following::UntilRoundEnds,
                                        .report = nullptr,
                                        .ended = nullptr,
                                        .screen = {}});
        } else if (!underWay().contains(tokenOf(pending))) {
            under(pending)->tellKept(keptProgress(pending[kOutcomeKey]));
        }
    }
}

bool OrderPayment::settlePending(const std::weak_ptr<kit::View>& screen, std::function<void()> done)
{
    // Every ending round decrements the shared counter, and done runs on the last one. For
    // example, with two orders in doubt the counter starts at 2 and done runs when the second
    // round ends. A payment that has already ended calls ended at once from beginRound(), so the
    // count still reaches zero.
    const kit::Value inDoubt = ordersInDoubt();
    if (!inDoubt.size())
        return false;
    const auto roundsLeft = std::make_shared<std::size_t>(inDoubt.size());
    const auto ended = [roundsLeft, done = std::move(done)] {
        if (--*roundsLeft == 0 && done)
            done();
    };
    for (std::size_t index = 0; index < inDoubt.size(); ++index)
        under(inDoubt[index])->beginRound({.telling = Telling::All,
                                           .following = Following::UntilRoundEnds,
                                           .report = nullptr,
                                           .ended = ended,
                                           .screen = screen});
    return true;
}

void OrderPayment::stopWatching()
{
    // Open rounds keep running. Once they end, failed() stops resending and serviceAnswered()
    // ignores notifications; the observer itself stays registered.
    for (const auto& entry : underWay()) {
        entry.second->watching_ = false;
        entry.second->awaitingService_ = false;
    }
}

void OrderPayment::resetShared()
{
    // Marking each payment ended makes late replies, failures and scheduled resends return early.
    // Rounds and followers are dropped without being called, and the stored orders are left as
    // they are.
    for (const auto& entry : underWay()) {
        entry.second->ended_ = true;
        entry.second->rounds_.clear();
        entry.second->awaitingOutcome_.clear();
        entry.second->stopObservingTheService();
    }
    underWay().clear();
}

// token_ is read from pending_ after the move, which works because pending_ is declared before
// token_.
OrderPayment::OrderPayment(Token, kit::Value pending)
    : pending_(std::move(pending))
    , token_(tokenOf(pending_))
{
}

// Codes outside these six give nothing. tell() then shows no toast and runs shown at once.
std::optional<std::string> OrderPayment::refusalText(int code)
{
    static const std::map<int, std::string> texts = {
        {AwardUI::kNotEnoughBeansCode, "报告金主,金豆不足"},
        {AwardUI::kOutOfStockCode, "报告金主,库存不足"},
        {AwardUI::kLimitReachedCode, "报告金主,奖品限兑"},
        {AwardUI::kWithdrawnCode, "报告金主,奖品下架"},
        {AwardUI::kOrderNotMadeCode, "报告金主,生成订单失败"},
        {AwardUI::kLedgerNotWrittenCode, "报告金主,生成消费记录失败"},
    };
    const auto text = texts.find(code);
    if (text == texts.end())
        return std::nullopt;
    return text->second;
}

void OrderPayment::tell(const Progress& progress, const Askers& askers, std::function<void()> shown)
{
    // The bare toast is for the order confirmed on the screen in front;
    // anywhere else the user would take it for whatever shows there.
    if (askers.anotherScreen || !isInFront(confirmedOn_)) {
        // NotPlaced is chosen once any round, now or earlier, asked from a screen other than the
        // confirming one. tellKept() passes empty askers, and confirmedOn_ is unknown after a
        // restart, so a kept outcome always goes to the alert.
        const auto chosen = askers.anotherScreen || askedElsewhere_ ? EarlierOrderAlert::ChosenPrize::NotPlaced
                                                                    : EarlierOrderAlert::ChosenPrize::None;
        // The alert is held in alert_ until told() releases it.
        alert_ = EarlierOrderAlert::show(progress, pending_[kNameKey].stringValue(), chosen, std::move(shown));
        return;
    }
    switch (progress.state) {
    case State::Paid:
        // The status reads "-" followed by the beans spent, for example "-300" for 300.
        ToastQueue::showTipMessageWithStatus(kPaidText, image(kPaidImage),
                                             std::string("-").append(std::to_string(progress.spent)), image(kBeanImage),
                                             std::move(shown));
        return;
    case State::Refused:
        if (const auto text = refusalText(progress.code))
            ToastQueue::showTipMessageWithStatus(*text, image(kRefusalImage), std::move(shown));
        else if (shown)
            shown();
        return;
    case State::StillPending:
        ToastQueue::showTipMessageWithStatus(kStillPendingText, image(kRefusalImage), std::move(shown));
        return;
    // Interim states are never shown, and shown does not run for them.
    case State::Sending:
    case State::Unsure:
        return;
    }
}

OrderPayment::Askers OrderPayment::askersOf(const std::vector<Round>& rounds) const
{
    // Rounds without a live screen, such as a login's round or one whose screen has closed, count
    // as neither asker.
    Askers askers;
    const auto confirmedOn = confirmedOn_.lock();
    for (const Round& round : rounds) {
        const auto screen = round.screen.lock();
        if (!screen)
            continue;
        if (screen == confirmedOn)
            askers.confirmingScreen = true;
        else
            askers.anotherScreen = true;
    }
    return askers;
}

void OrderPayment::beginRound(Round round)
{
    // A payment that has ended takes no new round. The round's ended still runs, without any
    // report.
    if (ended_) {
        if (round.ended)
            round.ended();
        return;
    }
    // Failures are counted across all open rounds and reset only when none is open. For example,
    // if round A has failed twice and round B joins, the next failure reaches kMostSends and ends
    // both rounds.
    if (rounds_.empty())
        roundFailures_ = 0;
    if (const auto asking = round.screen.lock(); asking && asking != confirmedOn_.lock())
        askedElsewhere_ = true;
    rounds_.push_back(std::move(round));
    // A new round renews the watch and replaces any wait for the service with a send. If a request
    // is already in flight or a resend is scheduled, the round rides on that one.
    watching_ = true;
    awaitingService_ = false;
    if (!inFlight_ && !resendScheduled_)
        send();
}

void OrderPayment::send()
{
    ++sends_;
    // sendNumber_ marks the latest request, so failed() ignores failures of older ones.
    const std::uint64_t number = ++sendNumber_;
    inFlight_ = true;
    lastSendTime_ = kit::Clock::now();
    kit::Value dictionary = pending_[kOrderKey];
    // A resend after a new login carries the session stored now.
    dictionary.set("sid", MyUserDefault::standardUserDefaults().getSid());
    const ServiceRequest order = AwardUI::payOrderAgain(std::move(dictionary));
    const auto me = shared_from_this();
    // The reply is read off the main thread by AwardUI::readPayOrder. The callbacks hold the
    // payment alive until the request ends. A reply that says neither paid nor refused counts as a
    // failure that is not a time-out.
    const auto connection = order.sendReadInBackground(
        &AwardUI::readPayOrder,
        [me, number](const AwardUI::OrderAnswer& answer) {
            if (answer.outcome == AwardUI::OrderOutcome::Unknown)
                me->failed(number, false);
            else
                me->answered(answer);
        },
        [me, number](const kit::Error& error) { me->failed(number, AsynURLConnection::isTimeout(error)); });
    // No connection counts as a plain failure, so the resend waits kResendDelaySeconds.
    if (!connection)
        failed(number, false);
}

// Any send's reply settles the order, a late one of an earlier send too.
void OrderPayment::answered(const AwardUI::OrderAnswer& answer)
{
    // The reply is not checked against sendNumber_, so a late reply to an older send still settles
    // the order.
    if (ended_)
        return;
    if (answer.outcome == AwardUI::OrderOutcome::Paid)
        paid(answer);
    else
        refused(answer.code);
}

// Only the first failure of the latest send counts: the client reports a
// transport error and then its own time-out for the same request.
void OrderPayment::failed(std::uint64_t sendNumber, bool timedOut)
{
    // Counting with kMostSends = 3: the first and second failures report Unsure and resend, and
    // the third ends the rounds with StillPending. Failures after the rounds have ended count
    // toward nothing.
    if (ended_ || !inFlight_ || sendNumber != sendNumber_)
        return;
    inFlight_ = false;
    if (!rounds_.empty()) {
        if (++roundFailures_ < kMostSends) {
            reportToRounds({.state = State::Unsure});
            sendAgainAfter(timedOut ? 0 : kResendDelaySeconds);
            return;
        }
        endRounds({.state = State::StillPending});
    }
    // Once the rounds are over, the order is asked about again only while it is watched.
    if (!watching_)
        return;
    if (timedOut)
        sendAgainAfter(0);
    else
        awaitTheService();
}

void OrderPayment::sendAgainAfter(double seconds)
{
    // While set, this flag stops beginRound() and serviceAnswered() from starting another send.
    resendScheduled_ = true;
    kit::RunLoop::main().perform(
        [me = shared_from_this()] {
            me->resendScheduled_ = false;
            // The resend goes only if the payment has not ended, nothing is in flight, and someone
            // still wants an answer.
            if (!me->ended_ && !me->inFlight_ && (me->watching_ || !me->rounds_.empty()))
                me->send();
        },
        seconds);
}

// The service answering any request says that it can be reached again.
void OrderPayment::awaitTheService()
{
    // The observer is registered once, through a weak pointer, so the notification center never
    // keeps the payment alive.
    awaitingService_ = true;
    if (observingService_)
        return;
    observingService_ = true;
    const std::weak_ptr<OrderPayment> weak = shared_from_this();
    kit::NotificationCenter::defaultCenter().addObserver(
        weak, ServiceAnswered::kNotification, [weak](const kit::Notification&) {
            if (const auto me = weak.lock())
                me->serviceAnswered();
        });
}

void OrderPayment::serviceAnswered()
{
    if (!awaitingService_ || inFlight_ || resendScheduled_)
        return;
    awaitingService_ = false;
    // The wait keeps at least kResendDelaySeconds between sends. With the last send at 100 and the
    // clock at 102 it waits 3 seconds; at 110 it sends at once.
    sendAgainAfter(std::max(0.0, lastSendTime_ + kResendDelaySeconds - kit::Clock::now()));
}

void OrderPayment::stopObservingTheService()
{
    awaitingService_ = false;
    observingService_ = false;
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void OrderPayment::paid(const AwardUI::OrderAnswer& answer)
{
    // The balance is left out on purpose, because the reply repeats the balance from the token's
    // first outcome.
    MoneyMoved::post({.balance = std::nullopt, .beansMoved = true, .ordersChanged = true});
    // If the reply lacks NeedBean, the stored cost is used, so a cost of 500 gives spent 500.
    settle({.state = State::Paid, .spent = answer.needBean.value_or(pending_[kCostKey].longLongValue())});
}

void OrderPayment::refused(int code)
{
    settle({.state = State::Refused, .code = code});
}

void OrderPayment::settle(const Progress& progress)
{
    // Held to the end: an outcome told at once (a refusal without a text)
    // takes the payment out of the table that may be the last to hold it.
    const auto me = shared_from_this();
    // Setting ended_ first makes replies and rounds that arrive while the outcome is being told
    // return at once.
    ended_ = true;
    stopObservingTheService();
    // The outcome is stored before it is told, so a close during the telling leaves it for
    // resumePending() to tell after the next login.
    keepOutcome(progress);
    // The askers are taken before endRounds() empties rounds_.
    const Askers asked = askersOf(rounds_);
    const std::weak_ptr<OrderPayment> weak = me;
    tell(progress, asked, [weak] {
        if (const auto me = weak.lock())
            me->told();
    });
    if (progress.state == State::Paid && asked.confirmingScreen && isInFront(confirmedOn_))
        kit::NotificationCenter::defaultCenter().post(kPopViewNotification);
    endRounds(progress);
    // The exchange empties the followers first, so each one hears the outcome exactly once.
    for (const Report& report : std::exchange(awaitingOutcome_, {}))
        report(progress);
}

void OrderPayment::tellKept(const Progress& progress)
{
    // With ended_ set, any round begun later ends at once.
    ended_ = true;
    const std::weak_ptr<OrderPayment> weak = shared_from_this();
    tell(progress, {}, [weak] {
        if (const auto me = weak.lock())
            me->told();
    });
}

void OrderPayment::keepOutcome(const Progress& progress) const
{
    changeStoredOrder(token_, [&](kit::Value& order) { order.set(kOutcomeKey, storedOutcome(progress)); });
}

void OrderPayment::told()
{
    alert_.reset();
    forget();
    auto& payments = underWay();
    // The entry is erased only if it still points to this object, so a payment made for the same
    // token after resetShared() stays in the table.
    if (const auto found = payments.find(token_); found != payments.end() && found->second.get() == this)
        payments.erase(found);
}

void OrderPayment::reportToRounds(const Progress& progress)
{
    for (const Round& round : rounds_) {
        if (round.report)
            round.report(progress);
    }
}

void OrderPayment::endRounds(const Progress& progress)
{
    // rounds_ is emptied before any callback runs, so a round begun from a callback is not ended
    // along with these.
    const std::vector<Round> ending = std::exchange(rounds_, {});
    const bool stillPending = progress.state == State::StillPending;
    // A StillPending end is told once, and only if some ending round tells everything. Login
    // rounds on their own stay silent. Paid and refused outcomes are told by settle(), not here.
    const bool told = stillPending && std::any_of(ending.begin(), ending.end(), [](const Round& round) {
                          return round.telling == Telling::All;
                      });
    if (told)
        tell(progress, askersOf(ending), nullptr);
    for (const Round& round : ending) {
        if (round.report)
            round.report(progress);
        // Only a StillPending end turns a round that follows until the outcome into a follower
        // that waits for settle().
        if (stillPending && round.report && round.following == Following::UntilOutcome)
            awaitingOutcome_.push_back(round.report);
        if (round.ended)
            round.ended();
    }
}

void OrderPayment::forget() const
{
    // Rewrites the stored list without this token; an empty result removes the key.
    storePendingOrders(keptOrders([this](const kit::Value& order) { return tokenOf(order) != token_; }));
}
