#pragma once

#include "PrizeExchange/OrderPayment.h"
#include "UI/AlertView.h"

#include <functional>
#include <memory>
#include <string>

// How an order is told to a user who is not looking at the screen it was
// confirmed on: a tap on "立即兑换" or "确定" for another prize while the
// order was in doubt asked about it, or its outcome came while the user was
// elsewhere, or at a later launch. Whatever the user sees then is not that
// order, so one alert says it all: its title is the outcome as the order's
// own toast says it ("恭喜您兑换成功", a refusal's reason, or that it is
// still being checked), its message names the earlier order and what it
// cost, and, when the user had chosen another prize meanwhile, whether that
// one was placed (it never is while an order is in doubt).
//
// Whoever shows the alert holds what show() returns until `answered` has
// run (the alert holds its delegate weakly). Main thread only.
class EarlierOrderAlert : public kit::AlertViewDelegate {
public:
    static constexpr const char* kButtonTitle = "好的，我知道了";
    // The title of a refusal whose code has no text of its own.
    static constexpr const char* kRefusedTitle = "报告金主,兑换未成功";

    // Whether the user chose another prize while the order was in doubt.
    enum class ChosenPrize { None, NotPlaced };

    // Shows the alert of `progress` for the order the user knows as
    // `name`; `answered` runs once the user has answered it.
    static std::shared_ptr<EarlierOrderAlert> show(const OrderPayment::Progress& progress, const std::string& name,
                                                   ChosenPrize chosen, std::function<void()> answered);

    static std::string titleOf(const OrderPayment::Progress& progress);
    static std::string messageOf(const OrderPayment::Progress& progress, const std::string& name,
                                 ChosenPrize chosen);

    struct Token {
        explicit Token() = default;
    };
    EarlierOrderAlert(Token, std::function<void()> answered);

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    std::function<void()> answered_;
};
