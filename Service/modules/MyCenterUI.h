#pragma once

// The module "MyCenterUI": the account tab's requests.
//
// - "GetUserInfo": the signed-in user's profile (see UserProfile); the
//   prize tab reads its "Bean" as the balance. The request's "Id" names no
//   one else: it is always the session's user.
//
// Every request needs a session.

#include "http/Dispatcher.h"

namespace service {

class MyCenterUI {
public:
    static void registerIn(Dispatcher& dispatcher);
};

}
