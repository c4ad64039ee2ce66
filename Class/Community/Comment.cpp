/*
 * Builds a comment from a service dictionary and derives the texts the readers show from its raw
 * values.
 */
#include "Community/Comment.h"

#include "LB_Utilities/IsEmply.h"
#include "LB_Utilities/TimeClass.h"

Comment::Comment(kit::Value commentId, kit::Value content, kit::Value pictureAry, kit::Value userName,
                 kit::Value userId, kit::Value userLogo, kit::Value commentTime)
    : comment_id_(std::move(commentId))
    , comment_content_(std::move(content))
    , comment_pictureAry_(std::move(pictureAry))
    , comment_userName_(std::move(userName))
    , comment_userId_(std::move(userId))
    , comment_userLogo_(std::move(userLogo))
    , comment_time_(std::move(commentTime))
{
}

Comment Comment::initCommentWithDic(const kit::Value& dictionary)
{
    // Each field takes the value under its key exactly as the dictionary holds it, with no
    // conversion.
    return Comment(dictionary["Id"], dictionary["Content"], dictionary["Pic"], dictionary["UserNickName"],
                   dictionary["UserId"], dictionary["UserPic"], dictionary["Time"]);
}

std::string Comment::shownUserName() const
{
    // A nickname that IsEmply judges empty falls back to the user id, turned to text with
    // description(), so a numeric id shows as its digits.
    if (IsEmply::isEmply(comment_userName_))
        return comment_userId_.description();
    return comment_userName_.description();
}

bool Comment::hasOwnAvatar() const
{
    return !IsEmply::isEmply(comment_userLogo_);
}

std::string Comment::ageText() const
{
    return TimeClass::getTimeByOldTime(comment_time_);
}
