#pragma once

// The module "QuenmoorUI": the task hall's requests. "SetSign" and
// "JoinScreenShotMission" are done once per request token (see
// RequestTokens).
//
// - "SpecalMission": the entry flags "Mz" and "Hd", the six featured-card
//   flags ("Ad", "Dc", "Fl", "Qd", "Sd", "Xt", each 0 or 1; operator
//   settings) and, beside "body", the enabled offer walls in "jf".
// - "GetApps1": page "PageNum" of the app tasks as the user stands with them
//   (see UserTask), with "AppOpen" (the operator's install route), "MaxNum"
//   (all tasks), "CurPage" and "MaxPage". A page outside 1 to "MaxPage" is
//   refused with PageOutOfRange.
// - "Appdown": the user's download of task "Tid": joins the task and keeps
//   the report.
// - "SetSign": the daily sign-in of task "AppId", signed with "Sign" = MD5
//   of the app id as sent + the day as "yyyyMMdd" + the sign-in constant.
//   The day may be the service's yesterday, today or tomorrow, so that a
//   device in another time zone signs in too; the sign-in counts for the
//   service's today, once.
// - "jfqClick": a tap on an offer wall, counted by its statistics name
//   "name". It comes with or without a session, and also without any
//   dictionary (a wall that opens nothing), which counts under "". A client
//   address without a session, or a user with one, sends at most its quota
//   of them a minute, and the clicks without a session take their address
//   group's share of the ceiling (TooManyWrites beyond; see
//   ServiceContext::takeAnonymousWrite).
// - "JoinScreenShotMission": the pictures of screenshot step "Listorder" of
//   task "Tid", as an upload; the step goes under review.
//
// Every request but "jfqClick" needs a session.

#include "modules/Handlers.h"

namespace service {

class QuenmoorUI {
public:
    static void registerIn(Handlers& handlers);
};

}
