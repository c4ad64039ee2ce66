#pragma once

#include "Community/Comment.h"
#include "Foundation/Value.h"

#include <memory>
#include <string>
#include <vector>

// One show-off post as its detail screen receives it
// (ActivityUI/GetShowOrderDetail), with the post's replies. The first page's
// body creates it: the post from "Shines", the replies from "Comment"; each
// later page appends its "Comment" replies. The two kinds of page name the
// author's avatar differently: "UserPic" on the first, "Upic" on later ones.
//
// Texts of the post are read as texts or the digits of a number, figures
// as integers; a missing, null or mistyped key leaves a text empty and a
// figure 0. A "Shines" or "Comment" that is null or of the wrong kind counts
// as missing, and an entry of "Comment" that is not a dictionary is left
// out. The replies keep their values as they came (see Comment); the post's
// age text is worked out once, here, while a reply's is worked out each
// time it is shown. A page without "Comment" adds no replies, and a later
// page appends to an empty list as to any other.
class ShowPostsDetail {
public:
    static std::shared_ptr<ShowPostsDetail> initWithShines(const kit::Value& body);
    // Appends the replies of a later page, in order.
    void insertCommentAry(const kit::Value& comments);
    // Puts a reply the user has just sent in front of those held.
    void insertSentComment(Comment comment);

    int detail_id() const { return detail_id_; }
    void setDetail_id(int value) { detail_id_ = value; }
    const std::string& detail_content() const { return detail_content_; }
    void setDetail_content(std::string value) { detail_content_ = std::move(value); }
    const kit::Value& detail_pictureAry() const { return detail_pictureAry_; }
    void setDetail_pictureAry(kit::Value value) { detail_pictureAry_ = std::move(value); }
    const std::string& detail_userName() const { return detail_userName_; }
    void setDetail_userName(std::string value) { detail_userName_ = std::move(value); }
    const std::string& detail_userId() const { return detail_userId_; }
    void setDetail_userId(std::string value) { detail_userId_ = std::move(value); }
    const std::string& detail_userLogo() const { return detail_userLogo_; }
    void setDetail_userLogo(std::string value) { detail_userLogo_ = std::move(value); }
    const std::string& detail_time() const { return detail_time_; }
    void setDetail_time(std::string value) { detail_time_ = std::move(value); }
    int detail_replyNum() const { return detail_replyNum_; }
    void setDetail_replyNum(int value) { detail_replyNum_ = value; }
    int detail_status() const { return detail_status_; }
    void setDetail_status(int value) { detail_status_ = value; }
    const std::vector<Comment>& detail_commentAry() const { return detail_commentAry_; }
    void setDetail_commentAry(std::vector<Comment> value) { detail_commentAry_ = std::move(value); }

    // The name the post shows: the nickname, or the user id when it is empty.
    const std::string& shownUserName() const;

private:
    enum class Page { First, Later };

    void readPost(const kit::Value& shines);
    void appendComments(const kit::Value& comments, Page page);

    int detail_id_ = 0;
    std::string detail_content_;
    kit::Value detail_pictureAry_ = kit::Value::list();
    std::string detail_userName_;
    std::string detail_userId_;
    std::string detail_userLogo_;
    std::string detail_time_;
    int detail_replyNum_ = 0;
    int detail_status_ = 0;
    std::vector<Comment> detail_commentAry_;
};
