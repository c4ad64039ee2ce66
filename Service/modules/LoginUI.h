#pragma once

// The module "LoginUI": the device login that opens a session ("Login"), the
// report of the last use ("Scene") and the push token ("setToken").
//
// Login finds or creates the user of the device, keyed by the first
// non-empty of "ouuid", "vindor" and "idfa". Its "sign" must be the MD5 of
// idfa + mobel + signing constant with every "-" removed (a device without
// a token yet) or of token + mobel + constant with every "+" made a blank (a
// device with its token); either form is accepted. A locked user gets the
// top-level failure {"flag":2,"message":AccountLocked}, which the client
// treats as the lock; no session is opened for it.

#include "modules/Handlers.h"

namespace service {

class LoginUI {
public:
    static void registerIn(Handlers& handlers);
};

}
