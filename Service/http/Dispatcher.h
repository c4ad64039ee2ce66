#pragma once

// Routes a request to the route registered for its module and method
// ("LoginUI"/"Login", ...). An unknown module or method is a failed reply
// with its own code. The routes come from outside: what a route checks
// before its handler runs (the session its "sid" names, the pictures of an
// upload) is its own affair. A route that throws becomes an InternalError
// reply; nothing escapes to the server.
//
// What the request still needs once the route has checked what it may (the
// rest of an upload) is read by the admission given to dispatch(), which the
// route runs; its refusal is the reply.
//
// A method may limit the length of its text keys (limitText): a longer text
// is refused as malformed before anything else is looked at.

#include "http/ApiRequest.h"
#include "http/ErrorCode.h"
#include "http/Reply.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace service {

using Admission = std::function<std::optional<ErrorCode>(ApiRequest&)>;
// Runs `admission` (when there is one) before it reads what the admission
// adds to the request.
using Route = std::function<Reply(ApiRequest&, const Admission& admission)>;

class Dispatcher {
public:
    void add(const std::string& module, const std::string& method, Route route);
    void limitText(const std::string& module, const std::string& method, const std::string& key, std::size_t mostBytes);
    bool knowsModule(const std::string& module) const;

    // Thread-safe once all routes are added.
    Reply dispatch(ApiRequest& request, const Admission& admit = {}) const;

private:
    std::map<std::pair<std::string, std::string>, Route> m_routes;
    std::map<std::pair<std::string, std::string>, std::vector<std::pair<std::string, std::size_t>>> m_textLimits;
};

}
