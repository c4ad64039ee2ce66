#pragma once

// The module "OtherUI": "BaiduPush", the report that the user opened a push
// ("Act" the payload's value, "Num", "Operate"). The client sends it without
// "sid" (it may come before the first login of a launch), so the session is
// optional: the opening is recorded for the session's user when a valid
// "sid" comes along, and without a user otherwise. A client address without a
// session, or a user with one, sends at most its quota of them a minute, and
// the reports without a session take their address group's share of the
// ceiling (TooManyWrites beyond; see ServiceContext::takeAnonymousWrite).

#include "modules/Handlers.h"

namespace service {

class OtherUI {
public:
    static void registerIn(Handlers& handlers);
};

}
