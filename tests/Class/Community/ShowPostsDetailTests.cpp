/*
 * Checks how ShowPostsDetail reads a detail body: the post under Shines and the first page's
 * replies under Comment. Later pages are appended through insertCommentAry, and a reply just sent
 * is placed first through insertSentComment. Reading is lenient: numbers may come as strings, a
 * post that is missing or not a dictionary leaves its fields empty, and reply entries that are not
 * dictionaries are skipped.
 */
#include "Community/ShowPostsDetail.h"

#include "Foundation/Clock.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every text given here is valid JSON, so the parse result is dereferenced as present.
kit::Value json(const std::string& text)
{
    return *kit::Value::parseJson(text);
}

// Replies holding only an Id, counting up from first: 11 and 3 give 11, 12 and 13.
kit::Value commentsWithIds(int first, int count)
{
    kit::Value list = kit::Value::list();
    for (int id = first; id < first + count; ++id) {
        kit::Value comment = kit::Value::dictionary();
        comment.set("Id", id);
        list.append(comment);
    }
    return list;
}

std::vector<int> idsOf(const ShowPostsDetail& detail)
{
    std::vector<int> ids;
    for (const Comment& comment : detail.detail_commentAry())
        ids.push_back(comment.comment_id().intValue());
    return ids;
}

class ShowPostsDetailTest : public ::testing::Test {
protected:
    kit::TestEnvironment env;
};

// ShineId "12" and ReplyNum "5" come as strings and read as 12 and 5, and Width is a string beside
// a numeric Height. The empty nickname falls back to user id 31, and the time an hour back gives
// the one-hour age label.
TEST_F(ShowPostsDetailTest, TheFirstPageFillsThePostAndItsReplies)
{
    const std::string hourAgo = std::to_string(static_cast<long long>(kit::Clock::now()) - 3600);
    const auto detail = ShowPostsDetail::initWithShines(json(
        R"({"Shines":{"ShineId":"12","Content":"收到啦\\n很好看","Pic":[{"Url":"http://a/1.jpg","Width":"612","Height":816}],
            "UserNickName":"","UserId":31,"UserPic":"http://a/u.png","Time":)" + hourAgo +
        R"(,"ReplyNum":"5","Status":3},
            "Comment":[{"Id":1,"Content":"恭喜","UserNickName":"阿花","UserId":"40","UserPic":"http://a/h.png","Upic":"http://a/x.png","Time":"1700000000"},
                       {"Id":2,"Content":"羡慕","UserId":41}]})"));

    EXPECT_EQ(detail->detail_id(), 12);
    // The backslash-n stays as it came; the post cell is what turns it into a break.
    EXPECT_EQ(detail->detail_content(), "收到啦\\n很好看");
    EXPECT_EQ(detail->detail_pictureAry().size(), 1u);
    EXPECT_EQ(detail->shownUserName(), "31");
    EXPECT_EQ(detail->detail_userLogo(), "http://a/u.png");
    EXPECT_EQ(detail->detail_time(), "1小时前");
    EXPECT_EQ(detail->detail_replyNum(), 5);
    EXPECT_EQ(detail->detail_status(), 3);

    ASSERT_EQ(detail->detail_commentAry().size(), 2u);
    const Comment& first = detail->detail_commentAry()[0];
    EXPECT_EQ(first.comment_content(), kit::Value("恭喜"));
    EXPECT_EQ(first.comment_userLogo(), kit::Value("http://a/h.png")) << "page 1 names the avatar UserPic";
    EXPECT_EQ(first.comment_time(), kit::Value("1700000000")) << "kept as it came";
    EXPECT_TRUE(first.comment_pictureAry().isNothing());
    // A reply without a nickname falls back to its numeric UserId, and one without UserPic has no
    // avatar.
    EXPECT_EQ(detail->detail_commentAry()[1].shownUserName(), "41");
    EXPECT_FALSE(detail->detail_commentAry()[1].hasOwnAvatar());

    env.fastForwardBy(2 * 3600);
    EXPECT_EQ(detail->detail_time(), "1小时前") << "worked out once";
}

