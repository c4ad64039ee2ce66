/*
 * Checks IncomeCell's layout, height and amount colour for user-log entries under a fixed time
 * zone and a test UI environment. The fixture's filled() loads an entry made from a reply with the
 * given message and amount, stamped now, then lays the cell out. It returns the same cell, so one
 * cell can be refilled to test reuse. The last test compares the static height function with the
 * height of a cell filled with the same entry.
 */
#include "MyAccount/IncomeCell.h"

#include "Testing/ScopedTimeZone.h"
#include "Testing/UITestEnvironment.h"
#include "support/Wire/UserLogReplies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class IncomeCellTest : public ::testing::Test {
protected:
    std::shared_ptr<IncomeCell> filled(const std::shared_ptr<IncomeCell>& cell, const std::string& message,
                                       const std::string& value)
    {
        // The entry is set first and initIncomeCell then lays the cell out, the same order the
        // height test uses.
        cell->setUserlog(UserLog::initWithDictionary(UserLogReplies::entry(1, message, value, now)));
        cell->initIncomeCell();
        return cell;
    }

    kit::ScopedTimeZone zone{kit::ScopedTimeZone::kBeijing};
    kit::UITestEnvironment env;
    const long long now = static_cast<long long>(kit::Clock::now());
};

TEST_F(IncomeCellTest, TheRowReadsMessageAmountAndTimeAboveItsHairline)
{
    const auto cell = filled(IncomeCell::create("allCell"), "签到奖励", "+30");
    EXPECT_EQ(cell->commentLab()->text(), "签到奖励");
    // The entry is stamped now, so the time text starts with the today label, whose two characters
    // take six UTF-8 bytes.
    EXPECT_EQ(cell->timeLab()->text().substr(0, 6), "今天");
    const kit::Rect message = cell->commentLab()->frame();
    EXPECT_DOUBLE_EQ(message.minX(), 7);
    EXPECT_DOUBLE_EQ(message.minY(), 10);
    // On a 320-point screen the message starts 7 from the left and is 60 narrower than the screen,
    // while the amount ends 7 from the right edge.
    EXPECT_DOUBLE_EQ(message.width(), 320 - 60);
    const kit::Rect amount = cell->beanValue()->frame();
    EXPECT_DOUBLE_EQ(amount.minY(), 20);
    EXPECT_DOUBLE_EQ(amount.maxX(), 320 - 7) << "right-aligned against the screen edge";
    const kit::Rect time = cell->timeLab()->frame();
    EXPECT_DOUBLE_EQ(time.minX(), 7);
    EXPECT_DOUBLE_EQ(time.minY(), message.maxY() + 5);
    EXPECT_DOUBLE_EQ(cell->separentLabel()->frame().minY(), time.maxY() + 9);
    EXPECT_DOUBLE_EQ(cell->separentLabel()->frame().height(), 0.5);
    // The row ends 10 below the time label, so a hairline placed 9 below it and 0.5 high ends 0.5
    // above the row's bottom.
    EXPECT_DOUBLE_EQ(cell->getIncomeCellHeight(), time.maxY() + 10);
}

TEST_F(IncomeCellTest, ALongMessageWrapsAndTheRowGrowsByItsExtraLines)
{
    const auto cell = IncomeCell::create("allCell");
    const double oneLine = filled(cell, "签到奖励", "+30")->getIncomeCellHeight();
    const double oneLineMessage = cell->commentLab()->frame().height();
    // Three 90-character words can wrap only at the spaces, so the message takes several lines.
    filled(cell, std::string(90, 'x') + " " + std::string(90, 'y') + " " + std::string(90, 'z'), "+30");
    const double extra = cell->commentLab()->frame().height() - oneLineMessage;
    EXPECT_GT(extra, 0);
    // Only the message grows, so the row grows by exactly the message label's extra height.
    EXPECT_DOUBLE_EQ(cell->getIncomeCellHeight(), oneLine + extra);
}

TEST_F(IncomeCellTest, AReusedCellTakesTheColourOfItsOwnEntry)
{
    const auto cell = IncomeCell::create("allCell");
    struct Row {
        std::string value;
        kit::Color colour;
    };
    // Signs alternate so that each refill must set its own colour: a leading + gives the income
    // colour, - the spending colour, and no sign, the empty value included, the unsigned colour.
    const std::vector<Row> rows = {
        {"+30", IncomeCell::kIncomeColor},
        {"-500", IncomeCell::kSpendingColor},
        {"12", IncomeCell::kUnsignedColor},
        {"+1", IncomeCell::kIncomeColor},
        {"", IncomeCell::kUnsignedColor},
        {"-2", IncomeCell::kSpendingColor},
    };
    for (const auto& row : rows)
        EXPECT_EQ(filled(cell, "兑换奖品", row.value)->beanValue()->textColor(), row.colour) << row.value;
}

}

TEST(IncomeCellHeightTest, TheHeightFunctionGivesTheFilledCellsHeight)
{
    kit::ScopedTimeZone zone{kit::ScopedTimeZone::kBeijing};
    kit::UITestEnvironment env;
    const long long now = static_cast<long long>(kit::Clock::now());
    // Short, empty, multi-line, long-word and long Chinese messages are each tried at now and
    // three days back, where the time text differs.
    const std::vector<std::string> messages = {
        "签到奖励",
        "",
        "第一行\n第二行\n第三行",
        std::string(90, 'x') + " " + std::string(90, 'y'),
        "完成任务「每日答题」获得金豆，再接再厉，明天继续来答题吧，连续七天还有额外奖励",
    };
    const auto cell = IncomeCell::create("allCell");
    for (const std::string& message : messages) {
        for (const long long time : {now, now - 3 * 86400}) {
            const UserLog log = UserLog::initWithDictionary(UserLogReplies::entry(1, message, "+30", time));
            cell->setUserlog(log);
            cell->initIncomeCell();
            // The static height needs no cell, yet it must equal the height of one cell reused
            // across every entry.
            EXPECT_DOUBLE_EQ(IncomeCell::heightFor(log), cell->getIncomeCellHeight()) << message;
        }
    }
}
