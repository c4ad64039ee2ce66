/*
 * Tests the post model UserShowPosts and the list model ShowPosts with no server involved. Posts
 * are built from parsed JSON dictionaries; lists are built from a user id text, three counters and
 * a value expected to be a list of post dictionaries, and they are compared through the ids idsOf
 * reads out in order. The cases cover lenient reading of keys holding texts, nulls or wrong types;
 * age text fixed when a post is built; pages appended after the held posts while a new post is put
 * first; and copies that get their own array of the same post objects.
 */
#include "Community/ShowPosts.h"
#include "Community/UserShowPosts.h"

#include "Foundation/Clock.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every caller in this file passes a well-formed JSON literal.
kit::Value json(const char* text)
{
    return *kit::Value::parseJson(text);
}

// The smallest dictionary that gives a post an id: only ShId.
kit::Value postWithId(int id)
{
    kit::Value post = kit::Value::dictionary();
    post.set("ShId", id);
    return post;
}

kit::Value postsWithIds(const std::vector<int>& ids)
{
    kit::Value list = kit::Value::list();
    for (const int id : ids)
        list.append(postWithId(id));
    return list;
}

// Post ids in the list's own order, so tests can check order as well as membership.
std::vector<int> idsOf(const ShowPosts& list)
{
    std::vector<int> ids;
    for (const auto& post : list.showPosts_shinesAry())
        ids.push_back(post->user_showPostsId());
    return ids;
}

class ShowPostsTest : public ::testing::Test {
protected:
    kit::TestEnvironment env;
};

TEST_F(ShowPostsTest, APostIsReadByTheReadingRulesOfItsKeys)
{
    // One dictionary per row with the readings expected from it. Texts of figures are read as
    // numbers, and an empty UserNickName falls back to UserId read as text, "31". Null and wrongly
    // typed keys fall to their defaults, except that Gold true reads as 1. A Pic that is not a
    // list gives an empty list, and a numeric Content 12 reads as the text "12".
    struct Row {
        const char* what;
        const char* dictionary;
        const char* content;
        std::size_t pictures;
        const char* shownName;
        int replies;
        int id;
        int status;
        int golds;
    };
    const std::vector<Row> rows = {
        {"from the service",
         R"({"Content":"新到的耳机","Pic":[{"Url":"http://a/1.jpg","Width":300,"Height":200}],"UserNickName":"小明",
             "UserId":"31","UserPic":"http://a/u.png","ReplyNum":4,"ShId":77,"Status":3,"Gold":20})",
         "新到的耳机", 1, "小明", 4, 77, 3, 20},
        {"figures as texts, a numeric user id and no name",
         R"({"UserId":31,"UserNickName":"","ReplyNum":"2","ShId":"8","Status":"1"})", "", 0, "31", 2, 8, 1, 0},
        {"empty", "{}", "", 0, "", 0, 0, 0, 0},
        {"null and mistyped keys",
         R"({"Content":null,"Pic":null,"UserNickName":["x"],"ReplyNum":null,"ShId":{},"Status":"审核","Gold":true})",
         "", 0, "", 0, 0, 0, 1},
        {"pictures that are not a list", R"({"Pic":"http://a/1.jpg","Content":12})", "12", 0, "", 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto post = UserShowPosts::initWithUserShowPosts(json(row.dictionary));
        EXPECT_EQ(post->user_content(), row.content);
        EXPECT_TRUE(post->user_pictureAry().isList()) << "never nil, an empty list at worst";
        EXPECT_EQ(post->user_pictureAry().size(), row.pictures);
        EXPECT_EQ(post->shownUserName(), row.shownName);
        EXPECT_EQ(post->user_replyNum(), row.replies);
        EXPECT_EQ(post->user_showPostsId(), row.id);
        EXPECT_EQ(post->user_status(), row.status);
        EXPECT_EQ(post->user_golds(), row.golds);
    }
}

