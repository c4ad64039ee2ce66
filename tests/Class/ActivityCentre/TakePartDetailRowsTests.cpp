/*
 * Exercises TakePartDetailRows, the row model behind the activity detail screen, with no view
 * involved. Each test takes a ticket from requestPage, passes it to applyPage with a built reply,
 * then checks the row count, the comments in display order, and the index paths reported as
 * insertions or reloads. A ticket ties a reply to its request, so the reply to a stale or already
 * applied ticket is refused. The pair timedOut and again decides how many times a page is sent
 * before the model gives up.
 */
#include "ActivityCentre/TakePartDetailRows.h"

#include "UI/IndexPath.h"
#include "support/Wire/ActivityCentreReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a reply for activity "12" carrying `comments` comments numbered from firstId, so page(3,
// 2, 2) holds comments 2 and 3 and overlaps a page built from 1.
ActivityUI::ActivityDetailPage page(int maxPage, int comments, int firstId)
{
    ActivityUI::ActivityDetailPage reply{.maxPage = maxPage,
                                         .activityId = kit::Value("12"),
                                         .content = "晒金豆",
                                         .pictures = {},
                                         .comments = {}};
    for (const auto& entry : ActivityCentreReplies::comments(comments, firstId))
        reply.comments.push_back(ActivityCentreReplies::comment(entry));
    return reply;
}

// A comment dictionary in the shape Comment::initCommentWithDic reads; only Content varies between
// calls, and the other keys hold fixed values.
kit::Value newComment(const std::string& text)
{
    kit::Value item = kit::Value::dictionary();
    item.set("Id", 99);
    item.set("Content", text);
    item.set("Pic", kit::Value::list());
    item.set("UserNickName", "");
    item.set("UserId", 7);
    item.set("UserPic", "");
    item.set("Time", 0);
    return item;
}

// Collects each shown comment's text in display order, so tests can compare the whole list in one
// check.
std::vector<std::string> shownTexts(const TakePartDetailRows& rows)
{
    std::vector<std::string> texts;
    for (const auto& comment : rows.comments())
        texts.push_back(comment.comment_content().description());
    return texts;
}

// Every index path in these tests lies in section 0.
kit::IndexPath row(int index)
{
    return kit::IndexPath::indexPathForRowInSection(index, 0);
}

TEST(TakePartDetailRowsTest, AnActivityWithoutCommentsShowsTheTipRowAndNeverPages)
{
    TakePartDetailRows rows;
    EXPECT_FALSE(rows.hasDetail());
    // applyPage returns an optional change set; an empty result means the reply was refused.
    const auto changes = rows.applyPage(rows.requestPage(), page(3, 0, 1));
    ASSERT_TRUE(changes);
    // Page 1 reloads the whole table instead of reporting insertions.
    EXPECT_TRUE(changes->reloadsTable);
    EXPECT_TRUE(rows.hasDetail());
    EXPECT_EQ(rows.detail()->takePart_id(), kit::Value("12"));
    EXPECT_EQ(rows.rowCount(), 2) << "the detail and the tip row";
    EXPECT_TRUE(rows.showsTipRow());
    EXPECT_EQ(rows.commentAtRow(1), nullptr);
    // maxPage is 3, yet hasNextPage stays false because the comment list is empty.
    EXPECT_FALSE(rows.hasNextPage()) << "no next page is asked for while there is no comment";

    // The first comment written replaces the tip row in place.
    const auto added = rows.addComment(Comment::initCommentWithDic(newComment("第一")));
    // The tip row at index 1 is reloaded, not inserted, so the row count stays at 2.
    EXPECT_EQ(added.reloads, std::vector<kit::IndexPath>{row(1)});
    EXPECT_TRUE(added.insertions.empty());
    EXPECT_EQ(rows.rowCount(), 2);
    ASSERT_NE(rows.commentAtRow(1), nullptr);
    EXPECT_EQ(rows.commentAtRow(1)->comment_content(), kit::Value("第一"));
}

