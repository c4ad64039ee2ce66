#pragma once

// The session a request runs in: the session id the login issued and the
// user it belongs to.

#include <cstdint>
#include <string>

namespace service {

struct Session {
    std::string sid;
    std::int64_t userId = 0;
};

}
