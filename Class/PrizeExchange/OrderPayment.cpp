#include "PrizeExchange/OrderPayment.h"

#include "Base/AsynURLConnection.h"
#include "Base/MyUserDefault.h"
#include "Foundation/Clock.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "LB_Utilities/ToastQueue.h"
#include "UI/Screen.h"
#include "Wire/RequestToken.h"
#include "Wire/ServiceAnswered.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

// The settings key of the pending orders: a list of dictionaries, each
// {"Order": the request dictionary with its token, "Cost", "Time"}.
constexpr const char* kPendingOrdersKey = "PendingOrders";
constexpr const char* kOrderKey = "Order";
constexpr const char* kCostKey = "Cost";
constexpr const char* kTimeKey = "Time";
constexpr const char* kPaidText = "恭喜您兑换成功";
constexpr const char* kStillPendingText = "兑换结果确认中，请勿重复兑换";
constexpr const char* kPaidImage = "icon_yes.png";
constexpr const char* kBeanImage = "tipBean.png";
constexpr const char* kRefusalImage = "laba.png";

std::shared_ptr<const kit::Image> image(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

long long now()
{
    return static_cast<long long>(kit::Clock::now());
}

std::string tokenOf(const kit::Value& pending)
{
    return pending[kOrderKey][RequestToken::kKey].stringValue();
}

// The pending orders, with those `keep` refuses left out.
template <class Keep>
kit::Value keptOrders(Keep keep)
{
    kit::Value kept = kit::Value::list();
    const kit::Value stored = OrderPayment::pendingOrders();
    for (std::size_t index = 0; index < stored.size(); ++index) {
        if (keep(stored[index]))
            kept.append(stored[index]);
    }
    return kept;
}

void storePendingOrders(const kit::Value& orders)
{
    auto& settings = kit::UserDefaults::standardUserDefaults();
    if (orders.size())
        settings.setObject(orders, kPendingOrdersKey);
    else
        settings.removeObjectForKey(kPendingOrdersKey);
}

// The pending orders young enough to be sent again; older ones are dropped.
kit::Value freshOrders()
{
    const long long oldest = now() - OrderPayment::kPendingSeconds;
    const kit::Value stored = OrderPayment::pendingOrders();
    const kit::Value fresh = keptOrders([oldest](const kit::Value& order) { return order[kTimeKey].longLongValue() >= oldest; });
    if (fresh.size() != stored.size())
        storePendingOrders(fresh);
    return fresh;
}

// The payments under way, by token: one for each order asked about, so that
// a resumed order joins the payment still asking about it.
std::map<std::string, std::shared_ptr<OrderPayment>>& underWay()
{
    static std::map<std::string, std::shared_ptr<OrderPayment>> payments;
    return payments;
}

}

std::shared_ptr<OrderPayment> OrderPayment::start(const ServiceRequest& order, long long cost, Report report)
{
    kit::Value dictionary = order.dictionary();
    dictionary.remove("sid");
    dictionary.set(RequestToken::kKey, RequestToken::make());
    kit::Value pending = kit::Value::dictionary();
    pending.set(kOrderKey, dictionary);
    pending.set(kCostKey, cost);
    pending.set(kTimeKey, now());
    kit::Value orders = keptOrders([](const kit::Value&) { return true; });
    orders.append(pending);
    storePendingOrders(orders);

    auto payment = under(pending);
    payment->beginRound({.telling = Telling::All, .report = std::move(report), .ended = nullptr});
    return payment;
}

kit::Value OrderPayment::pendingOrders()
{
    return kit::UserDefaults::standardUserDefaults().objectForKey(kPendingOrdersKey);
}

bool OrderPayment::isInDoubt()
{
    return freshOrders().size() > 0;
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
    const kit::Value fresh = freshOrders();
    for (std::size_t index = 0; index < fresh.size(); ++index)
        under(fresh[index])->beginRound({.telling = Telling::AllButStillPending, .report = nullptr, .ended = nullptr});
}

bool OrderPayment::settlePending(std::function<void()> done)
{
    const kit::Value fresh = freshOrders();
    if (!fresh.size())
        return false;
    const auto roundsLeft = std::make_shared<std::size_t>(fresh.size());
    const auto ended = [roundsLeft, done = std::move(done)] {
        if (--*roundsLeft == 0 && done)
            done();
    };
    for (std::size_t index = 0; index < fresh.size(); ++index)
        under(fresh[index])->beginRound({.telling = Telling::All, .report = nullptr, .ended = ended});
    return true;
}

