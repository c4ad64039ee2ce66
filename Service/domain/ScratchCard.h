#pragma once

// A user's scratch cards. The chances are the user's valid invitees (users
// they invited who have done a task step) plus an operator's bonus, less the
// cards claimed. While a chance exists, one card is live and its level was
// drawn here from the prize table's weights, never taken from the client.
// A claim names the card by the token the client chose for it: the first
// claim with a new token pays the live level's beans through the bean
// ledger and draws the next card; a claim with the token of the card just
// claimed is the same claim sent again and only reports the state. Every
// function runs inside the caller's write transaction (Database::write).

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>
#include <vector>

namespace service {

class ScratchCard {
public:
    static constexpr int kLevelCount = 7;

    struct Prize {
        int level = 0;
        std::int64_t beans = 0;
    };
    struct State {
        std::int64_t chances = 0;
        // The live card's level, 0 without a chance.
        int level = 0;
    };

    static std::vector<Prize> prizes(SQLite::Database& connection);
    // The state, drawing the live card when a chance has none yet.
    static State state(SQLite::Database& connection, std::int64_t userId);
    static State claim(SQLite::Database& connection, std::int64_t userId, const std::string& token, std::int64_t now);
    // Sets the bonus so that the user has `chances` chances now.
    static State setChances(SQLite::Database& connection, std::int64_t userId, std::int64_t chances);
};

}
