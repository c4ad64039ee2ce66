#pragma once

#include "Foundation/Value.h"
#include "Wire/AwardUI.h"
#include "Wire/ServiceRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// One order's payment (AwardUI PayOrder), from the tap on "确定" until its
// outcome is known. The order is named by a request token made once for it
// and is kept, with the token, among the pending orders of the settings
// store (pendingOrders()) before it is first sent; the service answers every
// send of a token with the first outcome, so the same order is never placed
// twice however often it goes.
//
// A time-out, a transport error or a reply that says neither paid nor
// refused leaves the outcome unknown: the owner hears Unsure, and the same
// order with the same token goes again after kResendDelaySeconds, up to
// kMostSends sends in all. When they run out the owner hears StillPending
// and the order stays pending. resumePending(), which the application calls
// after each login (at launch, when the network is back, on returning to the
// foreground), sends every pending order again with its token; one resumed
// while its own payment still runs is harmless, as both get the same
// outcome. An order left pending longer than kPendingSeconds is dropped
// rather than sent: the service keeps a token's outcome for longer, and a
// resend after that could place the order anew.
//
// A paid order stores the balance the service counted after it ("Bean"; the
// stored balance less the cost when the reply lacks it, never below 0) and
// posts "changeUserBean"; a paid or refused order leaves the pending list.
// tell() shows the toast of an outcome. A payment holds itself while a
// request or a resend is under way and reports to a callback it holds.
// Main thread only.
class OrderPayment : public std::enable_shared_from_this<OrderPayment> {
public:
    static constexpr double kResendDelaySeconds = 5;
    static constexpr int kMostSends = 3;
    static constexpr long long kPendingSeconds = 7 * 24 * 60 * 60;
    static constexpr const char* kChangeUserBeanNotification = "changeUserBean";

    enum class State { Sending, Unsure, Paid, Refused, StillPending };
    struct Progress {
        State state = State::Sending;
        // Paid: the beans the order cost, as the service counted them.
        long long spent = 0;
        // Refused: the service's code.
        int code = 0;
    };
    using Report = std::function<void(const Progress&)>;

    // A new order: `order` (a PayOrder request) under a new token. `cost` is
    // the price the confirmation showed, used only when a paid reply lacks
    // "NeedBean".
    static std::shared_ptr<OrderPayment> start(const ServiceRequest& order, long long cost, Report report);
    // Sends every pending order again, each with its own token, telling each
    // outcome but StillPending with tell().
    static void resumePending();

    // The toast of an outcome: the beans spent, a refusal's reason, or that
    // the outcome is still being checked; nothing for the other states.
    static void tell(const Progress& progress);
    // The toast of a refusal's code; nothing for a code without one.
    static std::optional<std::string> refusalText(int code);

    struct Token {
        explicit Token() = default;
    };
    OrderPayment(Token, kit::Value pending, Report report);

    // The orders whose outcome is not known yet, as the settings store keeps
    // them: a list of {"Order": the request dictionary with its token,
    // "Cost", "Time"}; nothing when there are none.
    static kit::Value pendingOrders();

    const std::string& requestToken() const { return token_; }
    int sends() const { return sends_; }

private:
    void send();
    void answered(const AwardUI::OrderAnswer& answer);
    void unknown();
    void paid(const AwardUI::OrderAnswer& answer);
    void forget() const;

    // {"Order": the request dictionary with its token, "Cost", "Time"}.
    kit::Value pending_;
    std::string token_;
    Report report_;
    int sends_ = 0;
    bool ended_ = false;
    bool resendPending_ = false;
};