TEST_F(ShowPostsTest, ThePostsAgeIsWorkedOutOnceWhenItIsBuilt)
{
    kit::Value dictionary = kit::Value::dictionary();
    // Time is a text of seconds since the epoch, set 120 seconds before now.
    dictionary.set("Time", std::to_string(static_cast<long long>(kit::Clock::now()) - 120));
    const auto post = UserShowPosts::initWithUserShowPosts(dictionary);
    EXPECT_EQ(post->user_userTime(), "2分钟前");

    // After three hours the first post's text is unchanged, while a new build from the same
    // dictionary, now 10920 seconds old, gives the hours form.
    env.fastForwardBy(3 * 3600);
    EXPECT_EQ(post->user_userTime(), "2分钟前");
    EXPECT_EQ(UserShowPosts::initWithUserShowPosts(dictionary)->user_userTime(), "3小时前");
}

TEST_F(ShowPostsTest, AListKeepsItsCountersAndItsPostsInReplyOrder)
{
    const kit::Value shines = json(R"([{"ShId":1},"not a post",{"ShId":2},null,{"ShId":3}])");
    // Arguments in order: user id text, ShowNum, the two gold counters, and the entries. The text,
    // the null and the number in the entries are skipped, and 1, 2, 3 keep their order.
    const auto list = ShowPosts::initWithShowPostId("9", 2, 50, 30, shines);
    EXPECT_EQ(list->showPosts_uid(), "9");
    EXPECT_EQ(list->showPosts_showNum(), 2);
    EXPECT_EQ(list->showPosts_golds1(), 50);
    EXPECT_EQ(list->showPosts_golds2(), 30);
    EXPECT_EQ(idsOf(*list), (std::vector<int>{1, 2, 3})) << "entries that are not dictionaries are left out";

    // An absent value, a null, a single dictionary and a number all give an empty list rather than
    // a list of one.
    for (const kit::Value& nothingToList : {kit::Value(), kit::Value::null(), json(R"({"ShId":1})"), kit::Value(5)})
        EXPECT_TRUE(ShowPosts::initWithShowPostId("", 0, 0, 0, nothingToList)->showPosts_shinesAry().empty());
}

TEST_F(ShowPostsTest, PagesAppendAfterThePostsHeldAndANewPostGoesFirst)
{
    const auto list = ShowPosts::initWithShowPostId("9", 1, 0, 0, postsWithIds({1, 2}));

    // An empty page changes nothing; a page is appended after the posts held.
    list->insertShinesAry(kit::Value::list());
    EXPECT_EQ(idsOf(*list), (std::vector<int>{1, 2}));

    list->insertShinesAry(postsWithIds({3, 4, 5}));
    EXPECT_EQ(idsOf(*list), (std::vector<int>{1, 2, 3, 4, 5}));

    // A single post goes first; a value that is not a dictionary is ignored, so the count stays 6.
    list->insertShinesDic(postWithId(9));
    EXPECT_EQ(idsOf(*list), (std::vector<int>{9, 1, 2, 3, 4, 5}));

    list->insertShinesDic(kit::Value("not a post"));
    EXPECT_EQ(list->showPosts_shinesAry().size(), 6u);
}

TEST_F(ShowPostsTest, ACopyHasItsOwnArrayOfTheSamePosts)
{
    const auto loaded = ShowPosts::initWithShowPostId("9", 3, 50, 30, postsWithIds({1, 2}));
    // Both copies get their own array: an insertion into any one of the three lists shows in none
    // of the others, while all counters are carried over.
    const auto shown = loaded->mutableCopy();
    const std::shared_ptr<const ShowPosts> frozen = loaded->copy();

    shown->insertShinesDic(postWithId(7));
    loaded->insertShinesAry(postsWithIds({3}));

    EXPECT_EQ(idsOf(*shown), (std::vector<int>{7, 1, 2}));
    EXPECT_EQ(idsOf(*loaded), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(idsOf(*frozen), (std::vector<int>{1, 2}));
    EXPECT_EQ(shown->showPosts_uid(), "9");
    EXPECT_EQ(frozen->showPosts_showNum(), 3);
    EXPECT_EQ(shown->showPosts_golds1(), 50);
    EXPECT_EQ(shown->showPosts_golds2(), 30);

    // The arrays hold the same post objects, so a reply count set through `loaded` is read back
    // through `frozen`.
    EXPECT_EQ(shown->showPosts_shinesAry()[1], loaded->showPosts_shinesAry()[0]) << "the posts are shared";
    loaded->showPosts_shinesAry()[0]->setUser_replyNum(12);
    EXPECT_EQ(frozen->showPosts_shinesAry()[0]->user_replyNum(), 12);
}

}