TEST(TakePartDetailRowsTest, LaterPagesGoBelowEveryRowShownEachCommentOnce)
{
    TakePartDetailRows rows;
    ASSERT_TRUE(rows.applyPage(rows.requestPage(), page(3, 2, 1)));
    EXPECT_EQ(rows.rowCount(), 3);
    EXPECT_TRUE(rows.hasNextPage());

    // Once comments exist, a new one is inserted at row 1, directly under the detail row and above
    // every older comment.
    const auto added = rows.addComment(Comment::initCommentWithDic(newComment("新的")));
    EXPECT_EQ(added.insertions, std::vector<kit::IndexPath>{row(1)});
    EXPECT_EQ(shownTexts(rows), (std::vector<std::string>{"新的", "评论 1", "评论 2"}));

    // Page 2 times out and is sent again; the resend's reply is taken.
    const auto first = rows.requestPage();
    EXPECT_EQ(first.page, 2);
    EXPECT_EQ(rows.timedOut(first), TakePartDetailRows::AfterTimeout::SendAgain);
    // again hands out a fresh ticket for the same page, which makes the first ticket stale.
    const auto resend = rows.again(first);
    const auto second = rows.applyPage(resend, page(3, 2, 2));
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->reloadsTable);
    // This reply carries comments 2 and 3. Comment 2 already shows, so only comment 3 is inserted,
    // at row 4: the detail is row 0 and three comments fill rows 1 to 3.
    EXPECT_EQ(second->insertions, (std::vector<kit::IndexPath>{row(4)})) << "comment 2 shows already";
    EXPECT_EQ(shownTexts(rows), (std::vector<std::string>{"新的", "评论 1", "评论 2", "评论 3"}));

    // The first request's reply arrives after the resend was applied and is refused, which leaves
    // five rows.
    EXPECT_FALSE(rows.applyPage(first, page(3, 2, 2))) << "the late reply of the first request";
    EXPECT_EQ(rows.rowCount(), 5);
}

TEST(TakePartDetailRowsTest, PageOneReplacesTheActivityAndItsComments)
{
    TakePartDetailRows rows;
    const auto first = rows.requestPage();
    ASSERT_TRUE(rows.applyPage(first, page(1, 3, 1)));
    // After page 1 of a one-page activity, pageToRequest still reads 2, even though hasNextPage is
    // false.
    EXPECT_EQ(rows.pageToRequest(), 2);
    // Applying a reply with the already used page 1 ticket is refused, so the three comments from
    // the first reply stay.
    EXPECT_FALSE(rows.applyPage(first, page(1, 1, 8))) << "page 1 was applied already";
    EXPECT_EQ(rows.comments().size(), 3u);
    EXPECT_FALSE(rows.hasNextPage());
}

TEST(TakePartDetailRowsTest, TimeOutsSendAgainTwiceThenGiveUp)
{
    using After = TakePartDetailRows::AfterTimeout;
    TakePartDetailRows rows;
    auto ticket = rows.requestPage();
    // A request gets two resends. The third time-out gives up, and any later time-out on that
    // ticket is ignored.
    EXPECT_EQ(rows.timedOut(ticket), After::SendAgain);
    ticket = rows.again(ticket);
    EXPECT_EQ(rows.timedOut(ticket), After::SendAgain);
    ticket = rows.again(ticket);
    EXPECT_EQ(rows.timedOut(ticket), After::GiveUp);
    EXPECT_EQ(rows.timedOut(ticket), After::Ignore) << "given up";
    ticket = rows.requestPage();
    EXPECT_EQ(rows.timedOut(ticket), After::SendAgain);
    // failed on a resent ticket returns true and resets the time-out count, so the next request
    // gets two resends again.
    EXPECT_TRUE(rows.failed(rows.again(ticket)));
    ticket = rows.requestPage();
    EXPECT_EQ(rows.timedOut(ticket), After::SendAgain) << "a refusal starts the count again";
    ticket = rows.again(ticket);
    EXPECT_EQ(rows.timedOut(ticket), After::SendAgain);
    EXPECT_EQ(rows.timedOut(rows.again(ticket)), After::GiveUp);
}

}
