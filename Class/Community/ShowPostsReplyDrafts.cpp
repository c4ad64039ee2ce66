/*
 * Keeps every draft in one settings dictionary keyed by the post id as decimal text. store()
 * rewrites the whole dictionary each time, and once its last key is removed it stores an empty
 * Value instead.
 */
#include "Community/ShowPostsReplyDrafts.h"

#include "Base/MyUserDefault.h"
#include "Foundation/Value.h"

namespace {

kit::Value storedDrafts()
{
    const kit::Value drafts = MyUserDefault::standardUserDefaults().getShowPostsComment();
    return drafts.isDictionary() ? drafts : kit::Value::dictionary();
}

}

std::string ShowPostsReplyDrafts::draftFor(int postId)
{
    return storedDrafts()[std::to_string(postId)].stringValue();
}

void ShowPostsReplyDrafts::store(int postId, const std::string& text)
{
    kit::Value drafts = storedDrafts();
    if (text.empty())
        drafts.remove(std::to_string(postId));
    else
        drafts.set(std::to_string(postId), text);
    MyUserDefault::standardUserDefaults().setShowPostsComment(drafts.keys().empty() ? kit::Value() : drafts);
}
