/*
 * Builds a ShowPostsDetail from the body of a post's detail reply. initWithShines() reads the
 * post's fields from "Shines" when it is a dictionary, then reads the first page of replies.
 * insertCommentAry() appends later pages through the same appendComments(), which differs only in
 * the key it reads for each reply's avatar.
 */
#include "Community/ShowPostsDetail.h"

#include "LB_Utilities/TimeClass.h"
#include "Wire/ServiceReply.h"

namespace {

constexpr const char* kFirstPageAvatarKey = "UserPic";
constexpr const char* kLaterPageAvatarKey = "Upic";

}

std::shared_ptr<ShowPostsDetail> ShowPostsDetail::initWithShines(const kit::Value& body)
{
    auto detail = std::make_shared<ShowPostsDetail>();
    if (const kit::Value shines = body["Shines"]; shines.isDictionary())
        detail->readPost(shines);
    detail->appendComments(body["Comment"], Page::First);
    return detail;
}

void ShowPostsDetail::readPost(const kit::Value& shines)
{
    detail_id_ = ServiceReply::integer(shines["ShineId"]);
    detail_content_ = ServiceReply::text(shines["Content"]);
    // Only a list replaces the picture list, so any other kind leaves the empty list the member
    // starts with.
    if (const kit::Value pictures = shines["Pic"]; pictures.isList())
        detail_pictureAry_ = pictures;
    detail_userName_ = ServiceReply::text(shines["UserNickName"]);
    detail_userId_ = ServiceReply::text(shines["UserId"]);
    detail_userLogo_ = ServiceReply::text(shines["UserPic"]);
    // The age text is worked out from "Time" here, once, and stored as text.
    detail_time_ = TimeClass::getTimeByOldTime(shines["Time"]);
    detail_replyNum_ = ServiceReply::integer(shines["ReplyNum"]);
    detail_status_ = ServiceReply::integer(shines["Status"]);
}

void ShowPostsDetail::insertCommentAry(const kit::Value& comments)
{
    appendComments(comments, Page::Later);
}

void ShowPostsDetail::insertSentComment(Comment comment)
{
    // Inserting at the front shifts every held reply back by one place.
    detail_commentAry_.insert(detail_commentAry_.begin(), std::move(comment));
}

void ShowPostsDetail::appendComments(const kit::Value& comments, Page page)
{
    if (!comments.isList())
        return;
    const char* avatarKey = page == Page::First ? kFirstPageAvatarKey : kLaterPageAvatarKey;
    // Room is reserved for every entry, including those later skipped as non-dictionaries.
    detail_commentAry_.reserve(detail_commentAry_.size() + comments.size());
    for (std::size_t index = 0; index < comments.size(); ++index) {
        const kit::Value entry = comments[index];
        if (!entry.isDictionary())
            continue;
        detail_commentAry_.emplace_back(entry["Id"], entry["Content"], kit::Value(), entry["UserNickName"],
                                        entry["UserId"], entry[avatarKey], entry["Time"]);
    }
}

const std::string& ShowPostsDetail::shownUserName() const
{
    // Returns a reference to one of the two members, valid while this object lives and that member
    // is not set again.
    return detail_userName_.empty() ? detail_userId_ : detail_userName_;
}
