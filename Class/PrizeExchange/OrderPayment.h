#pragma once

#include "Foundation/Value.h"
#include "UI/View.h"
#include "Wire/AwardUI.h"
#include "Wire/ServiceRequest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One order's payment (AwardUI PayOrder), from the tap on "确定" until its
// outcome has been shown to the user, and the one owner of that outcome. The
// order is named by a request token made once for it and is kept, with the
// token and the name the user knows it by, among the pending orders of the
// settings store (pendingOrders()), written to disk before it is first sent;
// the service answers every send of a token with the first outcome, so the
// same order is never placed twice however often it goes.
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
// Each outcome is told once, whoever waits for it. While the screen the
// order was confirmed on is in front and nobody asked about it from another
// screen, its toast tells it there: a paid order's names the beans the
// service charged ("NeedBean"), a refusal's its reason; the toasts wait
// their turn (ToastQueue), so the outcomes of several orders each reach the
// user. Everywhere else the user is looking at something that is not that
// order (another prize asked about it, the user left its screen before the
// outcome came, or the outcome is told at a later launch), so one alert
// (EarlierOrderAlert) names it with the beans charged and, when the user
// chose another prize while it was in doubt, says that the new one was not
// placed. The outcome is kept with the pending order as soon as it is
// known, and the order leaves the pending list only once the user has seen
// it: its toast has had its whole time on the screen before any close was
// asked for, or its alert was answered. An order whose telling a close cut
// off is told after the next launch's login.
//
// The confirmation an order was placed from hears how it goes (the Report
// given to start()) until its outcome is known, also after its first round
// ended with the order still pending, so that its screen keeps saying so.
//
// A paid order says that money moved (MoneyMoved: the balance's owner asks
// the service for it once, the prize tab and the records read the orders
// again); its balance is never taken from the reply, which repeats the first
// outcome of its token with the balance of that time. Only when the user
// asked for it on the screen the order was confirmed on, and that screen is
// in front, does a paid order post "popview" (the form or detail opens the
// exchange records): a later login, or a tap for another prize, never takes
// the user away from the screen in front. Each send's reply is parsed and
// read once, off the main thread. Main thread only.
class EarlierOrderAlert;

class OrderPayment : public std::enable_shared_from_this<OrderPayment> {
public:
    static constexpr double kResendDelaySeconds = 5;
    static constexpr int kMostSends = 3;
    static constexpr long long kPendingSeconds = 7 * 24 * 60 * 60;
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

    // What the confirmation hands over when the user confirms an order.
    struct Placing {
        // The PayOrder request.
        ServiceRequest order;
        // The price the confirmation showed, used only when a paid reply
        // lacks "NeedBean".
        long long cost = 0;
        // What the user ordered, as an earlier order is named to the user.
        std::string name;
        // The view of the screen the order was confirmed on.
        std::weak_ptr<kit::View> screen;
    };

    // A new order under a new token. The caller makes sure first that no
    // order is in doubt. `report` hears each step of the first round and,
    // when that round ends with the order still pending, its outcome too.
    static std::shared_ptr<OrderPayment> start(Placing placing, Report report);

    // Whether any order's outcome is unknown.
    static bool isInDoubt();
    // Starts a round for every order in doubt, each with its own token,
    // telling each outcome but that it is still pending, and tells the
    // outcomes kept but not yet seen (a close cut their telling off). After
    // each login.
    static void resumePending();
    // Starts a round for every order in doubt that tells every outcome, also
    // that it is still pending, and runs `done` once each round has ended.
    // `screen` is the view of the screen the user asked on. False, and
    // nothing runs, when no order is in doubt.
    static bool settlePending(const std::weak_ptr<kit::View>& screen, std::function<void()> done);
    // Ends the watch of the pending orders (the application leaves the
    // foreground); the next login asks again.
    static void stopWatching();
    // Forgets the payments under way, as the end of the program does: their
    // late replies and resends come to nothing, and the pending orders stay
    // stored. For tests that start the program again.
    static void resetShared();

    // The toast of a refusal's code; nothing for a code without one.
    static std::optional<std::string> refusalText(int code);

    struct Token {
        explicit Token() = default;
    };
    OrderPayment(Token, kit::Value pending);

    // The orders whose outcome the user has not seen yet, as the settings
    // store keeps them: a list of {"Order": the request dictionary with its
    // token, "Cost", "Name", "Time", and once known "Outcome"}; nothing when
    // there are none.
    static kit::Value pendingOrders();

    const std::string& requestToken() const { return token_; }
    int sends() const { return sends_; }

private:
    enum class Telling { AllButStillPending, All };
    // Whether a round's report hears of the order after the round ends.
    enum class Following { UntilRoundEnds, UntilOutcome };
    struct Round {
        Telling telling = Telling::All;
        Following following = Following::UntilRoundEnds;
        Report report;
        std::function<void()> ended;
        // The view of the screen the user asked on; none for a login's round.
        std::weak_ptr<kit::View> screen;
    };
    // Where the user asked about the order from.
    struct Askers {
        bool confirmingScreen = false;
        bool anotherScreen = false;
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
    // Tells an outcome kept from an earlier run.
    void tellKept(const Progress& progress);
    // Tells `progress` as the rounds' askers want it; `shown` runs once the
    // user has seen it.
    void tell(const Progress& progress, const Askers& askers, std::function<void()> shown);
    Askers askersOf(const std::vector<Round>& rounds) const;
    void reportToRounds(const Progress& progress);
    void endRounds(const Progress& progress);
    // Keeps the outcome with the pending order.
    void keepOutcome(const Progress& progress) const;
    // The outcome has been seen: the order leaves the pending list.
    void told();
    void forget() const;

    // {"Order": the request dictionary with its token, "Cost", "Name", "Time"}.
    kit::Value pending_;
    std::string token_;
    // The screen the order was confirmed on; unknown after a restart.
    std::weak_ptr<kit::View> confirmedOn_;
    std::vector<Round> rounds_;
    // The reports of rounds that ended before the outcome and follow it.
    std::vector<Report> awaitingOutcome_;
    // Whether the user asked about the order from another screen than the
    // one it was confirmed on: a prize chosen there was not placed.
    bool askedElsewhere_ = false;
    // The alert telling the outcome, while it waits for the user.
    std::shared_ptr<EarlierOrderAlert> alert_;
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
