#pragma once

#include "Foundation/Value.h"

#include <memory>
#include <string>

// One show-off post: a user's photo report of a prize received, as the
// board lists it (ActivityUI/GetShowOrderList) or as the composer hands back
// a post just written. Texts are read as texts or the digits of a number; a
// missing, null or mistyped key leaves a text empty and a figure 0, so a
// broken entry shows as a blank post, never a crash. The age text is worked
// out once, when the post is built, and stays while the post is held.
//
// Each picture of `user_pictureAry` is a dictionary {"Url", "Width",
// "Height"}: from the service "Url" is an address, in a post just written it
// holds the photo's encoded bytes. Lists share posts, so a post is held by
// shared_ptr.
class UserShowPosts {
public:
    static constexpr int kUnderReview = 1;
    static constexpr int kNotApproved = 2;
    static constexpr int kApproved = 3;

    static std::shared_ptr<UserShowPosts> initWithUserShowPosts(const kit::Value& dictionary);

    const std::string& user_content() const { return user_content_; }
    void setUser_content(std::string value) { user_content_ = std::move(value); }
    const kit::Value& user_pictureAry() const { return user_pictureAry_; }
    void setUser_pictureAry(kit::Value value) { user_pictureAry_ = std::move(value); }
    const std::string& user_userName() const { return user_userName_; }
    void setUser_userName(std::string value) { user_userName_ = std::move(value); }
    const std::string& user_userId() const { return user_userId_; }
    void setUser_userId(std::string value) { user_userId_ = std::move(value); }
    const std::string& user_userLogo() const { return user_userLogo_; }
    void setUser_userLogo(std::string value) { user_userLogo_ = std::move(value); }
    const std::string& user_userTime() const { return user_userTime_; }
    void setUser_userTime(std::string value) { user_userTime_ = std::move(value); }
    int user_replyNum() const { return user_replyNum_; }
    void setUser_replyNum(int value) { user_replyNum_ = value; }
    int user_showPostsId() const { return user_showPostsId_; }
    void setUser_showPostsId(int value) { user_showPostsId_ = value; }
    int user_status() const { return user_status_; }
    void setUser_status(int value) { user_status_ = value; }
    int user_golds() const { return user_golds_; }
    void setUser_golds(int value) { user_golds_ = value; }

    // The name a reader shows: the nickname, or the user id when it is empty.
    const std::string& shownUserName() const;

private:
    std::string user_content_;
    kit::Value user_pictureAry_ = kit::Value::list();
    std::string user_userName_;
    std::string user_userId_;
    std::string user_userLogo_;
    std::string user_userTime_;
    int user_replyNum_ = 0;
    int user_showPostsId_ = 0;
    int user_status_ = 0;
    int user_golds_ = 0;
};
