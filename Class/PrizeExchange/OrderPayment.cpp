#include "PrizeExchange/OrderPayment.h"

#include "Base/MyUserDefault.h"
#include "Foundation/Clock.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "Foundation/UserDefaults.h"
#include "Graphics/Image.h"
#include "LB_Utilities/StatusBar.h"
#include "UI/Screen.h"
#include "Wire/RequestToken.h"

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

    auto payment = std::make_shared<OrderPayment>(Token(), std::move(pending), std::move(report));
    payment->send();
    return payment;
}

kit::Value OrderPayment::pendingOrders()
{
    return kit::UserDefaults::standardUserDefaults().objectForKey(kPendingOrdersKey);
}

void OrderPayment::resumePending()
{
    const long long oldest = now() - kPendingSeconds;
    const kit::Value fresh = keptOrders([oldest](const kit::Value& order) { return order[kTimeKey].longLongValue() >= oldest; });
    storePendingOrders(fresh);
    for (std::size_t index = 0; index < fresh.size(); ++index)
        std::make_shared<OrderPayment>(Token(), fresh[index], [](const Progress& progress) {
            if (progress.state != State::StillPending)
                tell(progress);
        })->send();
}

OrderPayment::OrderPayment(Token, kit::Value pending, Report report)
    : pending_(std::move(pending))
    , token_(tokenOf(pending_))
    , report_(std::move(report))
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
        StatusBar::showTipMessageWithStatus(kPaidText, image(kPaidImage),
                                            std::string("-").append(std::to_string(progress.spent)), image(kBeanImage));
        return;
    case State::Refused:
        if (const auto text = refusalText(progress.code))
            StatusBar::showTipMessageWithStatus(*text, image(kRefusalImage));
        return;
    case State::StillPending:
        StatusBar::showTipMessageWithStatus(kStillPendingText, image(kRefusalImage));
        return;
    case State::Sending:
    case State::Unsure:
        return;
    }
}

void OrderPayment::send()
{
    ++sends_;
    kit::Value dictionary = pending_[kOrderKey];
    // A resend after a new login carries the session stored now.
    dictionary.set("sid", MyUserDefault::standardUserDefaults().getSid());
    const ServiceRequest order = AwardUI::payOrderAgain(std::move(dictionary));
    const auto me = shared_from_this();
    const auto connection = order.sendReadInBackground(
        &AwardUI::readPayOrder, [me](const AwardUI::OrderAnswer& answer) { me->answered(answer); },
        [me](const kit::Error&) { me->unknown(); });
    if (!connection)
        unknown();
}

void OrderPayment::answered(const AwardUI::OrderAnswer& answer)
{
    if (ended_)
        return;
    switch (answer.outcome) {
    case AwardUI::OrderOutcome::Paid:
        paid(answer);
        return;
    case AwardUI::OrderOutcome::Refused:
        ended_ = true;
        forget();
        report_({.state = State::Refused, .code = answer.code});
        return;
    case AwardUI::OrderOutcome::Unknown:
        unknown();
        return;
    }
}

void OrderPayment::unknown()
{
    if (ended_ || resendPending_)
        return;
    if (sends_ >= kMostSends) {
        ended_ = true;
        report_({.state = State::StillPending});
        return;
    }
    report_({.state = State::Unsure});
    // The run loop holds the timer until it fires, and the timer the payment.
    resendPending_ = true;
    const auto resend = kit::Timer::create(kResendDelaySeconds, false, [me = shared_from_this()](kit::Timer&) {
        me->resendPending_ = false;
        if (!me->ended_)
            me->send();
    });
    kit::RunLoop::main().addTimer(resend, kit::Mode::Default);
}

void OrderPayment::paid(const AwardUI::OrderAnswer& answer)
{
    ended_ = true;
    forget();
    const long long spent = answer.needBean.value_or(pending_[kCostKey].longLongValue());
    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    const long long balance =
        answer.bean.value_or(std::max(0LL, settings.getUserBeanNum().longLongValue() - spent));
    settings.setUserBeanNum(static_cast<long>(balance));
    kit::NotificationCenter::defaultCenter().post(kChangeUserBeanNotification);
    report_({.state = State::Paid, .spent = spent});
}

void OrderPayment::forget() const
{
    storePendingOrders(keptOrders([this](const kit::Value& order) { return tokenOf(order) != token_; }));
}
