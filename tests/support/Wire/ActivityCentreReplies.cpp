/*
 * Builds the JSON text of ActivityUI's list and detail replies from plain structs. Each field is
 * set under the service's key, and activities, comments and pictures become JSON lists in the
 * given order. ServiceReplies::success then wraps the finished body. The activities and comments
 * helpers make numbered sample entries to fill those structs.
 */
#include "support/Wire/ActivityCentreReplies.h"

#include "support/Wire/ServiceReplies.h"

namespace {

// Width and height are Values, so a test can send them as numbers or as another JSON kind.
kit::Value pictureList(const std::vector<ActivityCentreReplies::Picture>& pictures)
{
    kit::Value list = kit::Value::list();
    for (const auto& picture : pictures) {
        kit::Value entry = kit::Value::dictionary();
        entry.set("Url", picture.url);
        entry.set("Width", picture.width);
        entry.set("Height", picture.height);
        list.append(entry);
    }
    return list;
}

}

std::vector<ActivityCentreReplies::Activity> ActivityCentreReplies::activities(int count, int firstId)
{
    std::vector<Activity> list;
    // count 3 and firstId 5 give ids 5, 6 and 7, with pictures ".../aty5.png" and so on and 5, 6
    // and 7 comments; a count of zero or less gives an empty list.
    for (int id = firstId; id < firstId + count; ++id) {
        list.push_back({.id = id,
                        .title = "活动 " + std::to_string(id),
                        .picture = "http://127.0.0.1/pic/aty" + std::to_string(id) + ".png",
                        .comments = id});
    }
    return list;
}

std::string ActivityCentreReplies::activityList(const ListPage& page)
{
    kit::Value list = kit::Value::list();
    for (const auto& activity : page.activities) {
        kit::Value entry = kit::Value::dictionary();
        entry.set("AtyId", activity.id);
        entry.set("AtyName", activity.title);
        entry.set("AtyPic", activity.picture);
        entry.set("AtyReply", activity.comments);
        list.append(entry);
    }
    kit::Value body = kit::Value::dictionary();
    // MaxPage sits beside the list of activities in the body.
    body.set("MaxPage", page.maxPage);
    body.set("Atys", list);
    return ServiceReplies::success(body);
}

std::vector<ActivityCentreReplies::CommentEntry> ActivityCentreReplies::comments(int count, int firstId)
{
    std::vector<CommentEntry> list;
    for (int id = firstId; id < firstId + count; ++id)
        list.push_back({.id = id, .content = "评论 " + std::to_string(id)});
    return list;
}

kit::Value ActivityCentreReplies::comment(const CommentEntry& entry)
{
    kit::Value dictionary = kit::Value::dictionary();
    dictionary.set("Id", entry.id);
    dictionary.set("Content", entry.content);
    // "Pic" is always sent, as an empty list when the comment has no pictures.
    dictionary.set("Pic", pictureList(entry.pictures));
    dictionary.set("UserNickName", entry.userName);
    dictionary.set("UserId", entry.userId);
    dictionary.set("UserPic", entry.userPic);
    dictionary.set("Time", entry.time);
    return dictionary;
}

std::string ActivityCentreReplies::activityDetail(const DetailPage& page)
{
    kit::Value activity = kit::Value::dictionary();
    // The id is set from a Value, so it keeps whatever JSON kind the test gives.
    activity.set("Aid", page.activityId);
    activity.set("Content", page.content);
    activity.set("Pic", pictureList(page.pictures));
    kit::Value comments = kit::Value::list();
    for (const auto& entry : page.comments)
        comments.append(comment(entry));
    kit::Value body = kit::Value::dictionary();
    body.set("MaxPage", page.maxPage);
    body.set("Aty", activity);
    body.set("Comment", comments);
    return ServiceReplies::success(body);
}
