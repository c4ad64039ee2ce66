/*
 * Checks ShowPostsDetailPages, which keeps a post's rows for the table: row 0 for the post, then
 * its replies, and a tip row for a post of status 3 with no replies. A page goes through
 * requestPage for a ticket, readPage to parse the service reply, and applyPage. applyPage answers
 * with the table changes, or with nothing when the page adds nothing. A reply just sent goes on
 * top through insertSentReply.
 */
#include "Community/ShowPostsDetailPages.h"

#include "Testing/TemporaryDirectory.h"
#include "Testing/TemporaryStores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kPost = 88;

// Each reply names its avatar both UserPic and Upic, so a check shows which key a page read.
// readPage's result is dereferenced as present.
ShowPostsDetailPages::Page pageOf(int pageNum, const std::vector<int>& replyIds, int status = 3, int maxPage = 3)
{
    std::string comments;
    for (const int id : replyIds)
        comments += (comments.empty() ? "" : ",") + std::string(R"({"Id":)") + std::to_string(id) +
                    R"(,"Content":"reply )" + std::to_string(id) + R"(","UserPic":"first","Upic":"later"})";
    const std::string reply = R"({"flag":1,"body":{"MaxPage":)" + std::to_string(maxPage) +
                              R"(,"Shines":{"ShineId":88,"Status":)" + std::to_string(status) +
                              R"(,"Content":"post"},"Comment":[)" + comments + "]}}";
    return *ShowPostsDetailPages::readPage(ServiceReply::parse(reply), {.postId = kPost, .paging = {.page = pageNum}});
}

// Starts at row 1, past the post, and skips rows that hold no reply.
std::vector<std::string> shownReplies(const ShowPostsDetailPages& pages)
{
    std::vector<std::string> ids;
    for (int row = 1; row < pages.rowCount(); ++row)
        if (const Comment* reply = pages.replyAt(row))
            ids.push_back(ServiceReply::text(reply->comment_id()));
    return ids;
}

class ShowPostsDetailPagesTest : public ::testing::Test {
protected:
    kit::TemporaryDirectory temporary{"detail-pages-test"};
    kit::TemporaryStores stores{temporary.path()};
    ShowPostsDetailPages pages;
};

// Status 3 with no replies gives the post and tip rows; statuses 1 and 2 give the post alone. Each
// reply adds a row and removes the tip. The trace reads status times ten plus reply count, so 32
// is status 3 with two replies.
TEST_F(ShowPostsDetailPagesTest, RowsByRepliesAndStatus)
{
    struct Row {
        std::vector<int> replies;
        int status;
        int rows;
        bool tip;
    };
    const std::vector<Row> rows = {
        {{}, 3, 2, true}, {{}, 1, 1, false}, {{}, 2, 1, false}, {{1, 2}, 3, 3, false}, {{1}, 1, 2, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.status * 10 + int(row.replies.size()));
        ShowPostsDetailPages fresh;
        EXPECT_EQ(fresh.rowCount(), 1) << "the post's row before any page";
        ASSERT_TRUE(fresh.applyPage(fresh.requestPage(kPost), pageOf(1, row.replies, row.status)));
        EXPECT_EQ(fresh.rowCount(), row.rows);
        EXPECT_EQ(fresh.showsTipRow(), row.tip);
    }
}

// The resent first page adds nothing. Page 2 repeats reply 2, so only replies 3 and 4 go in, at
// rows 3 and 4. Applying page 2 again then adds nothing either.
TEST_F(ShowPostsDetailPagesTest, TwoFirstPageRepliesAndALatePageAddNothingTwice)
{
    const auto first = pages.requestPage(kPost);
    const auto resent = pages.requestPage(kPost);
    ASSERT_TRUE(pages.applyPage(first, pageOf(1, {1, 2})));
    EXPECT_FALSE(pages.applyPage(resent, pageOf(1, {1, 2})));
    EXPECT_EQ(shownReplies(pages), (std::vector<std::string>{"1", "2"}));

    const auto second = pages.requestPage(kPost);
    const auto changes = pages.applyPage(second, pageOf(2, {2, 3, 4}));
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->insertions,
              (std::vector{kit::IndexPath::indexPathForRowInSection(3, 0), kit::IndexPath::indexPathForRowInSection(4, 0)}));
    EXPECT_FALSE(pages.applyPage(second, pageOf(2, {2, 3, 4})));
    EXPECT_EQ(shownReplies(pages), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(ServiceReply::text(pages.replyAt(3)->comment_userLogo()), "later") << "later pages name it Upic";
    EXPECT_EQ(pages.localRow(), 4);
}

TEST_F(ShowPostsDetailPagesTest, ASentReplyGoesOnTopOnlyOnceAPageCame)
{
    // Before any page there is no list to put it in, so nothing changes.
    EXPECT_FALSE(pages.insertSentReply(Comment("-1", "mine", {}, "me", "7", {}, "1")));
    pages.applyPage(pages.requestPage(kPost), pageOf(1, {}));
    const auto firstReply = pages.insertSentReply(Comment("-1", "mine", {}, "me", "7", {}, "1"));
    ASSERT_TRUE(firstReply);
    EXPECT_TRUE(firstReply->reloadsTable) << "it takes the tip's place";
    const auto secondReply = pages.insertSentReply(Comment("-1", "again", {}, "me", "7", {}, "2"));
    // A second sent reply goes above the first, at row 1, leaving the post and two replies.
    EXPECT_EQ(secondReply->insertions, (std::vector{kit::IndexPath::indexPathForRowInSection(1, 0)}));
    EXPECT_EQ(pages.rowCount(), 3);
    EXPECT_EQ(pages.localRow(), 2);
}

// With MaxPage 1, the next page would be 2 and lies past the end, so reaching the end of a scroll
// asks for nothing. With MaxPage 2 the same call asks for page 2. With the second value 100
// instead of 900, it only hides the footer.
TEST_F(ShowPostsDetailPagesTest, PagingStopsAfterTheLastPage)
{
    pages.applyPage(pages.requestPage(kPost), pageOf(1, {1}, 3, 1));
    EXPECT_EQ(pages.pageNum(), 2);
    EXPECT_EQ(pages.pagingAtEndOfScroll(0, 900, 500, true), ShowPostsDetailPages::Paging::Nothing);
    ShowPostsDetailPages more;
    more.applyPage(more.requestPage(kPost), pageOf(1, {1}, 3, 2));
    EXPECT_EQ(more.pagingAtEndOfScroll(0, 900, 500, true), ShowPostsDetailPages::Paging::AskNextPage);
    EXPECT_EQ(more.pagingAtEndOfScroll(0, 100, 500, true), ShowPostsDetailPages::Paging::HideFooter);
}

}
