#pragma once

#include "PrizeExchange/OrderPayment.h"
#include "UI/AlertView.h"

#include <functional>
#include <memory>
#include <string>

// What a user who asked for a new order is told of an earlier one: while an
// order is in doubt, a tap on "立即兑换" or "确定" for another prize asks
// about that order instead of placing the new one, and its outcome comes to
// a user who is thinking of the prize just chosen. One alert says both: its
// title is the outcome as the order's own toast says it ("恭喜您兑换成功",
// a refusal's reason, or that it is still being checked), its message names
// the earlier order, what it cost, and that the new one was not placed.
//
// Whoever shows the alert holds what show() returns until `answered` has
// run (the alert holds its delegate weakly). Main thread only.
class EarlierOrderAlert : public kit::AlertViewDelegate {
public:
    static constexpr const char* kButtonTitle = "好的，我知道了";
    // The title of a refusal whose code has no text of its own.
    static constexpr const char* kRefusedTitle = "报告金主,兑换未成功";

    // Shows the alert of `progress` for the order the user knows as
    // `name`; `answered` runs once the user has answered it.
    static std::shared_ptr<EarlierOrderAlert> show(const OrderPayment::Progress& progress, const std::string& name,
                                                   std::function<void()> answered);

    static std::string titleOf(const OrderPayment::Progress& progress);
    static std::string messageOf(const OrderPayment::Progress& progress, const std::string& name);

    struct Token {
        explicit Token() = default;
    };
    EarlierOrderAlert(Token, std::function<void()> answered);

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    std::function<void()> answered_;
};
