#pragma once

// The number guess. A period takes bets until its closing moment, a time of
// day on the service's clock (the setting "guess_close_seconds", seconds
// after midnight in the service's zone); each user bets once per period on
// one digit, paying "guess_bet_beans" through the bean ledger, and only with
// a balance above "guess_gold_limit". The pool is the period's base pool
// plus its bets. At the close the winning digit is drawn here and half the
// pool is shared by the winners, each paid through the ledger in the same
// transaction that writes the digit, so a period is drawn and paid once
// however many requests see it closed. Every function runs inside the
// caller's write transaction (Database::write).

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>

namespace service {

class GuessGame {
public:
    static constexpr int kNoBet = -1;

    struct Rules {
        std::int64_t goldLimit = 0;
        std::int64_t betBeans = 0;
    };
    struct LastPeriod {
        int result = 0;
        int bet = kNoBet;
        std::int64_t paidOut = 0;
        std::int64_t winners = 0;
        std::int64_t won = 0;
    };
    struct Info {
        Rules rules;
        std::int64_t pool = 0;
        std::int64_t players = 0;
        std::int64_t secondsLeft = 0;
        int bet = kNoBet;
        std::optional<LastPeriod> last;
    };
    enum class BetOutcome { Accepted, Refused };

    struct Drawn {
        std::int64_t periodId = 0;
        int result = 0;
        std::int64_t winners = 0;
        std::int64_t share = 0;
    };

    // Draws and pays every period whose closing moment has come.
    static std::optional<Drawn> drawClosed(SQLite::Database& connection, std::int64_t now);
    // Closes the open period now and draws it (the operator's command);
    // nothing when no period is open.
    static std::optional<Drawn> closeNow(SQLite::Database& connection, std::int64_t now);

    // The open period as the user stands with it, opening one when none is.
    static Info info(SQLite::Database& connection, std::int64_t userId, std::int64_t now,
        std::optional<std::int64_t> utcOffsetSeconds);
    static BetOutcome bet(SQLite::Database& connection, std::int64_t userId, int digit, std::int64_t now,
        std::optional<std::int64_t> utcOffsetSeconds);
};

}
