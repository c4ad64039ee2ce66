/*
 * Exercises MessageList, the model behind the message table, without any views. It covers how a
 * SysMessage reads its fields and date, how the list decides that a row shares a day with the one
 * above, and how pages, questions and deletes become row insertions, reloads and deletions. Each
 * page is asked for with requestPage and applied with applyPage, so a reply is matched to the
 * request it answers. Row 0 is the ask row, so messages start at row 1. All cases run in the
 * Beijing zone, where the constants below fall on known local days.
 */
#include "Community/MessageList.h"
#include "Community/SysMessage.h"

#include "Testing/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 2023-03-07 10:00 and 23:30, 2023-03-08 00:30 and 2024-03-07 10:00 in Beijing.
constexpr long long kMarch7Morning = 1678154400;
// kMarch7Night and kMarch8 are 3600 seconds apart but fall on different local days, which
// separates a calendar-day check from a 24-hour one.
constexpr long long kMarch7Night = 1678203000;
constexpr long long kMarch8 = 1678206600;
// kMarch7NextYear has the same month and day as kMarch7Morning, so a check on month and day alone
// would wrongly call it the same day.
constexpr long long kMarch7NextYear = 1709776800;

// Status is sent as the string "1" while Time and Type are numbers. With the string-only JSON
// below, this shows that the parser accepts both forms.
kit::Value message(int id, long long time, int type = 1, const std::string& text = "文本")
{
    kit::Value entry = kit::Value::dictionary();
    entry.set("Id", id);
    entry.set("Msg", text);
    entry.set("Time", time);
    entry.set("Type", type);
    entry.set("Status", "1");
    return entry;
}

// The entries are moved out of the vector into the list Value, which becomes the page's message
// list.
MyCenterUI::MessagesPage page(int current, int maxPage, std::vector<kit::Value> messages)
{
    kit::Value list = kit::Value::list();
    for (auto& entry : messages)
        list.append(std::move(entry));
    return {current, maxPage, list};
}

class MessageListTest : public ::testing::Test {
protected:
    kit::ScopedTimeZone timeZone{kit::ScopedTimeZone::kBeijing};
};

TEST_F(MessageListTest, AMessageReadsItsFieldsAndItsDateInTheLocalZone)
{
    // Every field arrives as a string here. Msg holds a backslash followed by n, which shownText
    // turns into a real line feed. Type 2 reads as from the user.
    const SysMessage read = SysMessage::initSysMessageByDic(*kit::Value::parseJson(
        R"({"Id":"12","Msg":"第一行\\n第二行","Status":"1","Time":"1678154400","Type":"2"})"));
    EXPECT_EQ(read.msgId(), 12);
    EXPECT_EQ(read.msgTime(), "03月07日");
    EXPECT_TRUE(read.isFromUser());
    EXPECT_EQ(read.shownText(), "第一行\n第二行");
    // A null Type reads as 0 rather than failing.
    EXPECT_EQ(SysMessage::initSysMessageByDic(*kit::Value::parseJson(R"({"Type":null})")).type(), 0);
    EXPECT_EQ(SysMessage::changeTimeWith(kit::Value(kMarch8)), "03月08日");
}

TEST_F(MessageListTest, ADayIsItsYearMonthAndDay)
{
    struct Row {
        long long above;
        long long below;
        bool oneDay;
    };
    const std::vector<Row> rows = {
        {kMarch7Morning, kMarch7Night, true},
        {kMarch7Night, kMarch8, false},
        {kMarch7Morning, kMarch7NextYear, false},
    };
    for (const auto& row : rows) {
        // Each row uses a fresh list. The first message has nothing above it, so it never counts
        // as the same day.
        MessageList list;
        list.applyPage(list.requestPage(), page(1, 1, {message(1, row.above), message(2, row.below)}));
        EXPECT_FALSE(list.isOneDay(1));
        EXPECT_EQ(list.isOneDay(2), row.oneDay) << row.above << " " << row.below;
    }
}

