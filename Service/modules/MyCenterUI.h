#pragma once

// The module "MyCenterUI": the account tab's and the message centre's
// requests. "SubmitQuestion", "SetNick" and "ChangePic" are done once per
// request token (see RequestTokens).
//
// - "GetUserInfo": the signed-in user's profile (see UserProfile), with the
//   avatar's and the rating page's addresses absolute; the prize tab reads
//   its "Bean" as the balance. The request's "Id" names no one else: it is
//   always the session's user.
// - "SetNick": the nickname "Nick", set once (see ProfileChanges for the
//   rules and codes); answers "message" with the beans the first nickname
//   gave, 0 for none.
// - "ChangePic": the avatar as an upload of one JPEG picture (the rules of
//   CommunityPhotos), stored and served at its upload address; answers
//   {"Icon": address} with "message" the beans the first avatar gave.
// - "SubmitQuestion": a question to the operator as an upload ("Opinion",
//   "Token_time" and up to three JPEG photos; see CommunityUpload); answers
//   {"Msg":{"Id"}} with "message" "ok".
// - "GetMyMsg": with "Type" "all", page "PageNum" of the user's messages
//   (MessageBox); with "Type" "del", takes message "Mid" out of the list and
//   answers {"Type":"del"}; an id not in the list is UnknownMessage.
// - "CommonQuestion": the operator's common questions, {"Question":
//   [{"Title","Content"}]}.
// - "GetInviteInfo": the ways to invite, each with the user's link, and the
//   user's invitation statistics (see InviteProgram).
// - "SetInviteShare": a share of an invitation, "ShareState" 0 (started) or
//   1 (done) and the platform's "Type" when given; recorded, nothing paid.
//
// - "GetUserLog": page "PageNum" of the user's bean log, "Type" "0" all
//   entries, "1" income, "2" spending (see BeanLog), newest first.
//
// Every request needs a session.

#include "modules/Handlers.h"

namespace service {

class MyCenterUI {
public:
    static void registerIn(Handlers& handlers);
};

}
