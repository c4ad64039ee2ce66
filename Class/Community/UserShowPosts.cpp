/*
 * Builds a shared show-off post from one board dictionary, reading every field through
 * ServiceReply's tolerant readers, and picks the name a reader sees.
 */
#include "Community/UserShowPosts.h"

#include "LB_Utilities/TimeClass.h"
#include "Wire/ServiceReply.h"

std::shared_ptr<UserShowPosts> UserShowPosts::initWithUserShowPosts(const kit::Value& dictionary)
{
    auto post = std::make_shared<UserShowPosts>();
    post->user_content_ = ServiceReply::text(dictionary["Content"]);
    // A "Pic" that is not a list leaves the default empty list, so readers can always iterate the
    // pictures.
    if (const kit::Value pictures = dictionary["Pic"]; pictures.isList())
        post->user_pictureAry_ = pictures;
    post->user_userName_ = ServiceReply::text(dictionary["UserNickName"]);
    post->user_userId_ = ServiceReply::text(dictionary["UserId"]);
    post->user_userLogo_ = ServiceReply::text(dictionary["UserPic"]);
    post->user_userTime_ = TimeClass::getTimeByOldTime(dictionary["Time"]);
    post->user_replyNum_ = ServiceReply::integer(dictionary["ReplyNum"]);
    post->user_showPostsId_ = ServiceReply::integer(dictionary["ShId"]);
    post->user_status_ = ServiceReply::integer(dictionary["Status"]);
    post->user_golds_ = ServiceReply::integer(dictionary["Gold"]);
    return post;
}

const std::string& UserShowPosts::shownUserName() const
{
    // The reference points into this post, so it stays valid only while the post is alive.
    return user_userName_.empty() ? user_userId_ : user_userName_;
}
