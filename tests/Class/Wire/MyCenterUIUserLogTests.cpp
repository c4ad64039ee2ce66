/*
 * Checks the MyCenterUI account-log request and the reader for its reply. In the request, the
 * LogKind goes out as a digit string in Type while PageNum stays a number. The reader turns a
 * GetUserLog reply into page figures plus the entries it could keep. Each reader row runs a named
 * reply through ServiceReply::parse and readGetUserLog.
 */
#include "SessionStoreFixture.h"
#include "Wire/MyCenterUI.h"
#include "support/Wire/ServiceReplies.h"
#include "support/Wire/UserLogReplies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using MyCenterUIUserLogTest = SessionStoreFixture;

TEST_F(MyCenterUIUserLogTest, EachKindAsksForItsTypeWithThePageAsANumber)
{
    struct Row {
        MyCenterUI::LogKind kind;
        int page;
        std::string posted;
    };
    // All, Income and Spending map to "0", "1" and "2"; Type is text while PageNum is written as a
    // bare number.
    const std::vector<Row> rows = {
        {MyCenterUI::LogKind::All, 1, R"(PARAM={"PageNum":1,"Type":"0","sid":"sid-7f3a"})"},
        {MyCenterUI::LogKind::Income, 2, R"(PARAM={"PageNum":2,"Type":"1","sid":"sid-7f3a"})"},
        {MyCenterUI::LogKind::Spending, 13, R"(PARAM={"PageNum":13,"Type":"2","sid":"sid-7f3a"})"},
    };
    for (const auto& row : rows) {
        const ServiceRequest request = MyCenterUI::getUserLog(row.page, row.kind);
        EXPECT_EQ(request.module(), "MyCenterUI");
        EXPECT_EQ(request.method(), "GetUserLog");
        EXPECT_EQ(postedBody(request.dictionary()), row.posted);
    }
}

TEST_F(MyCenterUIUserLogTest, APageOfTheLogIsReadByTheReadingRules)
{
    struct Row {
        std::string name;
        std::string reply;
        bool read;
        int currentPage;
        int maxPage;
        int totalCount;
        std::size_t entries;
    };
    // Figures may arrive as strings and still read as numbers. A null UserLog gives a page with no
    // entries rather than a failure. List items that are not dictionaries are dropped, so
    // [1,"x",{"Id":3}] keeps one entry while MaxNum still says 3. A missing or non-dictionary
    // body, a failure and a reply that is not JSON give no page.
    const std::vector<Row> rows = {
        {"a full page", UserLogReplies::page(2, 3, 25, UserLogReplies::entries(11, 10, 1400000000)), true, 2, 3, 25, 10},
        {"numbers as texts", R"({"flag":1,"body":{"CurPage":"1","MaxPage":"1","MaxNum":"2","UserLog":[{"Id":1},{"Id":2}]}})",
         true, 1, 1, 2, 2},
        {"an empty log", R"({"flag":1,"body":{"CurPage":1,"MaxPage":0,"MaxNum":0,"UserLog":null}})", true, 1, 0, 0, 0},
        {"entries that are not dictionaries", R"({"flag":1,"body":{"CurPage":1,"MaxPage":1,"MaxNum":3,"UserLog":[1,"x",{"Id":3}]}})",
         true, 1, 1, 3, 1},
        {"no body", R"({"flag":1})", false, 0, 0, 0, 0},
        {"a body that is not a dictionary", R"({"flag":1,"body":"busy"})", false, 0, 0, 0, 0},
        {"a refusal", ServiceReplies::failure(-1006), false, 0, 0, 0, 0},
        {"not JSON", "<html>502</html>", false, 0, 0, 0, 0},
    };
    for (const auto& row : rows) {
        const auto page = MyCenterUI::readGetUserLog(ServiceReply::parse(row.reply));
        // There is no SCOPED_TRACE here, so each check streams the row name itself; an ASSERT
        // failure ends the test at that row.
        ASSERT_EQ(page.has_value(), row.read) << row.name;
        if (!page)
            continue;
        EXPECT_EQ(page->currentPage, row.currentPage) << row.name;
        EXPECT_EQ(page->maxPage, row.maxPage) << row.name;
        EXPECT_EQ(page->totalCount, row.totalCount) << row.name;
        EXPECT_EQ(page->entries.size(), row.entries) << row.name;
    }
}

}
