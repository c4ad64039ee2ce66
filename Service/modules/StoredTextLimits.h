#pragma once

// The longest text the service keeps for each request key that is stored
// as sent and bounded by no rule of its own: one table for every module. A
// request with a longer text is refused (MalformedRequest) before its
// session is checked, so an anonymous request stores no more than the table
// allows either. Texts with rules of their own (nicknames, the community's
// texts, order details) are checked where those rules are.

#include "modules/Handlers.h"

namespace service {

class StoredTextLimits {
public:
    static void registerIn(Handlers& handlers);
};

}
