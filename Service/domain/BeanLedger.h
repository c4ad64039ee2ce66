#pragma once

// The only way beans move. A move changes a user's balance and writes a line
// of the bean log with the amount, the balance after it, a reason and a
// reference, inside the caller's write transaction (see Database::write), so
// that the balance and its log never disagree. A move that would take a
// balance below 0 changes nothing and reports so.

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string_view>

namespace service {

enum class BeanMoveOutcome { Moved, InsufficientBalance, UnknownUser };

struct BeanMoveResult {
    BeanMoveOutcome outcome;
    // The balance after the move, or the unchanged balance of a refused one.
    std::int64_t balance = 0;
};

class BeanLedger {
public:
    static BeanMoveResult move(SQLite::Database& connection, std::int64_t userId, std::int64_t delta,
        std::string_view reason, std::string_view reference, std::int64_t now);
    static std::int64_t balance(SQLite::Database& connection, std::int64_t userId);
    // Sum of the user's logged moves; equals balance() for a consistent account.
    static std::int64_t loggedTotal(SQLite::Database& connection, std::int64_t userId);
};

}
