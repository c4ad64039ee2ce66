#pragma once

#include "Foundation/Value.h"

// One reply under a show-off post or one comment under a daily activity, as
// the service sent it or as the user has just sent it. The fields hold the
// values exactly as they came (a number where the service sent a number,
// nothing where a key was missing): readers convert them when they show
// them, through conversions that take a number and a numeric text alike.
//
// Each picture of `comment_pictureAry` is a dictionary {"Url", "Width",
// "Height"} as the service lists them, or the JPEG bytes of a photo the user
// has just attached (the composer's hand-back).
class Comment {
public:
    Comment() = default;
    Comment(kit::Value commentId, kit::Value content, kit::Value pictureAry, kit::Value userName, kit::Value userId,
            kit::Value userLogo, kit::Value commentTime);

    // Reads "Id", "Content", "Pic", "UserNickName", "UserId", "UserPic" and
    // "Time"; other keys are ignored.
    static Comment initCommentWithDic(const kit::Value& dictionary);

    const kit::Value& comment_id() const { return comment_id_; }
    void setComment_id(kit::Value value) { comment_id_ = std::move(value); }
    const kit::Value& comment_content() const { return comment_content_; }
    void setComment_content(kit::Value value) { comment_content_ = std::move(value); }
    const kit::Value& comment_pictureAry() const { return comment_pictureAry_; }
    void setComment_pictureAry(kit::Value value) { comment_pictureAry_ = std::move(value); }
    const kit::Value& comment_userName() const { return comment_userName_; }
    void setComment_userName(kit::Value value) { comment_userName_ = std::move(value); }
    const kit::Value& comment_userId() const { return comment_userId_; }
    void setComment_userId(kit::Value value) { comment_userId_ = std::move(value); }
    const kit::Value& comment_userLogo() const { return comment_userLogo_; }
    void setComment_userLogo(kit::Value value) { comment_userLogo_ = std::move(value); }
    const kit::Value& comment_time() const { return comment_time_; }
    void setComment_time(kit::Value value) { comment_time_ = std::move(value); }

    // The name a reader shows: the nickname, or the user id when the
    // nickname is empty.
    std::string shownUserName() const;
    // Whether the comment brings an avatar of its own; without one the
    // readers show the signed-in user's.
    bool hasOwnAvatar() const;
    // The age text of the comment's time, a number or a numeric text alike.
    std::string ageText() const;

private:
    kit::Value comment_id_;
    kit::Value comment_content_;
    kit::Value comment_pictureAry_;
    kit::Value comment_userName_;
    kit::Value comment_userId_;
    kit::Value comment_userLogo_;
    kit::Value comment_time_;
};
