/*
 * Builds the signed-in user's profile from one reply body: each text field is read through
 * ServiceReply::optionalText and each count or id through ServiceReply::integer.
 */
#include "MyAccount/User.h"

#include "Wire/ServiceReply.h"

// Each member reads one key of `body`, and the keys don't match the member names: "NickName" fills
// the name, "MesNum" the message count and "GetStarsForAppstore" the address.
User::User(const kit::Value& body)
    : userName_(ServiceReply::optionalText(body["NickName"]))
    , userBean_(ServiceReply::integer(body["Bean"]))
    , userId_(ServiceReply::integer(body["Id"]))
    , userHelp_(ServiceReply::optionalText(body["Help"]))
    , userIcon_(ServiceReply::optionalText(body["Icon"]))
    , userInvite_(ServiceReply::integer(body["Invite"]))
    , userInvitedGold_(ServiceReply::integer(body["InviteGold"]))
    , userMessage_(ServiceReply::integer(body["MesNum"]))
    , userIsvite_(ServiceReply::integer(body["isInvite"]))
    , userLog_(ServiceReply::integer(body["Log"]))
    , giftGold_(ServiceReply::integer(body["GiftGold"]))
    , appStoreAdress_(ServiceReply::optionalText(body["GetStarsForAppstore"]))
{
}
