#pragma once

// Routes a request to the handler registered for its module and method
// ("LoginUI"/"Login", ...). An unknown module or method is a failed reply
// with its own code. Before a handler runs, the dispatcher checks the
// session: a handler that requires one is only reached with a valid,
// unexpired "sid" of an unlocked user; an optional one gets the session when
// the request names a valid one and runs without it otherwise. A handler
// that throws becomes an InternalError reply; nothing escapes to the server.
//
// What the request still needs once its session is known (the rest of an
// upload) is done by the admission given to dispatch(), after the session
// check and before the handler; its refusal is the reply.
//
// A method may limit the length of its text keys (limitText): a longer text
// is refused as malformed before anything else is looked at.
//
// A handler that only reads may be added as a read: it then runs in the
// same read transaction as its session check, on the connection the check
// used, so both see one snapshot and a request takes one reader once.

#include "ServiceContext.h"
#include "http/Reply.h"
#include "http/Request.h"

#include <SQLiteCpp/Database.h>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace service {

enum class SessionPolicy { Required, Optional };

using Handler = std::function<Reply(const Request&, ServiceContext&)>;
using ReadHandler = std::function<Reply(const Request&, ServiceContext&, SQLite::Database&)>;
using Admission = std::function<std::optional<ErrorCode>(Request&)>;

class Dispatcher {
public:
    void add(const std::string& module, const std::string& method, SessionPolicy policy, Handler handler);
    void addRead(const std::string& module, const std::string& method, SessionPolicy policy, ReadHandler handler);
    void limitText(const std::string& module, const std::string& method, const std::string& key, std::size_t mostBytes);
    bool knowsModule(const std::string& module) const;

    // Thread-safe once all handlers are added.
    Reply dispatch(Request& request, ServiceContext& context, const Admission& admit = {}) const;

private:
    struct Route {
        SessionPolicy policy;
        // One of the two is set.
        Handler handler;
        ReadHandler readHandler;
    };

    // Sets the request's session from its "sid"; the failure to answer when
    // the route requires a session and the request has none.
    static std::optional<ErrorCode> checkSession(
        const Route& route, Request& request, ServiceContext& context, SQLite::Database& connection);

    std::map<std::pair<std::string, std::string>, Route> m_routes;
    std::map<std::pair<std::string, std::string>, std::vector<std::pair<std::string, std::size_t>>> m_textLimits;
};

}
