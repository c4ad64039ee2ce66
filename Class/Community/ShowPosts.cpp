/*
 * Builds and grows a list of show-off posts from the service's dictionaries, keeping the reply's
 * counters beside them. Each dictionary becomes a UserShowPosts, and copies share those post
 * objects while holding a vector of their own.
 */
#include "Community/ShowPosts.h"

std::shared_ptr<ShowPosts> ShowPosts::initWithShowPostId(std::string uid, int showNum, int golds1, int golds2,
                                                         const kit::Value& shinesAry)
{
    auto list = std::make_shared<ShowPosts>();
    list->showPosts_uid_ = std::move(uid);
    list->showPosts_showNum_ = showNum;
    list->showPosts_golds1_ = golds1;
    list->showPosts_golds2_ = golds2;
    list->insertShinesAry(shinesAry);
    return list;
}

void ShowPosts::insertShinesAry(const kit::Value& shinesAry)
{
    for (std::size_t index = 0; index < shinesAry.size(); ++index) {
        // Because entries that are not dictionaries are skipped, the post count can be less than
        // shinesAry.size().
        if (const kit::Value shine = shinesAry[index]; shine.isDictionary())
            showPosts_shinesAry_.push_back(UserShowPosts::initWithUserShowPosts(shine));
    }
}

void ShowPosts::insertShinesDic(const kit::Value& shine)
{
    // Every held post moves one index on.
    if (shine.isDictionary())
        showPosts_shinesAry_.insert(showPosts_shinesAry_.begin(), UserShowPosts::initWithUserShowPosts(shine));
}

void ShowPosts::appendPosts(Posts::const_iterator first, Posts::const_iterator last)
{
    showPosts_shinesAry_.insert(showPosts_shinesAry_.end(), first, last);
}

std::shared_ptr<const ShowPosts> ShowPosts::copy() const
{
    // This is the same mutable copy, handed out as const so callers cannot insert through it.
    return mutableCopy();
}

std::shared_ptr<ShowPosts> ShowPosts::mutableCopy() const
{
    // The implicit copy constructor copies the vector of shared_ptrs: the array is new, but the
    // posts are the same objects.
    return std::make_shared<ShowPosts>(*this);
}
