#pragma once

#include "Community/UserShowPosts.h"
#include "Foundation/Value.h"

#include <memory>
#include <string>
#include <vector>

// One loaded list of show-off posts with the counters of the reply that
// created it: the posts the user may still write ("ShowNum") and the beans
// a post earns with the user in the photo ("Gold1") or the prize alone
// ("Gold2"). Later pages bring posts only.
//
// The list owns its array; the posts in it may be shared with copies. A copy
// has an array of its own holding the same posts, so inserting into a copy
// never changes the list it came from, nor the reverse. copy() hands out a
// list that cannot grow, mutableCopy() one that can: the board shows a
// mutable copy of the list it loaded. An entry of "Shines" that is not a
// dictionary is left out.
class ShowPosts {
public:
    using Posts = std::vector<std::shared_ptr<UserShowPosts>>;

    static std::shared_ptr<ShowPosts> initWithShowPostId(std::string uid, int showNum, int golds1, int golds2,
                                                         const kit::Value& shinesAry);

    // Appends one post per dictionary, in order, after those held.
    void insertShinesAry(const kit::Value& shinesAry);
    // Puts one post in front of those held.
    void insertShinesDic(const kit::Value& shine);
    // Appends posts already built (a later page), in order, after those held.
    void appendPosts(Posts::const_iterator first, Posts::const_iterator last);

    std::shared_ptr<const ShowPosts> copy() const;
    std::shared_ptr<ShowPosts> mutableCopy() const;

    const std::string& showPosts_uid() const { return showPosts_uid_; }
    void setShowPosts_uid(std::string value) { showPosts_uid_ = std::move(value); }
    int showPosts_showNum() const { return showPosts_showNum_; }
    void setShowPosts_showNum(int value) { showPosts_showNum_ = value; }
    int showPosts_golds1() const { return showPosts_golds1_; }
    void setShowPosts_golds1(int value) { showPosts_golds1_ = value; }
    int showPosts_golds2() const { return showPosts_golds2_; }
    void setShowPosts_golds2(int value) { showPosts_golds2_ = value; }
    const Posts& showPosts_shinesAry() const { return showPosts_shinesAry_; }
    void setShowPosts_shinesAry(Posts value) { showPosts_shinesAry_ = std::move(value); }

private:
    std::string showPosts_uid_;
    int showPosts_showNum_ = 0;
    int showPosts_golds1_ = 0;
    int showPosts_golds2_ = 0;
    Posts showPosts_shinesAry_;
};
