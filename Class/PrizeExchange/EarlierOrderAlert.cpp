/*
 * Builds the single alert that tells an order's outcome away from its own screen. show() creates
 * the delegate that owns the `answered` callback, builds a one-button alert from titleOf() and
 * messageOf(), and returns the delegate for the caller to hold. The button's tap runs the callback
 * at most once.
 */
#include "PrizeExchange/EarlierOrderAlert.h"

#include <utility>

namespace {

constexpr const char* kPaidTitle = "恭喜您兑换成功";
constexpr const char* kStillPendingTitle = "兑换结果确认中，请勿重复兑换";
constexpr const char* kNewOrderNotPlaced = "本次兑换尚未提交，可再次兑换。";
constexpr const char* kNewOrderWaits = "本次兑换尚未提交，请稍后再兑换。";

// "您之前兑换的“name”", or the order without its name when it has none
// (an order kept by an earlier version).
std::string earlierOrder(const std::string& name)
{
    // An empty name drops the quoted prize from the sentence.
    if (name.empty())
        return "您之前的兑换";
    return "您之前兑换的“" + name + "”";
}

// The second line, on the prize the user chose meanwhile; none without one.
std::string chosenPrizeLine(EarlierOrderAlert::ChosenPrize chosen, const char* line)
{
    // With None, the message ends after the outcome, with no line about a new order.
    if (chosen == EarlierOrderAlert::ChosenPrize::None)
        return {};
    return std::string("\n") + line;
}

}

std::shared_ptr<EarlierOrderAlert> EarlierOrderAlert::show(const OrderPayment::Progress& progress,
                                                           const std::string& name, ChosenPrize chosen,
                                                           std::function<void()> answered)
{
    auto notice = std::make_shared<EarlierOrderAlert>(Token(), std::move(answered));
    // No cancel title, so the alert has one button and any answer is the acknowledgement.
    const auto alert = kit::AlertView::create(titleOf(progress), messageOf(progress, name, chosen),
                                              std::weak_ptr<kit::AlertViewDelegate>(notice), std::nullopt,
                                              {kButtonTitle});
    alert->show();
    return notice;
}

EarlierOrderAlert::EarlierOrderAlert(Token, std::function<void()> answered) : answered_(std::move(answered)) {}

std::string EarlierOrderAlert::titleOf(const OrderPayment::Progress& progress)
{
    using State = OrderPayment::State;
    switch (progress.state) {
    case State::Paid:
        return kPaidTitle;
    case State::Refused:
        // A refusal code with no text of its own falls back to kRefusedTitle.
        return OrderPayment::refusalText(progress.code).value_or(kRefusedTitle);
    case State::Sending:
    case State::Unsure:
    case State::StillPending:
        break;
    }
    // Sending, Unsure and StillPending all read as still being checked.
    return kStillPendingTitle;
}

std::string EarlierOrderAlert::messageOf(const OrderPayment::Progress& progress, const std::string& name,
                                         ChosenPrize chosen)
{
    using State = OrderPayment::State;
    switch (progress.state) {
    case State::Paid:
        // A paid order that spent 500 beans reads "…已兑换成功，扣除500金豆。", followed by the not-placed
        // line when another prize was chosen.
        return earlierOrder(name) + "已兑换成功，扣除" + std::to_string(progress.spent) + "金豆。" +
               chosenPrizeLine(chosen, kNewOrderNotPlaced);
    case State::Refused:
        return earlierOrder(name) + "未能兑换，没有扣除金豆。" + chosenPrizeLine(chosen, kNewOrderNotPlaced);
    case State::Sending:
    case State::Unsure:
    case State::StillPending:
        break;
    }
    // While the order is still in doubt, a newly chosen prize is told to wait rather than to try
    // again.
    return earlierOrder(name) + "还在确认结果。" + chosenPrizeLine(chosen, kNewOrderWaits);
}

void EarlierOrderAlert::alertViewClickedButtonAtIndex(kit::AlertView& /*alert*/, int /*buttonIndex*/)
{
    // std::exchange clears the callback before it runs, so a second tap, or a call made from
    // inside the callback, runs nothing.
    if (const auto answered = std::exchange(answered_, nullptr))
        answered();
}