void OrderPayment::stopWatching()
{
    for (const auto& entry : underWay()) {
        entry.second->watching_ = false;
        entry.second->awaitingService_ = false;
    }
}

void OrderPayment::resetShared()
{
    for (const auto& entry : underWay()) {
        entry.second->ended_ = true;
        entry.second->rounds_.clear();
        entry.second->stopObservingTheService();
    }
    underWay().clear();
}

OrderPayment::OrderPayment(Token, kit::Value pending)
    : pending_(std::move(pending))
    , token_(tokenOf(pending_))
{
}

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

void OrderPayment::tell(const Progress& progress)
{
    switch (progress.state) {
    case State::Paid:
        ToastQueue::showTipMessageWithStatus(kPaidText, image(kPaidImage),
                                             std::string("-").append(std::to_string(progress.spent)), image(kBeanImage));
        return;
    case State::Refused:
        if (const auto text = refusalText(progress.code))
            ToastQueue::showTipMessageWithStatus(*text, image(kRefusalImage));
        return;
    case State::StillPending:
        ToastQueue::showTipMessageWithStatus(kStillPendingText, image(kRefusalImage));
        return;
    case State::Sending:
    case State::Unsure:
        return;
    }
}

void OrderPayment::beginRound(Round round)
{
    if (ended_)
        return;
    if (rounds_.empty())
        roundFailures_ = 0;
    rounds_.push_back(std::move(round));
    watching_ = true;
    awaitingService_ = false;
    if (!inFlight_ && !resendScheduled_)
        send();
}

void OrderPayment::send()
{
    ++sends_;
    const std::uint64_t number = ++sendNumber_;
    inFlight_ = true;
    lastSendTime_ = kit::Clock::now();
    kit::Value dictionary = pending_[kOrderKey];
    // A resend after a new login carries the session stored now.
    dictionary.set("sid", MyUserDefault::standardUserDefaults().getSid());
    const ServiceRequest order = AwardUI::payOrderAgain(std::move(dictionary));
    const auto me = shared_from_this();
    const auto connection = order.sendReadInBackground(
        &AwardUI::readPayOrder,
        [me, number](const AwardUI::OrderAnswer& answer) {
            if (answer.outcome == AwardUI::OrderOutcome::Unknown)
                me->failed(number, false);
            else
                me->answered(answer);
        },
        [me, number](const kit::Error& error) { me->failed(number, AsynURLConnection::isTimeout(error)); });
    if (!connection)
        failed(number, false);
}

// Any send's reply settles the order, a late one of an earlier send too.
void OrderPayment::answered(const AwardUI::OrderAnswer& answer)
{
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
    if (!watching_)
        return;
    if (timedOut)
        sendAgainAfter(0);
    else
        awaitTheService();
}

void OrderPayment::sendAgainAfter(double seconds)
{
    resendScheduled_ = true;
    kit::RunLoop::main().perform(
        [me = shared_from_this()] {
            me->resendScheduled_ = false;
            if (!me->ended_ && !me->inFlight_ && (me->watching_ || !me->rounds_.empty()))
                me->send();
        },
        seconds);
}

// The service answering any request says that it can be reached again.
void OrderPayment::awaitTheService()
{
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
    settle({.state = State::Paid, .spent = answer.needBean.value_or(pending_[kCostKey].longLongValue())});
    auto& center = kit::NotificationCenter::defaultCenter();
    center.post(kChangeUserBeanNotification);
    center.post(kPopViewNotification);
}

void OrderPayment::refused(int code)
{
    settle({.state = State::Refused, .code = code});
}

void OrderPayment::settle(const Progress& progress)
{
    ended_ = true;
    forget();
    stopObservingTheService();
    // Held until the outcome has been told: the table of payments under way
    // may have been the last to hold it.
    const auto me = shared_from_this();
    underWay().erase(token_);
    tell(progress);
    endRounds(progress);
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
    const std::vector<Round> ending = std::exchange(rounds_, {});
    const bool stillPending = progress.state == State::StillPending;
    const bool told = stillPending && std::any_of(ending.begin(), ending.end(), [](const Round& round) {
                          return round.telling == Telling::All;
                      });
    if (told)
        tell(progress);
    for (const Round& round : ending) {
        if (round.report)
            round.report(progress);
        if (round.ended)
            round.ended();
    }
}

void OrderPayment::forget() const
{
    storePendingOrders(keptOrders([this](const kit::Value& order) { return tokenOf(order) != token_; }));
}