TEST_F(MessageListTest, PagesAreAddedOnceInOrderAndANullListAsksForThePlaceholder)
{
    MessageList list;
    EXPECT_FALSE(list.showsPlaceholder());
    // A page whose list is null reloads the whole table and leaves one row, the ask row, with the
    // placeholder shown.
    EXPECT_TRUE(list.applyPage(list.requestPage(), {1, 1, std::nullopt})->reloadsTable);
    EXPECT_TRUE(list.showsPlaceholder());
    EXPECT_EQ(list.rowCount(), 1);

    MessageList paged;
    const auto first = paged.requestPage();
    EXPECT_EQ(first.after, std::nullopt);
    // After page 1 of 3 is applied, page() points at the next page to ask for, 2, and more pages
    // remain.
    EXPECT_TRUE(paged.applyPage(first, page(1, 3, {message(2, kMarch8), message(1, kMarch7Morning)}))->reloadsTable);
    EXPECT_FALSE(paged.showsPlaceholder());
    EXPECT_EQ(paged.page(), 2);
    EXPECT_TRUE(paged.hasNextPage());

    const auto second = paged.requestPage();
    EXPECT_EQ(second.after, 1) << "the next page is the one after the oldest message shown";
    // A second request made before any reply also asks for page 2. Whichever reply is applied
    // first advances the list, so the later one answers a page already added.
    const auto secondAgain = paged.requestPage();
    // Message 1 is already at row 2, under message 2 at row 1, so it is dropped and only message 3
    // is inserted, at row 3.
    const auto changes = paged.applyPage(second, page(2, 3, {message(1, kMarch7Morning), message(3, kMarch8)}));
    ASSERT_TRUE(changes);
    EXPECT_EQ(changes->insertions, (std::vector{kit::IndexPath::indexPathForRowInSection(3, 0)}))
        << "a message shown already is not shown again, and rows count from under the ask row";
    EXPECT_EQ(paged.applyPage(secondAgain, page(2, 3, {message(4, kMarch8)})), std::nullopt)
        << "a second reply for page 2 adds nothing";
    EXPECT_EQ(paged.rowCount(), 4);
    EXPECT_EQ(paged.page(), 3);
    // Applying page 3 of 3 leaves no next page.
    paged.applyPage(paged.requestPage(), page(3, 3, {message(5, kMarch8)}));
    EXPECT_FALSE(paged.hasNextPage());
}

TEST_F(MessageListTest, DeletesFindTheirMessageByIdWhereverItMoved)
{
    using kit::IndexPath;
    MessageList list;
    list.applyPage(list.requestPage(),
                   page(1, 1, {message(10, kMarch7Morning), message(11, kMarch8), message(12, kMarch8)}));
    // Before the insertion, rows 1 to 3 held 10, 11 and 12. The question goes to row 1, just under
    // the ask row. The reload names row 1 as it was before, the message 10 that was first and now
    // follows the question.
    const auto asked = list.insertQuestion(message(99, kMarch8, 2));
    EXPECT_EQ(asked.insertions, (std::vector{IndexPath::indexPathForRowInSection(1, 0)}));
    EXPECT_EQ(asked.reloads, (std::vector{IndexPath::indexPathForRowInSection(1, 0)}))
        << "the message that was first may lose its date line";
    EXPECT_EQ(list.messageAtRow(1).msgId(), 99);

    // Rows are now 99, 10, 11 and 12. Message 11 is found at row 3 by its id, and row 4, message
    // 12, is reloaded because it now follows 10.
    const auto removed = list.removeMessage(11);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->deletions, (std::vector{IndexPath::indexPathForRowInSection(3, 0)}));
    EXPECT_EQ(removed->reloads, (std::vector{IndexPath::indexPathForRowInSection(4, 0)}))
        << "the message that followed may need the date line";
    // With 11 gone, message 12 has moved up to row 3, and it is deleted there.
    EXPECT_EQ(list.removeMessage(12)->deletions, (std::vector{IndexPath::indexPathForRowInSection(3, 0)}));
    EXPECT_EQ(list.removeMessage(12), std::nullopt) << "a delete answered twice removes nothing more";
    EXPECT_EQ(list.removeMessage(777), std::nullopt);
    // The ask row plus 99 and 10 make 3 rows.
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.messageAtRow(2).msgId(), 10);

    MessageList empty;
    // A question in an empty list reloads the whole table instead of inserting a row, since the
    // placeholder goes away.
    EXPECT_TRUE(empty.insertQuestion(message(5, kMarch8, 2)).reloadsTable);
}

}
