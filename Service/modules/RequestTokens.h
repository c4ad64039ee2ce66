#pragma once

// Makes a write that pays, charges or stores a user's text safe to send
// again. The client names each user action with a request token
// ("RequestToken", at most kMostTokenBytes) and sends the same token with
// every send of that action: a resend after a time-out or an error, or after
// a restart with the action still pending. The first send does the write and
// its outcome (success or refusal) is kept with the token, per user and
// method, for kKeptSeconds; a repeat with the same content answers that same
// outcome byte for byte and does nothing again; the same token with other
// content is refused with RequestTokenReused. The check, the write and the
// keeping run in one write transaction, so copies arriving at once are done
// once; a write that throws keeps nothing. What must hold for the write to
// be done now (a rate, say) is asked after the repeat check, so that a
// repeat is answered whatever holds now; its refusal is answered and never
// kept, since it holds only for now: the same action sent again later is
// done.
//
// A request without a token keeps the older rule of the uploads: one whose
// "Token_time" and content match an accepted upload of the same user and
// method within kTimeTokenSeconds gets that upload's reply, whatever was
// sent under that number in between; a different content with the same
// "Token_time" is a new upload, since older clients draw that number at
// random. Any other request without a token is simply written.
//
// The content compared is the request dictionary without the session, the
// tokens and the signatures (which change with the session), and the
// pictures sent with it.

#include "http/Reply.h"
#include "modules/Request.h"
#include "modules/ServiceContext.h"

#include <SQLiteCpp/Database.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace service {

class RequestTokens {
public:
    static constexpr const char* kTokenKey = "RequestToken";
    static constexpr std::size_t kMostTokenBytes = 64;
    static constexpr std::int64_t kKeptSeconds = 30 * 24 * 60 * 60;
    static constexpr std::int64_t kTimeTokenSeconds = 10 * 60;

    using Write = std::function<Reply(SQLite::Database& connection)>;
    // What must hold for the write to be done now, asked in its
    // transaction: the code to refuse it with, if any.
    using Admit = std::function<std::optional<ErrorCode>(SQLite::Database& connection)>;

    // Runs `write` in a write transaction under the rule above, once `admit`
    // (when given) let it; the request must carry a session.
    static Reply write(const Request& request, ServiceContext& context, const Write& write, const Admit& admit = {});

    // Whether the request's token has an outcome kept for its user and
    // method: a repeat is answered from it (or refused as a reuse) whatever
    // holds now, so checks of the present state must not refuse it first.
    static bool answered(SQLite::Database& connection, const Request& request, std::int64_t now);
};

}
