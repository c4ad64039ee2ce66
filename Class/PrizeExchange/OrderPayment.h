#pragma once

#include "Foundation/Value.h"
#include "Wire/AwardUI.h"
#include "Wire/ServiceRequest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One order's payment (AwardUI PayOrder), from the tap on "确定" until its
// outcome is known, and the one owner of that outcome. The order is named by
// a request token made once for it and is kept, with the token, among the
// pending orders of the settings store (pendingOrders()) before it is first
// sent; the service answers every send of a token with the first outcome, so
// the same order is never placed twice however often it goes.
//
// At most one order is in doubt: while any order's outcome is unknown
// (isInDoubt(), also for an order kept over a restart) the prize screens
// place no new one; they ask about the pending orders first
// (settlePending()) and the user orders again once that is over.
//
// Asking goes in rounds. A round sends the order and, after a time-out, a
// transport error or a reply that says neither paid nor refused, sends it
// again with the same token: at once after a time-out (which waited already),
// kResendDelaySeconds after anything else; the owner hears Unsure. After
// kMostSends sends without an outcome the round ends with StillPending (told
// as "兑换结果确认中，请勿重复兑换" when the round asked for it) and the order
// is watched: a late reply of any earlier send still settles it, a send that
// timed out goes again at once (so that the moment a stalled service answers
// the outcome comes), and after any other failure the order is asked about
// again as soon as the service answers any request, no sooner than
// kResendDelaySeconds after its last send. A new round starts with the
// user's next try (settlePending()) and with every login (resumePending()),
// and the watch ends when the application leaves the foreground. An order
// left pending longer than kPendingSeconds is dropped rather than sent: the
// service keeps a token's outcome for longer, and a resend after that could
// place the order anew.
//
// Each outcome is told once, whoever waits for it: a paid order's toast names
// the beans the service charged ("NeedBean"), a refusal's its reason; the
// toasts wait their turn (ToastQueue), so the outcomes of several orders each
// reach the user. A paid
// order then posts "changeUserBean" and "popview" (an open form or detail
// opens the exchange records); a paid or refused order leaves the pending
// list. The balance is never taken from an order's reply, which repeats the
// first outcome of its token with the balance of that time: the paid reply
// makes the balance's owner ask the service for it once (MoneyMoved,
// BeanBalance), and "changeUserBean" shows the balance stored. Each send's
// reply is parsed once, off the main thread. Main thread only.
class OrderPayment : public std::enable_shared_from_this<OrderPayment> {
public:
    static constexpr double kResendDelaySeconds = 5;
    static constexpr int kMostSends = 3;
    static constexpr long long kPendingSeconds = 7 * 24 * 60 * 60;
    static constexpr const char* kChangeUserBeanNotification = "changeUserBean";
    static constexpr const char* kPopViewNotification = "popview";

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
    // "NeedBean". The caller makes sure first that no order is in doubt.
    static std::shared_ptr<OrderPayment> start(const ServiceRequest& order, long long cost, Report report);

    // Whether any order's outcome is unknown.
    static bool isInDoubt();
    // Starts a round for every pending order, each with its own token,
    // telling each outcome but that it is still pending. After each login.
    static void resumePending();
    // Starts a round for every pending order that tells every outcome, also
    // that it is still pending, and runs `done` once each round has ended.
    // False, and nothing runs, when no order is in doubt.
    static bool settlePending(std::function<void()> done);
    // Ends the watch of the pending orders (the application leaves the
    // foreground); the next login asks again.
    static void stopWatching();
    // Forgets the payments under way, as the end of the program does: their
    // late replies and resends come to nothing, and the pending orders stay
    // stored. For tests that start the program again.
    static void resetShared();

    // The toast of an outcome: the beans spent, a refusal's reason, or that
    // the outcome is still being checked; nothing for the other states.
    // Queued behind a toast that shows.
    static void tell(const Progress& progress);
    // The toast of a refusal's code; nothing for a code without one.
    static std::optional<std::string> refusalText(int code);

    struct Token {
        explicit Token() = default;
    };
    OrderPayment(Token, kit::Value pending);

    // The orders whose outcome is not known yet, as the settings store keeps
    // them: a list of {"Order": the request dictionary with its token,
    // "Cost", "Time"}; nothing when there are none.
    static kit::Value pendingOrders();

    const std::string& requestToken() const { return token_; }
    int sends() const { return sends_; }

private:
    enum class Telling { AllButStillPending, All };
    struct Round {
        Telling telling = Telling::All;
        Report report;
        std::function<void()> ended;
    };

    // The payment under way for `pending`, made when there is none.
    static std::shared_ptr<OrderPayment> under(const kit::Value& pending);
    void beginRound(Round round);
    void send();
    void answered(const AwardUI::OrderAnswer& answer);
    void failed(std::uint64_t sendNumber, bool timedOut);
    void sendAgainAfter(double seconds);
    void awaitTheService();
    void serviceAnswered();
    void stopObservingTheService();
    void paid(const AwardUI::OrderAnswer& answer);
    void refused(int code);
    // Ends the payment with its outcome, told once, to every round waiting.
    void settle(const Progress& progress);
    void reportToRounds(const Progress& progress);
    void endRounds(const Progress& progress);
    void forget() const;

    // {"Order": the request dictionary with its token, "Cost", "Time"}.
    kit::Value pending_;
    std::string token_;
    std::vector<Round> rounds_;
    int sends_ = 0;
    int roundFailures_ = 0;
    std::uint64_t sendNumber_ = 0;
    bool inFlight_ = false;
    bool resendScheduled_ = false;
    bool watching_ = false;
    bool awaitingService_ = false;
    bool observingService_ = false;
    double lastSendTime_ = 0;
    bool ended_ = false;
};
