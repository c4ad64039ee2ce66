#pragma once

// Routes a request to the handler registered for its module and method
// ("LoginUI"/"Login", ...). An unknown module or method is a failed reply
// with its own code. Before a handler runs, the dispatcher checks the
// session: a handler that requires one is only reached with a valid,
// unexpired "sid" of an unlocked user; an optional one gets the session when
// the request names a valid one and runs without it otherwise. A handler
// that throws becomes an InternalError reply; nothing escapes to the server.

#include "ServiceContext.h"
#include "http/Reply.h"
#include "http/Request.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace service {

enum class SessionPolicy { Required, Optional };

using Handler = std::function<Reply(const Request&, ServiceContext&)>;

class Dispatcher {
public:
    void add(const std::string& module, const std::string& method, SessionPolicy policy, Handler handler);
    bool knowsModule(const std::string& module) const;

    // Thread-safe once all handlers are added.
    Reply dispatch(Request& request, ServiceContext& context) const;

private:
    struct Route {
        SessionPolicy policy;
        Handler handler;
    };

    std::map<std::pair<std::string, std::string>, Route> m_routes;
};

}
