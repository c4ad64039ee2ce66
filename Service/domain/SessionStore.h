#pragma once

// Sessions: a login opens one with a fresh random "sid" that lives for the
// configured lifetime from its opening (it is not extended by use; the client
// logs in again at every launch, return and regained connection). Every
// other request names its session by "sid"; an unknown or expired one is
// refused, and a locked user's sessions are closed. All functions run on a
// connection the caller holds (see Database).
//
// A login costs the same however often a device has logged in: it sweeps a
// bounded batch of expired sessions (of any user) by their expiry, and keeps
// only the user's kMostLiveSessionsPerUser newest sessions, closing older
// ones. The bound is far above the sessions one device uses at once.

#include "base/Refusal.h"
#include "domain/Session.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>
#include <variant>

namespace service {

class SessionStore {
public:
    static constexpr std::size_t kSidBytes = 16;
    static constexpr std::size_t kMostLiveSessionsPerUser = 256;
    static constexpr std::size_t kMostSweptPerLogin = 64;

    // Opens a session for the user, sweeps expired sessions and closes the
    // user's sessions beyond the newest kMostLiveSessionsPerUser.
    static Session open(SQLite::Database& connection, std::int64_t userId, std::int64_t now, std::int64_t lifetimeSeconds);

    // The session of `sid`, or SessionInvalid (unknown or expired) or
    // AccountLocked (the user has been locked since the login).
    static std::variant<Session, Refusal> resolve(SQLite::Database& connection, const std::string& sid, std::int64_t now);

    static void closeAll(SQLite::Database& connection, std::int64_t userId);
    // Ends the user's live sessions at `now`, as the end of their lifetime
    // would; returns how many there were.
    static int expireAll(SQLite::Database& connection, std::int64_t userId, std::int64_t now);

private:
    static void sweepExpired(SQLite::Database& connection, std::int64_t now);
    static void keepNewest(SQLite::Database& connection, std::int64_t userId);
};

}
