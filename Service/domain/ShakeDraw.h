#pragma once

// A user's shake draws. Each calendar day of the service brings the free
// draws of the setting "shake_free_per_day"; every completed task step earns
// one task draw, and an operator may add a bonus. A draw spends a free draw
// first, then a task draw, and wins a number of beans drawn here between the
// settings "shake_beans_min" and "shake_beans_max", paid through the bean
// ledger. A draw names itself by the client's token: the same token as the
// last draw is that draw sent again and reports it without paying. Every
// function runs inside the caller's write transaction (Database::write).

#include "domain/CalendarDay.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>

namespace service {

class ShakeDraw {
public:
    struct State {
        std::int64_t freeDraws = 0;
        std::int64_t taskDraws = 0;
    };
    struct Outcome {
        State state;
        std::int64_t beans = 0;
    };

    static State state(SQLite::Database& connection, std::int64_t userId, CalendarDay today);
    // The range of a win as the rules show it ("1-50").
    static std::string beanRange(SQLite::Database& connection);
    // With no draw left the outcome wins nothing and nothing is written.
    static Outcome draw(SQLite::Database& connection, std::int64_t userId, const std::string& token, CalendarDay today,
        std::int64_t now);
    // Sets the bonus so that the user has `taskDraws` task draws now.
    static State setTaskDraws(SQLite::Database& connection, std::int64_t userId, std::int64_t taskDraws,
        CalendarDay today);
};

}