// Shines missing, null, a list or a string all give the same result. The post's numbers read 0,
// its texts are empty, and its pictures are an empty list rather than null. The replies beside it
// are still read.
TEST_F(ShowPostsDetailTest, AMissingOrBrokenPostLeavesItsFieldsEmpty)
{
    for (const char* body : {R"({"Comment":[{"Id":1}]})", R"({"Shines":null,"Comment":[{"Id":1}]})",
                             R"({"Shines":[1,2],"Comment":[{"Id":1}]})", R"({"Shines":"x","Comment":[{"Id":1}]})"}) {
        SCOPED_TRACE(body);
        const auto detail = ShowPostsDetail::initWithShines(json(body));
        EXPECT_EQ(detail->detail_id(), 0);
        EXPECT_EQ(detail->detail_replyNum(), 0);
        EXPECT_EQ(detail->detail_status(), 0);
        EXPECT_EQ(detail->detail_content(), "");
        EXPECT_EQ(detail->shownUserName(), "");
        EXPECT_EQ(detail->detail_userLogo(), "");
        EXPECT_TRUE(detail->detail_pictureAry().isList());
        EXPECT_EQ(detail->detail_pictureAry().size(), 0u);
        EXPECT_EQ(idsOf(*detail), (std::vector<int>{1}));
    }
}

// A body that is not a dictionary gives no replies. So does a Comment that is missing, null, a
// dictionary or a string, and so does a null Value for the whole body.
TEST_F(ShowPostsDetailTest, RepliesThatAreMissingOrNotAListCountAsNone)
{
    for (const char* body : {R"({})", R"({"Comment":[]})", R"({"Comment":null})", R"({"Comment":{"Id":1}})",
                             R"({"Comment":"x"})", R"([1])", R"("not a body")"}) {
        SCOPED_TRACE(body);
        EXPECT_TRUE(ShowPostsDetail::initWithShines(json(body))->detail_commentAry().empty());
    }
    EXPECT_TRUE(ShowPostsDetail::initWithShines(kit::Value())->detail_commentAry().empty());
    EXPECT_EQ(idsOf(*ShowPostsDetail::initWithShines(json(R"({"Comment":[{"Id":1},7,null,{"Id":2}]})"))),
              (std::vector<int>{1, 2}))
        << "entries that are not dictionaries are left out";
}

// Ten replies from the first page, then pages of 3 and 2 appended behind them in order, for 15 in
// all.
TEST_F(ShowPostsDetailTest, LaterPagesAppendInOrderAndNameTheAvatarUpic)
{
    kit::Value body = kit::Value::dictionary();
    body.set("Comment", commentsWithIds(1, 10));
    const auto detail = ShowPostsDetail::initWithShines(body);

    detail->insertCommentAry(commentsWithIds(11, 3));
    EXPECT_EQ(idsOf(*detail), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));

    // Reply 14 has both keys and shows its Upic address. Reply 15 has only UserPic, which a later
    // page does not read, so it has no avatar.
    detail->insertCommentAry(json(R"([{"Id":14,"UserPic":"http://a/old.png","Upic":"http://a/new.png"},
                                      {"Id":15,"UserPic":"http://a/old.png"}])"));
    EXPECT_EQ(detail->detail_commentAry()[13].comment_userLogo(), kit::Value("http://a/new.png"));
    EXPECT_FALSE(detail->detail_commentAry()[14].hasOwnAvatar()) << "a later page reads only Upic";

    // A null page adds nothing.
    detail->insertCommentAry(kit::Value::null());
    EXPECT_EQ(detail->detail_commentAry().size(), 15u);

    // A first body with no Comment still takes later pages.
    const auto started = ShowPostsDetail::initWithShines(kit::Value::dictionary());
    started->insertCommentAry(commentsWithIds(1, 2));
    EXPECT_EQ(idsOf(*started), (std::vector<int>{1, 2})) << "a page after a first one without replies still shows";
}

// The sent reply goes before the page's replies, so the ids read -1, 1, 2.
TEST_F(ShowPostsDetailTest, AReplyJustSentGoesFirst)
{
    kit::Value body = kit::Value::dictionary();
    body.set("Comment", commentsWithIds(1, 2));
    const auto detail = ShowPostsDetail::initWithShines(body);
    detail->insertSentComment(Comment(kit::Value("-1"), kit::Value("好"), kit::Value(), kit::Value("我"),
                                      kit::Value("5"), kit::Value(""), kit::Value(1700000000)));
    EXPECT_EQ(idsOf(*detail), (std::vector<int>{-1, 1, 2}));
}

}
