/*
 * Checks that MessageCell's static height function gives the same height that a real cell reports
 * after laying out the same message. Each case is a mix of text, message type and same-day flag.
 * The fixture fixes the device profile, the text metrics and the time zone, so widths, line breaks
 * and dates come out the same on every run. One cell is reused across all cases, as a table would
 * reuse it, so state left by a previous layout would show up as a mismatch.
 */
#include "Community/MessageCell.h"

#include "Community/SysMessage.h"
#include "Foundation/Clock.h"
#include "Foundation/Value.h"
#include "Testing/ScopedTimeZone.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MessageCellTest : public ScreenTest {
protected:
    MessageCellTest() : ScreenTest(Profile::iPhone5, kit::UITestEnvironment::Metrics::Pango) {}

    // Builds the message through the same dictionary parser the message list uses, with a fixed id
    // and status. The time is cut to whole seconds.
    static SysMessage message(const std::string& text, int type, double time)
    {
        kit::Value entry = kit::Value::dictionary();
        entry.set("Id", 7);
        entry.set("Msg", text);
        entry.set("Status", 1);
        entry.set("Time", static_cast<long long>(time));
        entry.set("Type", type);
        return SysMessage::initSysMessageByDic(entry);
    }

    // Held as a member, the zone lasts for the whole case, so every message date is formatted in
    // Beijing time.
    kit::ScopedTimeZone zone{kit::ScopedTimeZone::kBeijing};
};

TEST_F(MessageCellTest, TheHeightFunctionGivesTheHeightOfTheCellLaidOutForTheSameRow)
{
    // The third text holds a backslash followed by n, not a line feed. The last one, 120 'w's, has
    // no break opportunity, and the empty text checks the smallest bubble.
    const std::vector<std::string> texts = {
        "好",
        "金豆什么时候到账？",
        "第一行\\n第二行",
        "您好，您兑换的话费已经充值成功，请注意查收。如有疑问请在消息中心留言，我们会尽快为您处理。",
        std::string(120, 'w'),
        "",
    };
    // One cell for every row, as a reused cell is laid out again for each.
    const auto cell = MessageCell::create(MessageCell::Kind::Message);
    for (const std::string& text : texts) {
        for (const int type : {SysMessage::kUserType, 1}) {
            for (const bool oneDay : {false, true}) {
                // The time is read afresh for each case and the message rebuilt, so the cell is
                // laid out from a new message every time.
                const SysMessage shown = message(text, type, kit::Clock::now());
                cell->setMsg(shown);
                cell->setIsOneDay(oneDay);
                cell->initMessageCellContentWith();
                // The table sizes rows with heightFor before any cell exists, so a difference here
                // would give rows the wrong height.
                EXPECT_DOUBLE_EQ(MessageCell::heightFor(shown, oneDay), cell->getMessageCellHeight())
                    << text << " type " << type << (oneDay ? " same day" : "");
                // The cell's height must equal the lower of the bubble's and the avatar's bottom
                // edges, with no margin under either.
                const double bottom = std::max(cell->bubbleView()->frame().maxY(), cell->avatarView()->frame().maxY());
                EXPECT_DOUBLE_EQ(cell->getMessageCellHeight(), bottom) << text;
                // The date line is hidden exactly when the message shares its day with the row
                // above.
                EXPECT_EQ(cell->dateLabel()->isHidden(), oneDay);
            }
        }
    }
}

}
