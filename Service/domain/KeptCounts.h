#pragma once

// The counts the database keeps with its writes (by triggers), so that a
// read needs no count over a user's history or over the whole board: per
// user, the lines of the bean log and of its income, the orders, the listed
// messages other than the system messages, the show-off chances left and the
// beans invitations brought;
// for everyone, the posts on the board and the system messages, and the
// changes of what the board shows so far (a post coming on or leaving it,
// or moving in its order). A count of a user the database does not know is 0.

#include <SQLiteCpp/Database.h>

#include <cstdint>

namespace service {

enum class UserCount { LedgerLines, IncomeLines, Orders, OwnMessages, ShowChances, InviteBeans };

enum class ListTotal { BoardPosts, SystemMessages, BoardChanges };

class KeptCounts {
public:
    static std::int64_t of(SQLite::Database& connection, std::int64_t userId, UserCount count);
    static std::int64_t total(SQLite::Database& connection, ListTotal total);
};

}
